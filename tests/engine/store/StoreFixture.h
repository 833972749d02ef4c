/*
 * Gives each store test a temporary directory of its own and gathers the warnings of the stores it
 * opens. SetUp() makes the directory and TearDown() removes it with everything inside. Stores from
 * Open() append to one vector, so the count runs on across reopens until a test clears it. Their
 * callback points at the fixture, so a store must not outlive its test.
 */
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/Store.h"

// A fresh save directory per test, and the warnings the store writes.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array.
    char pattern[] = "/tmp/velmora-store-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::unique_ptr<velmora::Store> Open(const std::string& at = "") {
    return std::make_unique<velmora::Store>(at.empty() ? dir : at,
                                            [this](const std::string& w) { warnings.push_back(w); });
  }
  std::string DbPath() const { return dir + "/velmora.db"; }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  // The files set aside as damaged, sorted by name.
  std::vector<std::string> DamagedFiles() const {
    std::vector<std::string> out;
    // Directory iteration has no defined order, hence the sort below.
    for (auto& f : std::filesystem::directory_iterator(dir))
      if (f.path().filename().string().rfind("velmora.db.damaged-", 0) == 0) out.push_back(f.path().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  std::string dir;
  std::vector<std::string> warnings;
};
