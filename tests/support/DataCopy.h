#pragma once
// A copy of the shipped data folder (scene data, tables, screens) that a test may damage, read by
// the engine and the program through VELKARA_DATA while the copy lives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/platform/Json.h"
#include "tests/support/TestEnvironment.h"

namespace test_support {

class DataCopy {
 public:
  DataCopy() : temp_("data") {
    namespace fs = std::filesystem;
    fs::copy(engine::Engine::DataPath(), temp_.path, fs::copy_options::recursive);
    if (const char* was = std::getenv("VELKARA_DATA")) before_ = was;
    setenv("VELKARA_DATA", temp_.path.c_str(), 1);
  }
  ~DataCopy() {
    if (before_)
      setenv("VELKARA_DATA", before_->c_str(), 1);
    else
      unsetenv("VELKARA_DATA");
  }
  std::filesystem::path File(const std::string& relative) const { return temp_.path / relative; }
  std::string Read(const std::string& relative) const { return ReadFile(File(relative)); }
  void Write(const std::string& relative, const std::string& text) const {
    WriteFile(File(relative), text);
  }
  // The file cut just after the first occurrence of `after` (the rest of the text is lost).
  void CutAfter(const std::string& relative, const std::string& after) const {
    const std::string text = Read(relative);
    const auto at = text.find(after);
    ASSERT_NE(at, std::string::npos) << after;
    Write(relative, text.substr(0, at + after.size()));
  }
  void Edit(const std::string& relative, const std::function<void(engine::Json&)>& edit) const {
    auto doc = engine::ParseJson(Read(relative));
    ASSERT_TRUE(doc.has_value()) << relative;
    edit(*doc);
    Write(relative, engine::DumpJson(*doc, 2));
  }
  const std::filesystem::path& path() const { return temp_.path; }

 private:
  TempFolder temp_;
  std::optional<std::string> before_;
};

}  // namespace test_support
