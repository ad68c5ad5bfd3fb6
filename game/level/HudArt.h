// Where the HUD's two big see-through pictures are clear, so that their draws can leave those
// texels out (a software rasterizer pays for every pixel a quad covers). assets/art/hud.py
// draws the pictures and the asset tests check them against these figures.
#pragma once

// The red alert, 1280 x 720 texels: a red band along the edges, fully clear from this many
// texels in.
constexpr int kRedAlertWidth = 1280;
constexpr int kRedAlertHeight = 720;
constexpr int kRedAlertBand = 72;

// The way point, 600 x 300 texels: clear outside its arrow, which lies within the columns from
// kWayPointArrowLeft on and the rows kWayPointArrowTop up to kWayPointArrowBottom.
constexpr int kWayPointWidth = 600;
constexpr int kWayPointHeight = 300;
constexpr int kWayPointArrowLeft = 480;
constexpr int kWayPointArrowTop = 100;
constexpr int kWayPointArrowBottom = 200;
