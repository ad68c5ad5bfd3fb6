// Quorvex: everything the engine exports.
#pragma once

#include "KVReport.h"
#include "KVSystem.h"
#include "KVInput.h"
#include "KVFrameRateController.h"
#include "KVGraphics.h"
#include "KVMath.h"
#include "KVCollision.h"
#include "KVMath4.h"
