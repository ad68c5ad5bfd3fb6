// Level layout files: free text up to the first '#', then records of five numbers
// (type, width, height, x, y), each creating one instance.
#pragma once

#include <cstdio>

#include "GameObject.h"

// Opens a level file for reading; null when it is missing, unreadable or not a plain file.
FILE* OpenInstanceFile(const char* path);

// Reads records from the stream's current position into the pool until one cannot be read
// whole. Type 5 picks one of the static pictures 5 to 9 at random, type 6 one of the movable
// pictures 10 and 11. Every record lost gets one line naming `name` and the record: one
// naming an archetype that was not built, with a size outside 1 to 10000 units or a position
// beyond 100000 units, past the pool's free slots (reading goes on to the end), or cut short
// or not a number (reading stops); so does a file without its '#'. Past 20 such lines one
// more counts the rest. A null stream reads nothing.
void LoadInstanceFile(FILE* stream, const char* name, GameObject* archetypes, int archetypeCount,
                      ObjectInstance* pool, int capacity);
