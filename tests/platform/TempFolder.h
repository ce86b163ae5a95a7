/*
 * Gives each test built on the fixture an empty folder that stands as the engine's data folder,
 * and captures the log so that a test can count what was reported. A derived fixture that
 * overrides SetUp or TearDown has to call these versions too, or the folder is not made and the
 * log capture is not ended.
 */
#pragma once

#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

// A fresh data folder per test, with the log captured and kept off the terminal.
class TempFolderTest : public testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id keeps test programs running side by side apart, the counter keeps tests
        // of one program apart: the third test of process 812 gets velkara-test-812-3.
        dir = std::filesystem::temp_directory_path() /
              ("velkara-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::DataFolder::Set(dir);
        engine::Log::SetEcho(false);
        engine::Log::StartCapture();
    }
    void TearDown() override {
        engine::Log::StopCapture();
        engine::Log::SetEcho(true);
        std::filesystem::remove_all(dir);
    }

    static void WriteRaw(const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary);
        out << bytes;
    }
    static std::string ReadRaw(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Files in the folder whose names start with `prefix`.
    std::vector<std::filesystem::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::filesystem::path> out;
        // Directory iteration has no fixed order, so callers must not rely on the order of the
        // result.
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
