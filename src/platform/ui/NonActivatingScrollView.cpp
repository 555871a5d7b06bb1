/*
 * Gives the scroll view a flipped clip view, so y grows downward and the document starts at its
 * top, and turns on the vertical scroller.
 */
#include "platform/ui/NonActivatingScrollView.h"

#include <memory>

#include "platform/ui/ClipView.h"

namespace pellora::platform {
namespace {
class TopDownClipView : public ClipView {
 public:
  bool isFlipped() const override { return true; }
};
}  // namespace

NonActivatingScrollView::NonActivatingScrollView(const Rect& frame) : ScrollView(frame) {
  setContentView(std::make_shared<TopDownClipView>());
  setHasVerticalScroller(true);
}

}  // namespace pellora::platform
