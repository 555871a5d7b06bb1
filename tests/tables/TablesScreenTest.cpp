// The item table and the tag list on screen, light and dark: six files covering the status states
// with one row selected and focused, the empty table's drop invitation, and the tag list. Pictures
// go to the temporary folder's pellora-screens.
#include <gtest/gtest.h>

#include <QDir>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include "../qt/PictureProbe.h"
#include "ItemTableTesting.h"
#include "catalogue/FlatFileList.h"
#include "platform/core/UserDefaults.h"
#include "platform/qt/Snapshot.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/TableHeaderView.h"
#include "platform/ui/Window.h"
#include "views/tables/TagListTableViewController.h"

using namespace pellora;
using namespace pellora::testing;
using namespace pellora::platform;

namespace {
// The folder is made on each call, so no test has to create it first; a name such as "item-table"
// with dark set becomes item-table-dark.png there.
QString screenPath(const std::string& name, bool dark) {
  const QString folder = QDir::temp().filePath("pellora-screens");
  QDir().mkpath(folder);
  return folder + "/" + QString::fromStdString(name) + (dark ? "-dark.png" : "-light.png");
}

// Tests switch to dark appearance; setting it back to light here keeps the next test from drawing
// dark, even when a fatal assertion ended the test early.
class TablesScreen : public NodeTestBase {
 protected:
  void TearDown() override {
    Appearance::setDark(false);
    NodeTestBase::TearDown();
  }
};

// Six files, one per status state, in table order: no location data, a complete place, only a
// city, a divergent city, one still being read (read is false, so nothing is stored or marked
// read) and one with XMP present.
std::vector<std::shared_ptr<Node>> stateFiles() {
  using D = DataAvailabilty;
  const std::map<std::string, std::string> place{{"Sub-location", "Vieux Lyon"}, {"City", "Lyon"},
                                                  {"Province-State", "Auvergne-Rhône-Alpes"}, {"Country", "France"},
                                                  {"computedCity", "Lyon"}, {"GeolocationCountry", "France"}};
  // Each copy of the place set differs by one flag, so the XMP and divergent rows show the same
  // place text as the complete row.
  auto xmp = place;
  xmp["XMPPresent"] = "1";
  auto divergent = place;
  divergent["CityDivergent"] = "1";
  return {storedNode({"IMG_0001.jpg", {}, D::none, D::none}),
          storedNode({"IMG_0002.jpg", place, D::complete, D::complete}),
          storedNode({"IMG_0003.jpg", {{"City", "Zürich"}}, D::incomplete, D::incomplete}),
          storedNode({"IMG_0004.jpg", divergent, D::divergent, D::divergent}),
          storedNode({"IMG_0005.jpg", {}, {}, {}, false}),
          storedNode({"IMG_0006.heic", xmp, D::complete, D::complete})};
}

// The table as the main window has it: its scroll view filling the window, the header on top.
struct ItemTableWindow {
  // The scroll view goes into a shown window before the list is handed over, and the layout and
  // tile at the end give the rows their cells before a picture is taken or a cell is looked up. An
  // empty node list takes the same path.
  explicit ItemTableWindow(std::vector<std::shared_ptr<Node>> nodes) {
    window.setContentView(root);
    // The explicit frame set next places the scroll view at the origin, 760 by 324, so it fills
    // the window.
    table->scrollView->setTranslatesAutoresizingMaskIntoConstraints(true);
    table->scrollView->setFrame(Rect(0, 0, 760, 324));
    root->addSubview(table->scrollView);
    window.makeKeyAndOrderFront();
    auto list = std::make_shared<FlatFileList>();
    list->files = std::move(nodes);
    // The updater built for this table returns a function, and calling it with the list fills the
    // table with the nodes.
    PreviewTableViewController::previewTableUpdater(table, {})(list);
    root->layoutSubtreeIfNeeded();
    table->tableView->tile();
  }
  // Where a column's title is, in the host widget's coordinates (y down).
  QPoint titleOf(const std::string& identifier) const {
    TableHeaderView* header = table->tableView->headerView();
    // Sums the widths of the columns left of the named one, then adds half of its own width: with
    // columns 100 and 80 wide before a 60-wide City, x is 180 + 30 = 210. The identifier must name
    // a column, because the lookup below is dereferenced.
    double left = 0;
    for (const auto& column : table->tableView->tableColumns()) {
      if (column->identifier() == identifier) break;
      left += column->width();
    }
    const double width = table->tableView->tableColumns()[*table->tableView->columnWithIdentifier(identifier)]->width();
    // A y of 12 is the middle of the 24-point header. Converting with no target view gives window
    // coordinates, and subtracting y from the window's 324-point height turns it into the host's
    // y-down position.
    const Point inWindow = header->convertPointToView(Point{left + width / 2, 12}, nullptr);
    return QPoint(static_cast<int>(inWindow.x), static_cast<int>(324 - inWindow.y));
  }
  // A press, a drag and a release, delivered as the application does: to the widget under the pointer.
  void dragTitle(const std::string& from, const std::string& to) {
    QWidget* host = WindowHost::of(window);
    const QPoint start = titleOf(from), end = titleOf(to);
    // Every event goes to the widget under the press point, as a pointer grab would keep it. Its
    // local position is mapped from the host, and its global position is mapped to the screen.
    QWidget* under = host->childAt(start);
    ASSERT_NE(under, nullptr);
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
      QMouseEvent event(type, QPointF(under->mapFrom(host, at)), QPointF(host->mapToGlobal(at)), button, held, {});
      QApplication::sendEvent(under, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    // A move through the midpoint before the end makes the header see a drag in progress, not one
    // jump.
    send(QEvent::MouseMove, (start + end) / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
  }
  std::vector<std::string> identifiers() const {
    std::vector<std::string> ids;
    for (const auto& column : table->tableView->tableColumns()) ids.push_back(column->identifier());
    return ids;
  }

  // Members are built in declaration order, so the model must come before the table made from it.
  Window window{Size{760, 324}};
  std::shared_ptr<View> root = std::make_shared<View>();
  std::shared_ptr<DataModel> model = freshModel();
  std::shared_ptr<PreviewTableViewController> table = NiblessViewController::make<PreviewTableViewController>(model);
};

}  // namespace

TEST_F(TablesScreen, StatesSelectionAndEmptyInLightAndDark) {
  QueueHold hold;  // the fifth file stays waiting
  const auto files = stateFiles();
  for (const bool dark : {false, true}) {
    Appearance::setDark(dark);
    ItemTableWindow screen(files);
    // Row 1 is IMG_0002.jpg, the complete place. Making the table first responder emphasizes its
    // selection, which is asserted before the picture is written.
    screen.table->tableView->selectRowIndexes({1}, false);
    screen.window.makeFirstResponder(screen.table->tableView.get());
    ASSERT_TRUE(screen.table->tableView->isEmphasized());
    ASSERT_TRUE(writePng(screen.window, screenPath("item-table", dark).toStdString()));

    // With no nodes there are no rows, so the pixel at (5, 300) near the lower left must show only
    // the background: white in light mode and the window background in dark mode.
    ItemTableWindow empty({});
    const QString path = screenPath("item-table-empty", dark);
    ASSERT_TRUE(writePng(empty.window, path.toStdString()));
    // Converting to RGB32 makes the picture opaque, so only the red, green and blue values are
    // compared.
    const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
    const Color background = (dark ? Color::windowBackgroundColor() : Color::white()).resolved();
    EXPECT_EQ(image.pixelColor(5, 300).rgb(), QColor::fromRgbF(background.red, background.green, background.blue).rgb());
  }
}

// The item table's columns keep their fixed order: a title dragged by the pointer moves none and
// leaves the output's column list as stored.
TEST_F(TablesScreen, TheHeaderShowsTheTitlesAndADraggedTitleMovesAndStoresNothing) {
  const std::vector<std::string> fixed{"name", "GPSDataAvailable", "Sub-location", "City", "Province-State", "Country",
                                       "IPTCDataComplete"};
  // The stored output list differs from the table's columns, so a drag that stored anything would
  // change it.
  const std::vector<std::string> outputColumns{"name", "absolute_path"};
  UserDefaults::standard().set("Columns", DefaultsValue(outputColumns));
  ItemTableWindow screen(stateFiles());
  TableHeaderView* header = screen.table->tableView->headerView();
  ASSERT_NE(header, nullptr);
  // The header is 24 points high and sits in the scroll view itself; titleOf's y of 12 relies on
  // both.
  EXPECT_EQ(header->frame().height(), 24);
  EXPECT_EQ(header->superview(), screen.table->scrollView.get());

  // City, the fourth column, is dragged onto the first title.
  screen.dragTitle("City", "name");
  EXPECT_EQ(screen.identifiers(), fixed);
  EXPECT_EQ(UserDefaults::standard().stringList("Columns"), outputColumns);
  // Removing the key keeps the stored list out of later tests.
  UserDefaults::standard().remove("Columns");
}

TEST_F(TablesScreen, TagListInLightAndDark) {
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    Appearance::setDark(dark);
    Window window{Size{400, 200}};
    const auto tags = NiblessViewController::make<TagListTableViewController>();
    tags->view()->setTranslatesAutoresizingMaskIntoConstraints(true);
    // The list's view gets an explicit frame that fills the 400 by 200 window, and it is laid out
    // before a row is selected and focused.
    tags->view()->setFrame(Rect(0, 0, 400, 200));
    auto root = std::make_shared<View>();
    window.setContentView(root);
    root->addSubview(tags->view()->shared_from_this());
    root->layoutSubtreeIfNeeded();
    TableView& table = *tags->tableView;
    table.selectRowIndexes({1}, false);
    window.makeFirstResponder(&table);
    table.tile();
    const QString path = screenPath("tag-list", dark);
    ASSERT_TRUE(writePng(window, path.toStdString()));
    const PictureProbe probe(path, 200);
    ASSERT_FALSE(probe.isNull());
    // Each row in sight names its tag and describes it, the text ending inside the view; the
    // selected row reads on its highlight.
    int rowsSeen = 0;
    for (int row = 0; row < table.numberOfRows(); ++row) {
      // A row with no cell in column 0 is not on screen and is skipped.
      if (table.viewAtColumn(0, row) == nullptr) continue;
      const QRect rowArea = probe.areaOf(*table.rowView(row));
      if (rowArea.bottom() >= 200) continue;  // partly below the view
      ++rowsSeen;
      for (const int column : {0, 1}) {
        const QRect cell = probe.areaOf(*table.viewAtColumn(column, row));
        // More than 15 inked pixels means text was drawn, and ink ending left of x 399 means
        // nothing runs into the window's last column.
        EXPECT_GT(probe.inkCount(cell), 15) << "row " << row << " column " << column;
        EXPECT_LT(probe.inkRight(cell), 399) << "row " << row << " column " << column << " runs past the edge";
        if (row == 1) {
          EXPECT_GE(probe.contrast(cell), 2.5) << "selected row, column " << column;
        }
      }
    }
    // At least four rows must lie wholly inside the 200-point view.
    EXPECT_GE(rowsSeen, 4);
  }
}

TEST_F(TablesScreen, TheListKeysMoveAndExtendTheSelectionThroughALongTable) {
  std::vector<std::shared_ptr<Node>> nodes;
  // The 2000 names all have the same length, IMG_10000.jpg to IMG_11999.jpg. Each file is marked
  // read with no values, and the table is long enough that jumps must scroll.
  for (int i = 0; i < 2000; ++i) nodes.push_back(storedNode({"IMG_" + std::to_string(10000 + i) + ".jpg", {}, {}, {}}));
  ItemTableWindow screen(nodes);
  TableView& table = *screen.table->tableView;
  screen.window.makeFirstResponder(&table);
  QWidget* host = WindowHost::of(screen.window);
  // Keys go to the host widget as the application delivers them. The layout and tile after each
  // press give rows scrolled into view their cells before the checks.
  const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(host, key, modifiers);
    screen.root->layoutSubtreeIfNeeded();
    table.tile();
  };
  // The selected rows, each on screen (its cells placed) when asked.
  const auto selected = [&](bool inSight) {
    // With inSight set, a selected row with no cell in column 0 fails the test, which shows that
    // the table scrolled to it.
    for (const int row : table.selectedRowIndexes())
      if (inSight && table.viewAtColumn(0, row) == nullptr) ADD_FAILURE() << "row " << row << " is out of sight";
    return table.selectedRowIndexes();
  };
  // Both ends are included, so range(5, 10) holds six rows.
  const auto range = [](int first, int last) {
    std::set<int> rows;
    for (int row = first; row <= last; ++row) rows.insert(row);
    return rows;
  };

