// A table on screen: a painted header over a scrolled table of labelled cells, alternating rows
// and a selection shown emphasized while the table has the focus; light and dark pictures kept in
// the temporary folder's pellora-screens.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "QColorPrinting.h"
#include "platform/qt/Snapshot.h"
#include "platform/qt/ViewImage.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/ClipView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableHeaderView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Window.h"

using namespace pellora::platform;

namespace {
class FlippedClip : public ClipView {
 public:
  bool isFlipped() const override { return true; }
};

// A cell with one label whose colour follows the row's background style.
class LabelCell : public TableCellView {
 public:
  explicit LabelCell(std::string text) : label_(std::make_shared<TextLabel>(std::move(text))) {
    label_->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(label_);
    addConstraints({label_->leadingAnchor().constraintEqualTo(leadingAnchor(), 6),
                    label_->trailingAnchor().constraintEqualTo(trailingAnchor(), -6),
                    label_->centerYAnchor().constraintEqualTo(centerYAnchor())});
  }
  void setBackgroundStyle(BackgroundStyle style) override {
    TableCellView::setBackgroundStyle(style);
    label_->setTextColor(style == BackgroundStyle::emphasized ? Color::white() : Color::textColor());
  }

 private:
  std::shared_ptr<TextLabel> label_;
};

class Places : public TableViewDataSource, public TableViewDelegate {
 public:
  int numberOfRows(TableView&) override { return 40; }
  std::shared_ptr<View> viewFor(TableView&, const TableColumn& column, int row) override {
    static const char* cities[] = {"Lyon", "Zürich", "Kraków", "São Paulo", "Reykjavík"};
    if (column.identifier() == "name") return std::make_shared<LabelCell>("IMG_" + std::to_string(1000 + row) + ".jpg");
    return std::make_shared<LabelCell>(cities[row % 5]);
  }
};

struct TableScreen {
  Window window{Size{320, 220}};
  Places places;
  std::shared_ptr<View> root = std::make_shared<View>();
  std::shared_ptr<TableView> table = std::make_shared<TableView>();
  std::shared_ptr<TableHeaderView> header = std::make_shared<TableHeaderView>(*table);
  std::shared_ptr<ScrollView> scroll = std::make_shared<ScrollView>(Rect(0, 0, 320, 220));

  TableScreen() {
    window.setContentView(root);
    table->setDataSource(&places);
    table->setDelegate(&places);
    table->setUsesAlternatingRowBackgroundColors(true);
    table->setAllowsMultipleSelection(true);
    for (const auto& [id, title] : {std::pair{"name", "Name"}, std::pair{"city", "City"}}) {
      auto column = std::make_shared<TableColumn>(id);
      column->setTitle(title);
      column->setWidth(160);
      table->addTableColumn(column);
    }
    table->setHeaderView(header);
    scroll->setContentView(std::make_shared<FlippedClip>());
    scroll->setHasVerticalScroller(true);
    scroll->setDocumentView(table);
    root->addSubview(scroll);
    root->layoutSubtreeIfNeeded();
    table->tile();
    table->selectRowIndexes({1, 2}, false);
    window.makeFirstResponder(table.get());
  }
};
}  // namespace

TEST(TableScreen, RowsSelectionAndHeaderInLightAndDark) {
  const QString folder = QDir::temp().filePath("pellora-screens");
  QDir().mkpath(folder);
  for (const bool dark : {false, true}) {
    Appearance::setDark(dark);
    TableScreen screen;
    ASSERT_TRUE(screen.table->isEmphasized());
    const QString path = folder + (dark ? "/table-dark.png" : "/table-light.png");
    ASSERT_TRUE(writePng(screen.window, path.toStdString()));
    const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
    const Color selected = Color::selectedContentBackgroundColor().resolved();
    // Row 1 spans y 48..72 of the window (header 24, rows of 24); its right end has no text.
    EXPECT_EQ(image.pixelColor(300, 60).rgb(), QColor::fromRgbF(selected.red, selected.green, selected.blue).rgb());
    // Rows 0 and 3 differ: the odd one is shaded.
    EXPECT_NE(image.pixelColor(300, 36), image.pixelColor(300, 108));
  }
  Appearance::setDark(false);
}

TEST(TableScreen, AHeaderTitleWiderThanItsColumnStopsAtTheColumnsEdge) {
  TableScreen screen;
  screen.table->tableColumns()[0]->setTitle("Name (with file extension), and many more words than any column here can hold");
  const QImage image = renderImage(screen.window).convertToFormat(QImage::Format_RGB32);
  // Between the separator at the column's edge and the next title's inset only the ground shows.
  const int edge = static_cast<int>(screen.table->tableColumns()[0]->width());
  const QColor ground = image.pixelColor(edge + 3, 2);
  for (int x = edge + 1; x < edge + 6; ++x) {
    for (int y = 2; y < 22; ++y) EXPECT_EQ(image.pixelColor(x, y), ground) << x << ", " << y;
  }
}
