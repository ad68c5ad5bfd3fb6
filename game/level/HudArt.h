// Where the HUD's two big see-through pictures are clear, so that their draws can leave those
// texels out (a software rasterizer pays for every pixel a quad covers), and the size of the
// pod's docking square. assets/art/ draws the pictures and the tests check them against these
// figures.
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

// What docks at the escape pod: its centre inside the ship's box, which is this square while
// the ship faces sideways. The pod's green square and the HUD's lit mark over it are drawn at
// exactly this size (DOCK_ZONE in assets/art/style.py).
constexpr int kDockZone = 40;
