// Split views, popovers and window frames on screen: the pictures (split view with the lower pane
// open and collapsed, a table with its header, a popover above and below a field; light and dark,
// in the temporary folder's pellora-screens), the popover's focus and dismissal under Qt, and the
// frame kept under an autosave name whether the name comes before or after the window shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "platform/core/UserDefaults.h"
#include "platform/qt/ControlPeer.h"
#include "platform/qt/QtPopoverPeer.h"
#include "platform/qt/Snapshot.h"
#include "platform/qt/WindowFrameAutosave.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/DrawingContext.h"
#include "platform/ui/ClipView.h"
#include "platform/ui/Popover.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SplitView.h"
#include "platform/ui/TableHeaderView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Window.h"

using namespace pellora::platform;

namespace {
class FlippedClip : public ClipView {
 public:
  bool isFlipped() const override { return true; }
};

// A plain pane: filled, with a hairline round it when asked.
class Fill : public View {
 public:
  explicit Fill(bool framed = false) : framed_(framed) {}
  // Draws only when a current drawing context exists: it fills the whole bounds with the control
  // background, then adds a 1-point separator-coloured frame only for framed panes.
  void draw(const Rect&) override {
    DrawingContext* context = DrawingContext::current();
    if (context == nullptr) return;
    context->setFillColor(Color::controlBackgroundColor());
    context->fillRect(bounds(), CompositingOperation::sourceOver);
    if (!framed_) return;
    context->setStrokeColor(Color::separatorColor());
    context->frameRect(bounds(), 1);
  }

 private:
  bool framed_;
};

// Serves 30 rows to both columns. The name column gets a file name from the row, so row 7 gives
// "IMG_1007.jpg". The other column cycles through the five cities by row % 5, so row 7 gives
// "Kraków".
class Cities : public TableViewDataSource, public TableViewDelegate {
 public:
  int numberOfRows(TableView&) override { return 30; }
  std::shared_ptr<View> viewFor(TableView&, const TableColumn& column, int row) override {
    static const char* cities[] = {"Lyon", "Zürich", "Kraków", "São Paulo", "Reykjavík"};
    const std::string text = column.identifier() == "name" ? "IMG_" + std::to_string(1000 + row) + ".jpg" : cities[row % 5];
    auto label = std::make_shared<TextLabel>(text);
    // Each label sits 4 points in from the cell's corner, 150 by 16, whatever the column's width.
    label->setFrame(Rect(4, 4, 150, 16));
    auto cell = std::make_shared<TableCellView>();
    cell->addSubview(label);
    return cell;
  }
};

// Only the pane stored in infoPane may collapse. The divider is held between height − 400 and
// height − 200, which is 80..280 for the 480-point split.
class InfoPaneLimits : public SplitViewDelegate {
 public:
  // While this is null no view can match, because a reference never has a null address. The
  // fixture sets it before handing the delegate to the split.
  View* infoPane = nullptr;
  bool canCollapseSubview(SplitView&, View& view) override { return &view == infoPane; }
  double constrainMinCoordinate(SplitView& split, double, int) override { return split.frame().height() - 400; }
  double constrainMaxCoordinate(SplitView& split, double, int) override { return split.frame().height() - 200; }
};

// A table with its header above an info pane, in a window 360 by 480.
struct SplitScreen {
  Window window{Size{360, 480}};
  Cities cities;
  InfoPaneLimits limits;
  std::shared_ptr<SplitView> split = std::make_shared<SplitView>(Rect(0, 0, 360, 480));
  std::shared_ptr<ScrollView> scroll = std::make_shared<ScrollView>();
  std::shared_ptr<TableView> table = std::make_shared<TableView>();
  std::shared_ptr<Fill> info = std::make_shared<Fill>();

