#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/DateTime.h"
#include "engine/platform/Log.h"
#include "services/backend/BackendService.h"
#include "services/backend/EmbeddedBackend.h"
#include "tests/support/TestEnvironment.h"

using backend::BackendError;
using backend::BackendErrorCode;

// Wednesday 2026-12-23 10:00 UTC: the daily period ends in 14 h, the weekly one on Monday.
inline engine::DateTime TestStart() {
  return engine::DateTime::FromParts(2026, 12, 23, 10, 0, 0, 0, engine::DateTimeKind::Utc);
}

// Collects the one reply a call is due, and when it came.
template <class T>
struct Reply {
  std::optional<T> value;
  std::optional<BackendError> error;
  int callbacks = 0;

  backend::ResultCallback<T> OnResult() {
    return [this](const T& v) {
      value = v;
      ++callbacks;
    };
  }
  backend::ErrorCallback OnError() {
    return [this](const BackendError& e) {
      error = e;
      ++callbacks;
    };
  }
  bool Arrived() const { return callbacks > 0; }
};

// A service on a private in-memory database with the shipped seed, its clock fixed. The service
// stands apart from the frame loop, so the engine itself is not started.
class BackendTest : public test_support::FreshEngineTest {
 protected:
  BackendTest() : FreshEngineTest({.area = "backend", .frameLoop = false}) {}
  void SetUp() override {
    FreshEngineTest::SetUp();
    service = MakeService(":memory:");
  }

  static std::shared_ptr<backend::BackendService> MakeService(const std::string& path) {
    return std::make_shared<backend::BackendService>(
        backend::BackendOptions{path, backend::DefaultSeedFolder(), TestStart()});
  }

  std::string Login(const std::string& customId) {
    auto login = service->LoginWithCustomId(customId, true);
    EXPECT_TRUE(login.Ok());
    return login.Ok() ? login.Value().playFabId : std::string();
  }

  void Advance(double seconds) { service->Clock().Advance(seconds); }

  std::shared_ptr<backend::BackendService> service;
};

// A temporary folder removed at the end of the test.
struct TempDir : test_support::TempFolder {
  TempDir() : TempFolder("backend") {}
};
