#pragma once

#include "engine/scene/Component.h"

// A scene marker with no fields and no behaviour of its own.
class GameManager : public engine::Component {};
