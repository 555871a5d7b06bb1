#pragma once
// The fuzzer's bytes as a file: readers of media take a path. One file per process and extension,
// rewritten for every input; `extension` is the name's last part (some readers choose by it).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

inline const std::string& fuzzInputFile(const uint8_t* data, size_t size, const char* extension) {
  static std::map<std::string, std::string> paths;
  std::string& path = paths[extension];
  if (path.empty()) {
    path = (std::filesystem::temp_directory_path() / ("pellora-fuzz-" + std::to_string(::getpid()) + extension)).string();
  }
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  return path;
}
