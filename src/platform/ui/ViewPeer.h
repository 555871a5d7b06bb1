#pragma once
// The backend's mirror of one view (a widget). The view tree is the source of truth and tells its
// peer what changed; the peer never decides geometry.
#include "platform/ui/Geometry.h"

namespace pellora::platform {

class View;

class ViewPeer {
 public:
  virtual ~ViewPeer() = default;
  virtual void frameChanged(View&) {}
  virtual void needsDisplay(View&, const Rect&) {}
  // A subview was added, removed or reordered.
  virtual void subviewsChanged(View&) {}
  // Hidden, alpha, tooltip, identifiers or layer properties.
  virtual void propertiesChanged(View&) {}
  // Called while the view is being destroyed; the peer lets go of it.
  virtual void viewDestroyed(View&) {}
};

}  // namespace pellora::platform
