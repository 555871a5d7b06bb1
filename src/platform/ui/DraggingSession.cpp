#include "platform/ui/DraggingSession.h"

namespace pellora::platform {

namespace {
std::shared_ptr<DraggingSession::Backend>& installed() {
  static std::shared_ptr<DraggingSession::Backend> backend;
  return backend;
}
}  // namespace

void DraggingSession::installBackend(std::shared_ptr<Backend> backend) { installed() = std::move(backend); }

void DraggingSession::begin(View& source, const DraggingPasteboard& pasteboard, const Rect& imageRect, Ended ended) {
  // Held for the drag's length: the backend may be replaced while its drag runs.
  const std::shared_ptr<Backend> backend = installed();
  if (backend) backend->begin(source, pasteboard, imageRect, std::move(ended));
  else ended(DragOperation::none);
}

}  // namespace pellora::platform
