#pragma once

#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A fresh data folder per test, with the log captured and kept off the terminal.
// The files layer sits below the frame loop, so the engine itself is not started.
class TempFolderTest : public test_support::FreshEngineTest {
protected:
    TempFolderTest() : FreshEngineTest({.area = "platform", .frameLoop = false}) {}
    void SetUp() override {
        FreshEngineTest::SetUp();
        dir = folder();
    }

    static void WriteRaw(const std::filesystem::path& p, const std::string& bytes) {
        test_support::WriteFile(p, bytes);
    }
    static std::string ReadRaw(const std::filesystem::path& p) { return test_support::ReadFile(p); }
    // Files in the folder whose names start with `prefix`.
    std::vector<std::filesystem::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
        return out;
    }
    size_t ErrorsAndWarnings() const {
        size_t n = 0;
        for (const auto& e : engine::Log::Captured())
            if (e.level >= engine::LogLevel::Warning) ++n;
        return n;
    }

    std::filesystem::path dir;
};
