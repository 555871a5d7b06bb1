#pragma once
// Developer traces written while a test that reads them runs (they are off by default). Outside
// the program's namespaces: test files that use them open those namespaces beside gtest's.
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
