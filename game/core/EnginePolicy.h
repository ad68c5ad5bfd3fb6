// What Farvane asks of the engine at start: its pad buttons, where the pointer aims, the
// page's font files and what the page's tests may read.
#pragma once

// Before GameStartup.
void EnginePolicySet();
