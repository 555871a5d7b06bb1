/*
 * A table cell showing a title over a smaller subtitle drawn in the secondary label colour. Its
 * layout gives both labels the cell's width less the side insets and stacks them from the top.
 */
#include "views/map/PlaceSearchResultCell.h"

#include <algorithm>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

namespace pellora {
namespace {
constexpr double inset = 8;
constexpr double top = 6;
constexpr double gap = 2;
}  // namespace

PlaceSearchResultCell::PlaceSearchResultCell(const std::string& title, const std::string& subtitle)
    : title_(std::make_shared<platform::TextLabel>(title)), subtitle_(std::make_shared<platform::TextLabel>(subtitle)) {
  title_->setFont(platform::Font::systemFont(13));
  subtitle_->setFont(platform::Font::systemFont(11));
  subtitle_->setTextColor(platform::Color::secondaryLabelColor());
  addSubview(title_);
  addSubview(subtitle_);
}

void PlaceSearchResultCell::layout() {
  // Clamped at zero, so a cell narrower than both insets does not get negative widths.
  const double width = std::max(0.0, bounds().width() - 2 * inset);
  const double titleHeight = title_->intrinsicContentSize().height;
  title_->setFrame(platform::Rect(inset, top, width, titleHeight));
  // The subtitle starts 2 points below the title's own intrinsic height, so the title's font size
  // sets how far down it sits.
  subtitle_->setFrame(platform::Rect(inset, top + titleHeight + gap, width, subtitle_->intrinsicContentSize().height));
}

}  // namespace pellora
