// The trigonometry of the level's rules (the ship's heading, the cannons' aim, the beam's
// direction), the same to the last bit on every platform: the C libraries of the desktop and
// of WebAssembly round sinf, cosf and atan2f differently now and then, and a replay must play
// the same run on both. Only + - * / and floor, which IEEE 754 rounds one way everywhere.
#pragma once

float RuleSin(float x);
float RuleCos(float x);
// The angle of (x, y) from the x axis, -pi to pi; 0 for (0, 0).
float RuleAtan2(float y, float x);