  // Order matters here: the data source comes before the columns, and the header is built only
  // after both columns exist. The clip view goes in before the document view. infoPane is set
  // before the delegate is installed.
  SplitScreen() {
    table->setDataSource(&cities);
    table->setDelegate(&cities);
    table->setUsesAlternatingRowBackgroundColors(true);
    // Two columns of 180 points each fill the window's 360-point width exactly.
    for (const auto& [id, title] : {std::pair{"name", "Name"}, std::pair{"city", "City"}}) {
      auto column = std::make_shared<TableColumn>(id);
      column->setTitle(title);
      column->setWidth(180);
      table->addTableColumn(column);
    }
    table->setHeaderView(std::make_shared<TableHeaderView>(*table));
    scroll->setContentView(std::make_shared<FlippedClip>());
    scroll->setHasVerticalScroller(true);
    scroll->setDocumentView(table);
    auto caption = std::make_shared<TextLabel>("Info pane");
    caption->setFrame(Rect(12, 12, 200, 20));
    info->addSubview(caption);
    split->setDividerStyle(SplitViewDividerStyle::thin);
    split->addArrangedSubview(scroll);
    split->addArrangedSubview(info);
    limits.infoPane = info.get();
    split->setDelegate(&limits);
    window.contentView()->addSubview(split);
    // Layout runs first, so the table tiles against the scroll view's final size.
    window.layoutIfNeeded();
    table->tile();
  }
};

// Returns the same folder on every call, creating it if needed. mkpath succeeds when the folder
// already exists.
QString screenFolder() {
  const QString folder = QDir::temp().filePath("pellora-screens");
  QDir().mkpath(folder);
  return folder;
}
}  // namespace

TEST(SplitScreen, TableWithHeaderOverAnOpenAndACollapsedInfoPaneInLightAndDark) {
  for (const bool dark : {false, true}) {
    Appearance::setDark(dark);
    SplitScreen screen;
    // With a thin 1-point divider, putting the divider at 480 − 1 − 220 = 259 leaves 480 − 259 − 1
    // = 220 points for the info pane. That 220 lies inside the delegate's 80..280 range, and the
    // next line checks it.
    screen.split->setPositionOfDivider(480 - 1 - 220, 0);
    EXPECT_EQ(screen.info->frame().height(), 220);
    const QString suffix = dark ? "-dark.png" : "-light.png";
    const QString open = screenFolder() + "/split-open" + suffix;
    ASSERT_TRUE(writePng(screen.window, open.toStdString()));
    // The header's titles sit in the top 24 points, the divider line 220 points above the bottom.
    const QImage image = QImage(open).convertToFormat(QImage::Format_RGB32);
    // The image's y runs down. Row 259 is where the divider line shows, and row 250 lies inside
    // the info pane, so the two colours must differ.
    const QColor divider = image.pixelColor(300, 480 - 221);
    EXPECT_NE(divider, image.pixelColor(300, 480 - 230));
    EXPECT_NE(image.pixelColor(300, 23), image.pixelColor(300, 12));

    // 480 is past the delegate's 280 limit. The test expects the info pane to end up collapsed,
    // not merely squeezed.
    screen.split->setPositionOfDivider(480, 0);
    EXPECT_TRUE(screen.split->isSubviewCollapsed(*screen.info));
    ASSERT_TRUE(writePng(screen.window, (screenFolder() + "/split-collapsed" + suffix).toStdString()));
  }
  // Resets to light so later tests don't inherit the dark appearance.
  Appearance::setDark(false);
}

namespace {
// A search field in a window, with a list popover that must leave the typing to the field.
struct FieldScreen {
  Window window{Size{420, 360}};
  // The field's frame is y-up, covering 160..184. In the 360-point window that is 176..200 counted
  // down from the top.
  std::shared_ptr<TextField> field = std::make_shared<TextField>(Rect(60, 160, 300, 24));
  // This strip covers y-up 0..40, which is the window's bottom 40 points (320..360 counted down).
  std::shared_ptr<View> elsewhere = std::make_shared<View>(Rect(0, 0, 420, 40));
  Popover popover;
  int closes = 0;
  // Counts each close through a pointer to the fixture's counter. The pointer is wired in the
  // constructor because the struct itself holds none.
  struct Owner : PopoverDelegate {
    int* closes;
    void popoverDidClose(Popover&) override { ++*closes; }
  } owner;

