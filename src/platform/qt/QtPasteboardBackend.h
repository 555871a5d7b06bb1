#pragma once
// The general pasteboard on Qt's clipboard: plain text as text/plain, HTML as text/html.
#include "platform/core/Pasteboard.h"

namespace pellora::platform {

class QtPasteboardBackend : public Pasteboard::Backend {
 public:
  void write(const Pasteboard::Contents& contents) override;
};

}  // namespace pellora::platform
