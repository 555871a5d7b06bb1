/*
 * Builds the image preview leaf of a view tree. It makes the view from the configuration, wraps
 * the view in a binding that holds it weakly, and copies any path and selection variables into the
 * binding, which passes them to the view on activation.
 */
#include "views/imagepreview/ImagePreviewDirective.h"

#include "platform/core/Log.h"

namespace pellora::BuildDirectivesNamespace {

BuiltView ImagePreview::buildLeaf() {
  platform::debugLog(std::string("{Tovik} ImagePreview.buildLeaf() called, pathsVariable=") +
                        (pathsVariable ? "true" : "false"));
  auto view = views::ImagePreviewView::make(configuration);
  // The view is placed by constraints rather than by its autoresizing mask.
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  auto binding = std::make_shared<views::ImagePreviewBinding>(view);
  if (pathsVariable) {
    platform::debugLog("{Tovik} storing pathsVariable in binding");
    binding->bindPaths(*pathsVariable);
  }
  if (selectionVariable) binding->bindSelection(*selectionVariable);
  platform::debugLog("{Tovik} returning binding and view");
  return {binding, view};
}

}  // namespace pellora::BuildDirectivesNamespace
