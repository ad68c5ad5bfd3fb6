// The red alert picture, 1280 x 720 texels, is a red band along its edges and fully clear
// from this many texels in: the HUD leaves that middle out of its draws (a full-window flash
// drawn twice would cost a software rasterizer most of a frame), and the asset tests check
// the picture keeps to it. assets/art/hud.py draws the band.
#pragma once

constexpr int kRedAlertWidth = 1280;
constexpr int kRedAlertHeight = 720;
constexpr int kRedAlertBand = 72;
