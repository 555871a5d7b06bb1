#pragma once
// The general pasteboard, as plain text. The program installs the desktop clipboard; until then
// (and in tests) the text is kept in memory.
#include <memory>
#include <string>

namespace pellora::platform {

class Pasteboard {
 public:
  virtual ~Pasteboard() = default;
  virtual void clearContents() = 0;
  virtual void setString(const std::string& text) = 0;
  virtual std::string string() const = 0;

  static Pasteboard& general();
  static void install(std::shared_ptr<Pasteboard> pasteboard);
};

}  // namespace pellora::platform
