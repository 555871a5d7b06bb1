#pragma once
// Small view trees for the layout tests: a flipped container with tagged children.
#include <memory>
#include <ostream>

#include "platform/ui/View.h"
#include "toolkit/bricks/LayoutRecipes.h"
#include "toolkit/bricks/LayoutTagManager.h"

namespace pellora::platform {
inline void PrintTo(const Rect& rect, std::ostream* out) { *out << toString(rect); }
}  // namespace pellora::platform

namespace pellora::testing_views {

class Container : public platform::View {
 public:
  using View::View;
  bool isFlipped() const override { return true; }
};

inline std::shared_ptr<platform::View> makeContainer(double width = 300, double height = 200) {
  return std::make_shared<Container>(platform::Rect(0, 0, width, height));
}

// A child of `parent` without translated frame, carrying `tag`, with a fixed size.
inline std::shared_ptr<platform::View> addTagged(platform::View& parent, const LayoutTagPtr& tag, double width = 50,
                                                  double height = 20) {
  auto view = std::make_shared<platform::View>();
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  parent.addSubview(view);
  if (tag) {
    LayoutTagManager::shared().addLayoutTag(*view, tag);
    view->setIdentifier(tag->description());
  }
  platform::LayoutConstraint::activate(
      {view->widthAnchor().constraintEqualToConstant(width), view->heightAnchor().constraintEqualToConstant(height)});
  return view;
}

inline std::shared_ptr<const LayoutRecipeNamespace::Tag> tagRef(const LayoutTagPtr& tag) {
  return LayoutRecipeNamespace::Tag::make(tag);
}

}  // namespace pellora::testing_views
