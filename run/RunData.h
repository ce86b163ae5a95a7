#pragma once
// The run reads its scene data (data/run/*.json) through the engine's tolerant accessors.
#include "engine/scene/DataValues.h"

namespace rundata {
using engine::Json;
using namespace engine::data;
}  // namespace rundata
