/*
 * Gives each engine test a temporary folder of its own, named by process id and test name, and an
 * engine started on it with a fixed seed; tear-down resets the engine before deleting that folder.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/loop/Engine.h"
#include "engine/platform/Log.h"

// Each test starts from an empty world with a fresh data folder.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("velkara-engine-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    engine::Engine::Reset();
    engine::EngineOptions o;
    o.dataDir = dir_;
    o.seed = 7;
    engine::Engine::Init(o);
    engine::Log::StartCapture();
    // Lines captured earlier are dropped, so a test reads only its own.
    engine::Log::ClearCaptured();
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Log::StopCapture();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};
