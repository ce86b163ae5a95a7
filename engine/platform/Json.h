#pragma once
// The JSON library whole, for the files that read and write documents.
#include <nlohmann/json.hpp>

#include "engine/platform/JsonFwd.h"
