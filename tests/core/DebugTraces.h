#pragma once
// Developer traces written while a test that reads them runs (they are off by default). Outside
// the program's namespaces: test files that use them open those namespaces beside gtest's.
#include <sstream>
#include <string>

#include "platform/core/Log.h"

class DebugTracesOn {
 public:
  DebugTracesOn() : before_(pellora::platform::debugTracesEnabled()) { pellora::platform::setDebugTracesEnabled(true); }
  ~DebugTracesOn() { pellora::platform::setDebugTracesEnabled(before_); }
  DebugTracesOn(const DebugTracesOn&) = delete;
  DebugTracesOn& operator=(const DebugTracesOn&) = delete;

 private:
  bool before_;
};

// The messages of captured platform log lines, each without its time stamp, one a line.
inline std::string loggedMessages(const std::string& captured) {
  std::istringstream lines(captured);
  std::string messages;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t tag = line.find(" pellora: ");
    messages += (tag == std::string::npos ? line : line.substr(tag + 10)) + '\n';
  }
  return messages;
}
