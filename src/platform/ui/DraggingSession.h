#pragma once
// Drags that leave a view for the desktop: the backend installed at start-up runs them (Qt's drag
// in the program) and says how each ended. Without a backend, as in most tests, a drag ends at
// once with no operation.
#include <functional>
#include <memory>

#include "platform/ui/DraggingInfo.h"

namespace pellora::platform {

class View;

class DraggingSession {
 public:
  using Ended = std::function<void(DragOperation)>;

  class Backend {
   public:
    virtual ~Backend() = default;
    // Runs a drag of the pasteboard from the source view, showing the part of the view in
    // `imageRect` (its own coordinates; empty: none) under the pointer; calls `ended` once, when
    // the drag is over.
    virtual void begin(View& source, const DraggingPasteboard& pasteboard, const Rect& imageRect, Ended ended) = 0;
  };

  static void installBackend(std::shared_ptr<Backend> backend);
  static void begin(View& source, const DraggingPasteboard& pasteboard, const Rect& imageRect, Ended ended);
};

}  // namespace pellora::platform
