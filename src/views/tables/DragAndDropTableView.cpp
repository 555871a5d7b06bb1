/*
 * Draws the table as usual once it has rows. While it has none, it fills its bounds with a
 * background that follows the appearance and centres the drop image on it.
 */
#include "views/tables/DragAndDropTableView.h"

#include <cmath>

#include "platform/ui/Appearance.h"
#include "platform/ui/DrawingContext.h"

namespace pellora {

using namespace platform;

DragAndDropTableView::DragAndDropTableView(const Rect& frame) : TableView(frame), dragHereImage(Image::named("DragHere")) {}

void DragAndDropTableView::draw(const Rect& dirtyRect) {
  if (numberOfRows() > 0) {
    TableView::draw(dirtyRect);
    return;
  }
  auto* context = DrawingContext::current();
  if (context == nullptr) return;
  const Rect area = bounds();
  context->setFillColor(Appearance::isDark() ? Color::windowBackgroundColor() : Color::white());
  context->fillRect(area, context->compositingOperation());
  if (dragHereImage) {
    const Size size = dragHereImage->size();
    // Each axis is centred and floored to whole points. For example, a 300-wide area and a 65-wide
    // image give an x offset of floor(117.5) = 117.
    const Point origin{area.minX() + std::floor((area.width() - size.width) / 2),
                       area.minY() + std::floor((area.height() - size.height) / 2)};
    context->drawImage(*dragHereImage, Rect(origin, size), Rect(), CompositingOperation::sourceOver, 1, std::nullopt);
  }
}

}  // namespace pellora