  FieldScreen() {
    owner.closes = &closes;
    field->setPlaceholderString("Search");
    window.contentView()->addSubview(field);
    window.contentView()->addSubview(elsewhere);
    window.makeKeyAndOrderFront();
    // The window must be active before the field can take the keyboard focus that the tests check
    // for.
    EXPECT_TRUE(QTest::qWaitForWindowActive(WindowHost::of(window)));
    window.makeFirstResponder(field.get());
    auto list = std::make_shared<Fill>(true);
    for (int row = 0; row < 2; ++row) {
      auto label = std::make_shared<TextLabel>(row == 0 ? "Lyon, France" : "Lyon County, Kansas");
      // Splits the 88-point content into two 44-point bands and centres each 16-point label in its
      // band (14 + 16 + 14). Row 0 sits at y 58 and row 1 at y 14. In the unflipped Fill, row 0 is
      // the upper one.
      label->setFrame(Rect(10, 88 - 44 * (row + 1) + 14, 260, 16));
      list->addSubview(label);
    }
    popover.setContentView(list);
    popover.setContentSize(Size{300, 88});
    popover.setDelegate(&owner);
  }
  QWidget* fieldWidget() const { return ControlPeer::of(*field)->controlWidget(); }
  // The popover shows in a window of its own. This returns that window's host widget, which the
  // tests check is non-null after show.
  QWidget* popoverWidget() { return WindowHost::of(popover.hostWindow()); }
  QRect fieldOnScreen() const {
    QWidget* widget = fieldWidget();
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
  }
  // The window with the popover drawn where it shows.
  QImage picture() {
    // A grab of the window doesn't include the separate popover widget. So the popover's own grab
    // is painted at its global top-left, shifted by the window's global origin.
    QImage image = WindowHost::of(window)->grab().toImage();
    if (popover.isShown()) {
      QPainter painter(&image);
      const QPoint at = popoverWidget()->geometry().topLeft() - WindowHost::of(window)->mapToGlobal(QPoint(0, 0));
      painter.drawPixmap(at, popoverWidget()->grab());
    }
    return image;
  }
};
}  // namespace

