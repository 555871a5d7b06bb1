#include "views/tables/BasePreviewTableCellView.h"

#include <algorithm>

#include "catalogue/TagManager.h"
#include "platform/ui/DrawingContext.h"
#include "platform/ui/TextLayout.h"

namespace pellora {

using namespace platform;

BasePreviewTableCellView::BasePreviewTableCellView(const Rect& frame)
    : TableCellView(frame.height() > 0 ? frame : Rect(frame.origin, Size{frame.width(), cellHeight})) {
  // The row sets the cell's frame, and the cell its wall's: no constraints to solve for the many
  // cells that scrolling makes. Until placed the cell is as tall as its content asks, which is
  // what the table's automatic row heights read.
  mainWall = std::make_shared<Wall>(bounds());
  addSubview(mainWall);
}

BasePreviewTableCellView::~BasePreviewTableCellView() {
  if (!node) return;
  for (const auto source : registeredSources_) node->remove(*this, source);
}

void BasePreviewTableCellView::layout() { mainWall->setFrame(bounds()); }

void BasePreviewTableCellView::update(MetadataSource) { configureCell(); }

void BasePreviewTableCellView::setBackgroundStyle(BackgroundStyle style) {
  TableCellView::setBackgroundStyle(style);
  setNeedsDisplay(true);
}

void BasePreviewTableCellView::observe(std::string_view key) {
  if (!node) return;
  const auto source = TagManager::shared().source(key);
  if (!source || std::find(registeredSources_.begin(), registeredSources_.end(), *source) != registeredSources_.end()) {
    return;
  }
  registeredSources_.push_back(*source);
  node->addDataObserver(std::static_pointer_cast<BasePreviewTableCellView>(shared_from_this()), key);
}

Rect BasePreviewTableCellView::insetBounds() const {
  const Rect b = bounds();
  return Rect(b.minX() + horizontalInset, b.minY() + verticalInset, std::max(0.0, b.width() - 2 * horizontalInset),
              std::max(0.0, b.height() - 2 * verticalInset));
}

void BasePreviewTableCellView::drawLine(const std::string& text, const Rect& rect, const Color& color) {
  auto* context = DrawingContext::current();
  if (context == nullptr || text.empty() || rect.width() <= 0) return;
  const Font shownFont = font();
  context->saveState();
  context->clipToRect(rect);
  context->drawText(TextLayout::truncated(text, shownFont, rect.width(), LineBreakMode::byTruncatingTail), rect,
                    shownFont, color);
  context->restoreState();
}

}  // namespace pellora
