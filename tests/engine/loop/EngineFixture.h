#pragma once
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/platform/Log.h"
#include "tests/support/TestEnvironment.h"

// Each test starts from an empty world with a fresh data folder.
class EngineTest : public test_support::FreshEngineTest {
 protected:
  EngineTest() : FreshEngineTest({.area = "engine", .seed = 7}) {}
};
