#pragma once
// A directory of the test's own, removed with everything in it at the end.
#include <gtest/gtest.h>

#include <stdlib.h>
#ifdef _WIN32
#include <process.h>
#endif

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

class ScratchDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32  // no mkdtemp: a name of the process's and the test's own
    static int made = 0;
    dir = (std::filesystem::temp_directory_path() /
           ("velmorix-scratch-" + std::to_string(::_getpid()) + "-" + std::to_string(++made))).string();
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(std::filesystem::create_directories(dir));
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "velmorix-scratch-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
#endif
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string file(const std::string& name) const { return dir + '/' + name; }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }

  std::string dir;
};
