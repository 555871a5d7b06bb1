#pragma once
// A fresh temporary folder for one test, removed afterwards.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace pellora::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pellora-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A fresh temporary folder for the whole test program, removed when the program ends. The names
// are kept in storage that no destructor frees: the removal runs among the exit handlers, after
// objects made before their registration are gone, and must never read a freed name.
inline std::filesystem::path temporaryFolderRemovedAtExit(const std::string& prefix) {
  static std::vector<std::string>* const folders = [] {
    std::atexit([] {
      std::error_code ignored;
      for (const auto& folder : *folders) std::filesystem::remove_all(folder, ignored);
    });
    return new std::vector<std::string>;
  }();
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  folders->push_back(pattern);
  return pattern;
}

}  // namespace pellora::testing
