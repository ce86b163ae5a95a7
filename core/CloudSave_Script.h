#pragma once

#include "engine/scene/Component.h"

// A scene marker of the cloud save; the transfers themselves live in SaveSystem.
class CloudSave_Script : public engine::Component {};
