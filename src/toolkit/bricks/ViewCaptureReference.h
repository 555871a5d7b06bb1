#pragma once
// A reference to a view captured under a key, for layout directives: it resolves to that view
// whatever the anchor, and stops the program when the key was never captured.
#include <memory>
#include <string>

#include "toolkit/bricks/ViewCaptures.h"
#include "toolkit/bricks/ViewResolver.h"

namespace pellora {

class ViewCaptureReference : public ViewResolver {
 public:
  ViewCaptureReference(std::shared_ptr<ViewCaptures> captures, std::string key)
      : captures_(std::move(captures)), key_(std::move(key)) {}
  static std::shared_ptr<const ViewCaptureReference> make(std::shared_ptr<ViewCaptures> captures, std::string key) {
    return std::make_shared<const ViewCaptureReference>(std::move(captures), std::move(key));
  }

  const std::shared_ptr<ViewCaptures>& captures() const { return captures_; }
  const std::string& key() const { return key_; }

  // Stores the view under the key and names it after the key (identifier, accessibility
  // identifier and label); the build's capture modifier calls it while building.
  void capture(platform::View& view) const;

  // The captured view, or null after writing the warning lines to the log.
  platform::LayoutItem* resolveItem(platform::View& anchor) const override;
  std::string resolverDebugDescription() const override { return "ViewCapture('" + key_ + "')"; }

 private:
  std::shared_ptr<ViewCaptures> captures_;
  std::string key_;
};

}  // namespace pellora
