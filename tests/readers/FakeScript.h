#pragma once
// Stand-ins for the extract script: small bash scripts in a temporary folder that keep the
// exchange (or break it on purpose). Each start appends a line to "starts" in that folder.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../core/TempDir.h"

namespace pellora::testing {

inline const std::string fakeMarker = "{extracted-key}:-<-do-not_use_thisInMetaData-Finished-->";

class FakeScript {
 public:
  // `body` runs after the start has been counted; $starts holds the number of starts so far.
  explicit FakeScript(const std::string& body) : path_(dir_ / "extract.pl") {
    std::ofstream(path_) << "#!/bin/bash\n"
                         << "marker='" << fakeMarker << "'\n"
                         << "echo started >> starts\n"
                         << "starts=$(wc -l < starts)\n"
                         << body << "\n";
    ::chmod(path_.c_str(), 0755);
  }

  std::string path() const { return path_.string(); }
  std::filesystem::path folder() const { return dir_.path(); }
  int starts() const { return lines("starts"); }
  std::string read(const std::string& name) const {
    std::ifstream file(dir_ / name);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

 private:
  int lines(const std::string& name) const {
    const std::string text = read(name);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  }
  TempDir dir_;
  std::filesystem::path path_;
};

}  // namespace pellora::testing
