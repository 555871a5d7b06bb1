#include "views/infopane/InfoPaneColumnTableCellView.h"

#include "catalogue/TagManager.h"
#include "platform/core/LocalizedStrings.h"
#include "views/infopane/InfoPaneCellLayout.h"

namespace pellora {

using platform::Color;
using platform::Font;

InfoPaneColumnTableCellView::InfoPaneColumnTableCellView(const std::string& id, platform::TableView& table, int row)
    : tableView(&table), row(row) {
  const TagManager& tags = TagManager::shared();
  nameLabel = placeSmallLabel(*this, mainWall, -2);
  const std::string name = tags.translateColumnName(id);
  std::optional<std::string> chip;
  if (const auto space = tags.tagSpace(id)) chip = localizedAbbreviation(*space);
  if (TagManager::isXMPColumn(id)) chip = platform::localized("XMP", "info pane abbreviation chip");
  if (chip) {
    mainTitle = name;
    abbreviation = *chip;
  } else {
    nameLabel->setStringValue(name);
  }
  // The table tells a cell its style only when it differs from the normal one it starts with.
  setLabelColors(false);
}

void InfoPaneColumnTableCellView::setBackgroundStyle(platform::BackgroundStyle style) {
  setLabelColors(style == platform::BackgroundStyle::emphasized);
  TableCellView::setBackgroundStyle(style);
}

void InfoPaneColumnTableCellView::setLabelColors(bool highlighted) {
  const Color textColor = highlighted ? Color::white() : Color::headerTextColor();
  nameLabel->setTextColor(textColor);
  if (!mainTitle || !abbreviation) return;
  const Font font = nameLabel->font();
  platform::AttributedString text(*mainTitle, font.withSize(Font::systemFontSize(platform::ControlSize::small)),
                                  textColor);
  // The small tag reads beside the name: white on the highlight, else a grey of 4.5:1 at least on
  // the rows of either appearance.
  static const Color chip = Color::dynamic("infoPaneChipColor", Color::gray(0.4), Color::gray(0.62));
  text.append(" " + *abbreviation, font.withSize(8), highlighted ? Color::white() : chip);
  nameLabel->setAttributedStringValue(std::move(text));
}

}  // namespace pellora
