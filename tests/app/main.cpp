// Test main for the application shell without Qt: the settings these tests store go to a
// temporary folder of their own, and the main queue is pumped by the tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
std::filesystem::path settings;
}  // namespace

int main(int argc, char** argv) {
  std::string pattern = (std::filesystem::temp_directory_path() / "pellora-shell-XXXXXX").string();
  settings = ::mkdtemp(pattern.data());
  ::setenv("PELLORA_DEFAULTS", (settings / "defaults.json").c_str(), 1);
  ::unsetenv("PELLORA_APPEARANCE");
  std::atexit([] { std::filesystem::remove_all(settings); });
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
