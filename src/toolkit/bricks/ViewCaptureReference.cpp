/*
 * Records views under a key in the shared captures table and finds them again for layout. capture
 * keeps a strong reference, so the table holds the view alive, and names the view after the key.
 * resolveItem looks the key up and, when it is absent or holds null, logs warnings and returns
 * null.
 */
#include "toolkit/bricks/ViewCaptureReference.h"

#include "platform/core/Log.h"

namespace pellora {

void ViewCaptureReference::capture(platform::View& view) const {
  captures_->capturedViews[key_] = view.shared_from_this();
  view.setIdentifier(key_);
  view.setAccessibilityIdentifier(key_);
  view.setAccessibilityLabel(key_);
}

platform::LayoutItem* ViewCaptureReference::resolveItem(platform::View&) const {
  const auto found = captures_->capturedViews.find(key_);
  // An entry that is present but null counts as missing.
  if (found != captures_->capturedViews.end() && found->second != nullptr) return found->second.get();
  // Nothing here stops the program; ViewResolver::subjectItem turns the null into a fatal stop.
  platform::debugLog("{Tovik} WARNING: ViewCaptureReference.resolveItem() for key '" + key_ + "' returned NIL");
  platform::debugLog("{Tovik} This usually means:");
  platform::debugLog("{Tovik}   1. The view hasn't been captured yet (did you call .capture(V." + key_ + ")?)");
  platform::debugLog("{Tovik}   2. The layout recipe is being applied before .build() completes");
  platform::debugLog("{Tovik}   3. You're using a ViewCaptureReference before the directives that create it");
  platform::debugLog(
      "{Tovik} TIP: .capture() uses .buildAndLayout phase so captures happen during .build(), not .activate()");
  return nullptr;
}

}  // namespace pellora