TEST(PopoverScreen, ShowsAboveAndBelowTheFieldWithoutTakingItsFocusAndClosesOnAClickOutside) {
  for (const bool dark : {false, true}) {
    Appearance::setDark(dark);
    FieldScreen screen;
    screen.popover.setBehavior(PopoverBehavior::semitransient);
    screen.popover.setActivates(false);
    QTest::keyClicks(screen.fieldWidget(), "Ly");
    for (const auto edge : {RectEdge::maxY, RectEdge::minY}) {
      screen.popover.show(screen.field->bounds(), *screen.field, edge);
      ASSERT_NE(screen.popoverWidget(), nullptr);
      EXPECT_TRUE(screen.popoverWidget()->isVisible());
      const QRect shown = screen.popoverWidget()->geometry();
      const QRect field = screen.fieldOnScreen();
      EXPECT_EQ(shown.size(), QSize(300, 88));
      // QRect::bottom() is top + height − 1, so the + 1 gives the popover's edge, leaving a
      // 2-pixel gap. For a field whose top is 200, the popover's bottom() must be 197.
      if (edge == RectEdge::maxY) EXPECT_EQ(shown.bottom() + 1 + 2, field.top());
      else EXPECT_EQ(shown.top(), field.bottom() + 1 + 2);
      EXPECT_EQ(shown.center().x(), field.center().x());
      // The user keeps typing into the field.
      EXPECT_TRUE(screen.fieldWidget()->hasFocus());
      EXPECT_EQ(screen.window.firstResponder(), screen.field.get());
      const QString name = QString("/popover-%1-%2.png").arg(edge == RectEdge::maxY ? "above" : "below", dark ? "dark" : "light");
      ASSERT_TRUE(screen.picture().save(screenFolder() + name));
    }
    // Typing after the popover shows still reaches the field, which makes "Ly" into "Lyo".
    QTest::keyClicks(screen.fieldWidget(), "o");
    EXPECT_TRUE(screen.popover.isShown());
    EXPECT_EQ(screen.field->stringValue(), "Lyo");

    // A press on the field keeps it; a press elsewhere in the window closes it, once.
    QTest::mouseClick(screen.fieldWidget(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(screen.popover.isShown());
    // (200, 340) counted down lands in the elsewhere strip, away from both the field and the
    // popover.
    QTest::mouseClick(WindowHost::of(screen.window), Qt::LeftButton, {}, QPoint(200, 340));
    EXPECT_FALSE(screen.popover.isShown());
    EXPECT_FALSE(screen.popoverWidget()->isVisible());
    // Exactly one close: the click must not report the dismissal twice.
    EXPECT_EQ(screen.closes, 1);
  }
  Appearance::setDark(false);
}

TEST(PopoverScreen, ATransientPopoverClosesOnEscapeAndOnAClickOnTheFieldItPointsAt) {
  FieldScreen screen;
  screen.popover.setBehavior(PopoverBehavior::transient);
  screen.popover.show(screen.field->bounds(), *screen.field, RectEdge::maxY);
  // Escape goes to the popover's own widget. The transient popover closes, and then the click on
  // its field closes the second showing, giving two closes in all.
  QTest::keyClick(screen.popoverWidget(), Qt::Key_Escape);
  EXPECT_FALSE(screen.popover.isShown());
  screen.popover.show(screen.field->bounds(), *screen.field, RectEdge::maxY);
  QTest::mouseClick(screen.fieldWidget(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_FALSE(screen.popover.isShown());
  EXPECT_EQ(screen.closes, 2);
}

TEST(WindowFrame, PutsTheSavedFrameBackWhetherTheNameComesBeforeOrAfterShowing) {
  const std::string name = "frameOrderWindow";
  // Clears any frame left by an earlier run, so the first block starts with nothing saved.
  UserDefaults::standard().remove(WindowFrameAutosave::key(name));
  EXPECT_FALSE(Window::hasSavedFrame(name));
  {
    // First run: nothing saved, so the window is centred, then named; its frame is saved at once.
    Window window(Size{300, 200});
    window.makeKeyAndOrderFront();
    if (!Window::hasSavedFrame(name)) window.center();
    window.setFrameAutosaveName(name);
    QWidget* host = WindowHost::of(window);
    const QRect free = host->screen()->availableGeometry();
    // The centres may differ by one pixel, since halving an odd size rounds.
    EXPECT_LE(std::abs(host->frameGeometry().center().x() - free.center().x()), 1);
    EXPECT_LE(std::abs(host->frameGeometry().center().y() - free.center().y()), 1);
    EXPECT_TRUE(Window::hasSavedFrame(name));
    // Moves the host directly. The later blocks expect this geometry back, so a change after
    // naming must reach the saved frame.
    host->setGeometry(30, 60, 340, 220);
    window.orderOut();
  }
  {
    // Later runs in the same order: shown, not centred, named, and the saved frame comes back.
    Window window(Size{300, 200});
    window.makeKeyAndOrderFront();
    ASSERT_TRUE(Window::hasSavedFrame(name));
    window.setFrameAutosaveName(name);
    EXPECT_EQ(WindowHost::of(window)->geometry(), QRect(30, 60, 340, 220));
    // The restored 340 by 220 is also the content size, so the saved geometry is the content area,
    // with no title bar added.
    EXPECT_EQ(window.contentSize(), (Size{340, 220}));
  }
  {
    // Named before it shows, centring asked for too: the saved frame wins.
    Window window(Size{300, 200});
    window.setFrameAutosaveName(name);
    // Although centring is asked for after naming and before showing, the saved frame is what
    // appears.
    window.center();
    window.makeKeyAndOrderFront();
    EXPECT_EQ(WindowHost::of(window)->geometry(), QRect(30, 60, 340, 220));
  }
}

TEST(WindowFrame, AHiddenTitleLeavesTheTitleBarEmpty) {
  Window window(Size{300, 200});
  window.setTitle("Pellora");
  window.makeKeyAndOrderFront();
  EXPECT_EQ(WindowHost::of(window)->windowTitle(), "Pellora");
  window.setTitleVisible(false);
  window.setTitlebarAppearsTransparent(true);
  window.setFullSizeContentView(true);
  // Hiding the title empties only the host's title bar; the window keeps its title string, as the
  // next line shows.
  EXPECT_EQ(WindowHost::of(window)->windowTitle(), "");
  EXPECT_EQ(window.title(), "Pellora");
}
