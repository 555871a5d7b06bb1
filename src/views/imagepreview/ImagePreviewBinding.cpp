/*
 * Hands the stored paths and selection variables to the image preview when the binding is
 * activated. The view is held weakly, so if the view is already gone, binding it is skipped.
 */
#include "views/imagepreview/ImagePreviewBinding.h"

#include "platform/core/Log.h"

namespace pellora::views {

std::shared_ptr<Binding> ImagePreviewBinding::activate() {
  auto view = view_.lock();
  platform::debugLog(std::string("{Tovik} ImagePreviewBinding.activate() called, view=") +
                        (view ? "ImagePreviewView" : "nil") + ", pathsVariable=" + (pathsVariable_ ? "true" : "false"));
  if (pathsVariable_) {
    platform::debugLog("{Tovik} calling view.bindPaths");
    if (view) view->bindPaths(*pathsVariable_);
  }
  if (selectionVariable_ && view) view->bindSelection(*selectionVariable_);
  // shared_from_this requires this binding to be owned by a shared_ptr already, as buildLeaf
  // arranges.
  return shared_from_this();
}

}  // namespace pellora::views
