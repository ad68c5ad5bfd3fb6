// The pointer as the menus see it: window units with the origin at the window centre, y up,
// and whether the mouse is in use this frame.
#pragma once

#include "GameObject.h"

extern int gPointerX;
extern int gPointerY;
// True in a frame in which the pointer moved or a mouse button was newly pressed.
extern bool gPointerActive;

// Once per frame, before a screen looks at the pointer. Also shows the system cursor.
void UpdatePointer();
// Strictly inside pos +- scale / 2 (an edge is outside); stores that box in aabbMin/aabbMax.
bool IsPointerOver(ObjectInstance* instance);
// transform = translation(pos + parent pos) * scale * factor; parent may be null.
void SetScaledTransform(ObjectInstance* instance, const ObjectInstance* parent, float factor);
// transform = translation(pos + (dx, dy)) * scale * factor.
void SetOffsetScaledTransform(ObjectInstance* instance, float factor, float dx, float dy);
