#pragma once
// The base of the item table's cells: a content wall filling the cell, 44 points high at first, the row's file and the column
// identifier, and the node registrations that bring the cell up to date when a value it waits for
// has been read. Each source is registered once per cell, and the registrations go with the cell.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/DataIsReadyObserver.h"
#include "catalogue/Node.h"
#include "platform/ui/Font.h"
#include "platform/ui/TableView.h"
#include "toolkit/bricks/Wall.h"

namespace pellora {

class BasePreviewTableCellView : public platform::TableCellView, public DataIsReadyObserver {
 public:
  explicit BasePreviewTableCellView(const platform::Rect& frame = platform::Rect());
  ~BasePreviewTableCellView() override;

  std::shared_ptr<Wall> mainWall;
  std::shared_ptr<Node> node;
  std::optional<std::string> valueKey;

  // Fills the cell from node and valueKey.
  virtual void configureCell() {}
  // The node's values of a source the cell registered for have arrived (main queue).
  void update(MetadataSource source) override;
  // Stores the style and redraws, so that the text colours follow the selection.
  void setBackgroundStyle(platform::BackgroundStyle style) override;

  // Registers the cell with its node for the source of `key`, unless it already is.
  void observe(std::string_view key);

  static constexpr double cellHeight = 44;
  // Text insets and font of the text cells.
  static constexpr double horizontalInset = 6;
  static constexpr double verticalInset = 4;
  static platform::Font font() { return platform::Font::systemFont(platform::Font::smallSystemFontSize()); }

 protected:
  void layout() override;
  bool emphasized() const { return backgroundStyle() == platform::BackgroundStyle::emphasized; }
  platform::Rect insetBounds() const;
  // One line of text in the rectangle, truncated at the tail.
  static void drawLine(const std::string& text, const platform::Rect& rect, const platform::Color& color);

 private:
  std::vector<MetadataSource> registeredSources_;
};

}  // namespace pellora
