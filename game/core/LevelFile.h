// Level layout files: free text up to the first '#', then records of five numbers
// (type, width, height, x, y), each creating one instance.
#pragma once

#include <cstdio>

#include "GameObject.h"

// Reads records from the stream's current position into the pool until one cannot be read
// whole; records past the pool's free slots are dropped. Type 5 picks one of the static
// pictures 5 to 9 at random, type 6 one of the movable pictures 10 and 11. A record naming
// an archetype that was not built, or with a size or position that is not a usable number,
// is skipped with one line naming `name` and the record. A null stream reads nothing.
void LoadInstanceFile(FILE* stream, const char* name, GameObject* archetypes, int archetypeCount,
                      ObjectInstance* pool, int capacity);
