#pragma once
// A test that runs the program with no display variables set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fetest {

/// Runs with no display variables; restores them after.
class NoDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"}) {
            if (const char* s = std::getenv(v)) saved_.emplace_back(v, s);
            unsetenv(v);
        }
        dir_ = std::filesystem::temp_directory_path() / ("tabrix-fe-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        for (auto& [k, v] : saved_)
            setenv(k.c_str(), v.c_str(), 1);
        std::filesystem::remove_all(dir_);
    }
    std::vector<std::pair<std::string, std::string>> saved_;
    std::filesystem::path dir_;
};

} // namespace fetest