  press(Qt::Key_End);
  EXPECT_EQ(selected(true), std::set<int>{1999});
  EXPECT_EQ(screen.model->selectedNodes->value(), std::vector{nodes[1999]}) << "the model follows the keys";
  press(Qt::Key_Home);
  EXPECT_EQ(selected(true), std::set<int>{0});

  // A page is the rows in sight less one: 300 points of 44-point rows show six, so five a page.
  press(Qt::Key_PageDown);
  EXPECT_EQ(selected(true), std::set<int>{5});
  press(Qt::Key_PageDown);
  EXPECT_EQ(selected(true), std::set<int>{10});
  press(Qt::Key_PageUp);
  EXPECT_EQ(selected(true), std::set<int>{5});
  // Extended selections are read with selected(false), because a range need not be wholly on
  // screen.
  press(Qt::Key_PageDown, Qt::ShiftModifier);
  EXPECT_EQ(selected(false), range(5, 10)) << "Shift extends from where the selection began";
  // Shift with Up moves the far end from 10 to 9; the plain Down that follows goes on from 9 to
  // 10.
  press(Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(selected(false), range(5, 9));
  press(Qt::Key_Down);
  EXPECT_EQ(selected(true), std::set<int>{10}) << "a plain arrow moves on from the selection's end";

  press(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(selected(true), std::set<int>{1999});
  // From 1999, a shifted Page Up reaches 1994, five rows up, and keeps 1999 as the anchor.
  press(Qt::Key_PageUp, Qt::ShiftModifier);
  EXPECT_EQ(selected(false), range(1994, 1999));
  // Control and Shift with Home extend from the anchor at 1999 to row 0, covering all 2000 rows,
  // and scroll to the top so that row 0 has its cell.
  press(Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(table.selectedRowIndexes().size(), 2000u) << "from the last row up to the first";
  EXPECT_NE(table.viewAtColumn(0, 0), nullptr);
  // Page Up at row 0 stays there, and that single selection goes back to the model as the first
  // node.
  press(Qt::Key_PageUp);
  EXPECT_EQ(selected(true), std::set<int>{0}) << "nothing above the first row";
  EXPECT_EQ(screen.model->selectedNodes->value(), std::vector{nodes[0]});
}
