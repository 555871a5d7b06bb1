// The main window at 1400 x 900 in each of its tabs, light and dark, with five files listed and one
// selected: the table, map, info pane and waiting areas hold content, the overview's ground follows
// the appearance and the dark band lies behind the tab row. Pictures go to the temporary folder's
// pellora-screens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <functional>
#include <map>
#include <string>

#include "../qt/PictureProbe.h"
#include "MainWindowTesting.h"
#include "app/ParameterScrollView.h"
#include "toolkit/bricks/FragmentStackView.h"
#include "views/imagepreview/ImagePreviewView.h"
#include "views/map/MapDelegate.h"
#include "views/map/MapWallControls.h"
#include "platform/qt/ControlPeer.h"
#include "platform/qt/ScrollPeer.h"
#include "platform/ui/Control.h"
#include "platform/qt/ViewImage.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Application.h"
#include "platform/ui/DesktopAppearance.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextMeasurer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ClipView.h"
#include "platform/ui/TextLabel.h"
#include "toolkit/bricks/PopUpBricks.h"
#include "toolkit/bricks/SmartTextField.h"

namespace pellora {
namespace {
using platform::Color;
using platform::Rect;
using platform::View;

class MainWindowScreen : public testing::NodeTestBase {
 protected:
  void TearDown() override {
    platform::Appearance::setDark(false);
    testing::NodeTestBase::TearDown();
  }
};

QString screenPath(const std::string& name) {
  const QString folder = QDir::temp().filePath("pellora-screens");
  QDir().mkpath(folder);
  return folder + "/" + QString::fromStdString(name) + ".png";
}

// The window laid out and pictured, kept as NAME-light or NAME-dark.
testing::PictureProbe pictureOf(testing::MainWindowFixture& screen, const std::string& name, bool dark) {
  screen.layOut();
  const QImage image = platform::renderImage(screen.window()).convertToFormat(QImage::Format_RGB32);
  EXPECT_TRUE(image.save(screenPath(name + (dark ? "-dark" : "-light"))));
  return testing::PictureProbe(image, image.height());
}

// The view's area in the picture (whose rows run top down).
QRect areaOf(const View& view, const QImage& image) {
  const platform::Rect rect = view.convertRectToView(view.bounds(), nullptr);
  return QRect(static_cast<int>(rect.minX()), static_cast<int>(image.height() - rect.maxY()),
               static_cast<int>(rect.width()), static_cast<int>(rect.height()));
}

// The share of the area's pixels that differ from its commonest colour: 0 for a bare ground.
double contentShare(const QImage& image, const QRect& area) {
  std::map<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
  }
  int commonest = 0;
  for (const auto& [colour, count] : counts) commonest = std::max(commonest, count);
  const int all = area.width() * area.height();
  return all > 0 ? 1.0 - static_cast<double>(commonest) / all : 0;
}

bool near(QColor pixel, const Color& expected, int tolerance = 6) {
  const Color c = expected.resolved();
  const QColor e = QColor::fromRgbF(c.red, c.green, c.blue);
  return std::abs(pixel.red() - e.red()) <= tolerance && std::abs(pixel.green() - e.green()) <= tolerance &&
         std::abs(pixel.blue() - e.blue()) <= tolerance;
}
}  // namespace

TEST_F(MainWindowScreen, EachTabLightAndDarkShowsItsContent) {
  struct Tab {
    const char* name;
    std::int64_t segment;  // -1: waiting for data
  };
  const Tab tabs[] = {{"waiting", -1}, {"items", 0}, {"map", 1}, {"combined", 2}, {"horizontal", 3}};
  for (const bool dark : {false, true}) {
    platform::Appearance::setDark(dark);
    testing::MainWindowFixture screen;
    MainContentViewController& content = screen.content();
    const auto files = testing::cityFiles();
    screen.list(files);
    for (const auto& file : files) content.mapDelegate->addMarker(file);  // as the readers add them
    for (const Tab& tab : tabs) {
      const std::string name = std::string("main-window-") + tab.name + (dark ? "-dark" : "-light");
      SCOPED_TRACE(name);
      if (tab.segment < 0) {
        screen.model->waitingForData->setValue(true);
        screen.layOut();
      } else {
        screen.showSegment(tab.segment);
      }
      screen.model->selectedNodes->setValue({files[1]});
      content.selectRowsAccordingToCurrentSelectionVariables();
      screen.layOut();
      const QImage image = platform::renderImage(screen.window()).convertToFormat(QImage::Format_RGB32);
      ASSERT_EQ(image.size(), QSize(1400, 900));
      ASSERT_TRUE(image.save(screenPath(name)));

      // The overview's ground at the bottom right, the band behind the tab row, the column's artwork.
      EXPECT_TRUE(near(image.pixelColor(995, 897), dark ? Color::gray(0.1) : Color::white()));
      const auto band = Color::named("plrDarkBlue");
      ASSERT_TRUE(band.has_value());
      EXPECT_TRUE(near(image.pixelColor(12, 20), *band));
      // The column's artwork, not the overview's ground, with the logo at its top left.
      EXPECT_FALSE(near(image.pixelColor(1200, 450), dark ? Color::gray(0.1) : Color::white(), 30));
      EXPECT_GT(contentShare(image, QRect(1000, 0, 60, 40)), 0.1);
      EXPECT_GT(contentShare(image, areaOf(*content.statusLine, image)), 0.005);

      const auto shows = [&](const View& view, double share) {
        EXPECT_FALSE(view.isHiddenOrHasHiddenAncestor());
        EXPECT_GT(contentShare(image, areaOf(view, image)), share);
      };
      if (tab.segment < 0) shows(*content.waitPreviewWall, 0.0005);
      if (tab.segment == 0 || tab.segment == 2) {
        shows(*content.previewTableScrollView, 0.02);
        shows(*content.infoPaneView, 0.02);
      }
      if (tab.segment >= 1) shows(*content.mapView, 0.05);
      if (tab.segment == 3) shows(*content.minimalPreviewTableScrollView, 0.02);
    }
  }
}

// The status line of a quit that waits for its writes and of a start that waits for a quitting
// program: the whole text in sight, light and dark.
TEST_F(MainWindowScreen, TheStatusLineTellsOfAQuitsWritesAndOfAWaitForAQuittingProgram) {
  // Answers a quit later, as the program's delegate does with writes queued.
  struct DeferringDelegate : platform::ApplicationDelegate {
    platform::TerminateReply applicationShouldTerminate() override { return platform::TerminateReply::terminateLater; }
  } deferring;
  for (const bool dark : {false, true}) {
    platform::Appearance::setDark(dark);
    testing::MainWindowFixture screen;
    MainContentViewController& content = screen.content();
    screen.list(testing::cityFiles());
    platform::Application& application = platform::Application::shared();
    const struct {
      const char* name;
      std::function<void()> enter;
      std::string text;
    } phases[] = {
        {"quitting", [&] {
           application.setDelegate(&deferring);
           application.terminate();
         },
         "Quitting once the writes are done..."},
        {"waiting", [&] { application.waitForEarlierProgram(); },
         "Waiting for the Pellora that is quitting to finish its writes; the files are read then..."},
    };
    for (const auto& phase : phases) {
      SCOPED_TRACE(phase.name);
      application.reset();
      phase.enter();
      content.statusLine->setStringValue(content.composeStatusLine());
      EXPECT_EQ(content.statusLine->stringValue().rfind(phase.text, 0), 0u) << content.statusLine->stringValue();
      const testing::PictureProbe picture = pictureOf(screen, std::string("main-window-status-") + phase.name, dark);
      const double textWidth = platform::TextMeasurer::shared().advance(content.statusLine->stringValue(),
                                                                        content.statusLine->font());
      EXPECT_GE(content.statusLine->bounds().width(), textWidth) << "the text is cut";
      EXPECT_GT(contentShare(picture.image(), areaOf(*content.statusLine, picture.image())), 0.005);
    }
    application.reset();
  }
}

// A note with its reason before the engines' text and the counts: at the least window and at
// 1100 wide the line wraps, the bar growing upwards, and every line shows inside the overview,
// clear of the tabs above, light and dark.
TEST_F(MainWindowScreen, TheStatusLinesNoteAndCountsShowWholeAtEveryWidth) {
  for (const bool dark : {false, true}) {
    platform::Appearance::setDark(dark);
    for (const platform::Size size : {platform::Size{900, 600}, platform::Size{1100, 700}}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(size.width)) + (dark ? " dark" : " light"));
      testing::MainWindowFixture screen(size, {}, {}, true);
      MainContentViewController& content = screen.content();
      screen.list(testing::cityFiles());
      screen.gpsEditor->notWrittenNote->setValue(
          "The typed coordinates were not written: The coordinates cannot be read, or lie outside ±90° latitude and "
          "±180° longitude.");
      content.statusLine->setStringValue(content.composeStatusLine());
      ASSERT_NE(content.statusLine->stringValue().find("metadata items)"), std::string::npos);
      const testing::PictureProbe picture =
          pictureOf(screen, "main-window-status-note-" + std::to_string(static_cast<int>(size.width)), dark);
      const platform::TextLabel& line = *content.statusLine;
      const double lineHeight = platform::TextMeasurer::shared().metrics(line.font()).lineHeight();
      EXPECT_GT(line.intrinsicContentSize().height, 1.5 * lineHeight) << "the text needs more than one line here";
      EXPECT_GE(line.frame().height(), line.intrinsicContentSize().height) << "a line is cut";
      const Rect inOverview = line.convertRectToView(line.bounds(), content.overviewWall.get());
      const Rect overview = content.overviewWall->bounds();
      EXPECT_TRUE(inOverview.minX() >= overview.minX() && inOverview.maxX() <= overview.maxX() &&
                  inOverview.minY() >= overview.minY() && inOverview.maxY() <= overview.maxY())
          << inOverview.minX() << "," << inOverview.minY() << " " << inOverview.width() << "x" << inOverview.height();
      const Rect stack = content.overviewStackView->convertRectToView(content.overviewStackView->bounds(),
                                                                      content.overviewWall.get());
      const bool apart = content.overviewWall->isFlipped() ? inOverview.minY() >= stack.maxY()
                                                            : inOverview.maxY() <= stack.minY();
      EXPECT_TRUE(apart) << "the line runs into the tabs above";
      // The last line (the counts) and the first (the note) are drawn.
      const QRect area = areaOf(line, picture.image());
      const int rows = static_cast<int>(lineHeight);
      EXPECT_GT(contentShare(picture.image(), QRect(area.left(), area.top(), area.width(), rows)), 0.005);
      EXPECT_GT(contentShare(picture.image(), QRect(area.left(), area.bottom() - rows, area.width(), rows)), 0.005);
    }
  }
}

TEST_F(MainWindowScreen, SwitchingTheAppearanceRepaintsTheOverviewGround) {
  testing::MainWindowFixture screen;
  screen.showSegment(0);
  const auto ground = [&] {
    screen.layOut();
    return platform::renderImage(screen.window()).convertToFormat(QImage::Format_RGB32).pixelColor(995, 897);
  };
  EXPECT_TRUE(near(ground(), Color::white()));
  // As the desktop reports a theme change.
  platform::DesktopAppearance::shared().desktopChanged(true);
  EXPECT_TRUE(near(ground(), Color::gray(0.1)));
  platform::DesktopAppearance::shared().desktopChanged(false);
  EXPECT_TRUE(near(ground(), Color::white()));
}

// Tab's first stop is the item table, whose scroll view shows the focus ring, light and dark; in
// the combined tab Tab goes on to the map's search field, which shows it in its turn.
TEST_F(MainWindowScreen, TheTableAndTheFieldHoldingTheKeyboardShowTheirRingLightAndDark) {
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    platform::Appearance::setDark(dark);
    testing::MainWindowFixture screen;
    MainContentViewController& content = screen.content();
    const auto files = testing::cityFiles();
    screen.list(files);
    screen.showSegment(2);
    screen.model->selectedNodes->setValue({files[1]});
    content.selectRowsAccordingToCurrentSelectionVariables();
    const auto picture = [&](const std::string& name) { return pictureOf(screen, "main-window-focused-" + name, dark); };
    const auto ringOf = [&](const testing::PictureProbe& probe, const View& view) {
      return probe.ringCountWhere(probe.areaOf(view),
                                  testing::PictureProbe::isNear(QApplication::palette().color(QPalette::Highlight)));
    };
    const View& table = *content.previewTableScrollView;
    const int quiet = ringOf(picture("none"), table);

    screen.window().selectNextKeyView();
    ASSERT_EQ(screen.window().firstResponder(), content.previewTableScrollView->documentView());
    const testing::PictureProbe focused = picture("table");
    EXPECT_GT(ringOf(focused, table), quiet + static_cast<int>(table.frame().width()));

    const platform::View* field = nullptr;
    for (int stop = 0; stop < 60 && field == nullptr; ++stop) {
      screen.window().selectNextKeyView();
      field = dynamic_cast<const platform::SearchField*>(screen.window().firstResponder());
    }
    ASSERT_NE(field, nullptr);
    const testing::PictureProbe typing = picture("search-field");
    EXPECT_GT(ringOf(typing, *field), static_cast<int>(field->frame().width()));
    EXPECT_LT(ringOf(typing, table), quiet + 20);
  }
}

// The tab row holding the keyboard shows its ring on the navy band: the ring reads there (3:1 at
// least against the band), light and dark, all round the row.
TEST_F(MainWindowScreen, TheTabRowsRingReadsOnTheBandLightAndDark) {
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    platform::Appearance::setDark(dark);
    testing::MainWindowFixture screen;
    MainContentViewController& content = screen.content();
    screen.list(testing::cityFiles());
    screen.showSegment(0);
    const auto picture = [&](const std::string& name) { return pictureOf(screen, "main-window-tabs-" + name, dark); };
    const testing::PictureProbe quiet = picture("quiet");
    ASSERT_TRUE(screen.window().makeFirstResponder(content.tabControl.get()));
    const testing::PictureProbe focused = picture("focused");
    const QRect area = focused.areaOf(*content.tabControl);
    const QRgb band = focused.image().pixel(area.center().x(), area.top() - 3);
    ASSERT_TRUE(near(QColor(band), *Color::named("plrDarkBlue")));
    // Each place along the row's edge: the ring's pixels there (those the focus changed, up to five
    // in from the edge) hold one that reads on the band and one that reads on what it covers.
    int places = 0, onBand = 0, onRow = 0;
    const auto walk = [&](QPoint edge, QPoint inwards) {
      bool band3 = false, row3 = false;
      for (int depth = 0; depth < 5; ++depth) {
        const QPoint at = edge + inwards * depth;
        const QRgb was = quiet.image().pixel(at), is = focused.image().pixel(at);
        if (was == is) continue;
        band3 = band3 || testing::PictureProbe::contrastBetween(is, band) >= 3;
        row3 = row3 || testing::PictureProbe::contrastBetween(is, was) >= 3;
      }
      ++places, onBand += band3, onRow += row3;
    };
    for (int x = area.left() + 5; x <= area.right() - 5; ++x) {
      walk({x, area.top()}, {0, 1});
      walk({x, area.bottom()}, {0, -1});
    }
    for (int y = area.top() + 5; y <= area.bottom() - 5; ++y) {
      walk({area.left(), y}, {1, 0});
      walk({area.right(), y}, {-1, 0});
    }
    ASSERT_GT(places, 600);
    EXPECT_GE(onBand, places * 95 / 100);
    EXPECT_GE(onRow, places * 95 / 100);
  }
}

namespace {
// The view as a key stop is named: its identifier, else its accessibility label or tooltip, else
// its class.
std::string stopName(const View& view) {
  if (!view.identifier().empty()) return view.identifier();
  if (!view.accessibilityLabel().empty()) return "?" + view.accessibilityLabel();
  if (!view.toolTip().empty()) return "?" + view.toolTip();
  return "@" + std::string(view.className());
}

// The view shows whole inside every clip view around it.
bool inSight(const View& view) {
  for (const View* up = view.superview(); up != nullptr; up = up->superview()) {
    if (dynamic_cast<const platform::ClipView*>(up) == nullptr) continue;
    const platform::Rect rect = view.convertRectToView(view.bounds(), up);
    const platform::Rect visible = up->bounds();
    const bool fits = rect.height() <= visible.height() + 0.5;
    if (fits && (rect.minY() < visible.minY() - 0.5 || rect.maxY() > visible.maxY() + 0.5)) return false;
    if (!fits && (rect.maxY() <= visible.minY() || rect.minY() >= visible.maxY())) return false;
  }
  return true;
}

// The window's file list with one file selected in the item table and a picture in the preview.
void selectAFileWithAPreview(testing::MainWindowFixture& screen) {
  const auto files = testing::cityFiles();
  screen.list(files);
  screen.showSegment(0);
  screen.model->selectedNodes->setValue({files[1]});
  screen.content().selectRowsAccordingToCurrentSelectionVariables();
  screen.model->previewFilePaths->setValue({std::string(PELLORA_TEST_FIXTURES) + "/media/alpha.png"});
}
}  // namespace

// Tab from nothing walks the combined tab's stops in order, each brought into sight in the window
// at its smallest; Shift+Tab walks them back exactly; the map's search field lets the keyboard go
// on to the tabs and back to the zoom buttons.
TEST_F(MainWindowScreen, TabWalksTheWindowsStopsInOrderEachInSightAndShiftTabWalksThemBack) {
  testing::MainWindowFixture screen(platform::Size{900, 600}, {}, {}, true);
  MainContentViewController& content = screen.content();
  const auto files = testing::cityFiles();
  screen.list(files);
  screen.showSegment(2);
  screen.model->selectedNodes->setValue({files[1]});
  content.selectRowsAccordingToCurrentSelectionVariables();
  // The editors show the file's values (the copy buttons with its coordinate).
  ASSERT_TRUE(screen.main->runUntil([&] { return !screen.gpsEditor->latitudeField->stringValue().empty(); }, 20));
  screen.layOut();
  platform::Window& window = screen.window();
  const auto step = [&](bool forwards) {
    forwards ? window.selectNextKeyView() : window.selectPreviousKeyView();
    screen.layOut();
    const View* now = window.firstResponder();
    if (now == nullptr) return std::string("(none)");
    EXPECT_TRUE(inSight(*now)) << stopName(*now) << " takes the keyboard out of sight";
    return stopName(*now);
  };
  std::vector<std::string> forwards;
  for (int stop = 0; stop < 80; ++stop) {
    forwards.push_back(step(true));
    if (forwards.size() > 1 && forwards.back() == forwards.front()) break;
  }
  // The item table; the info pane's categories and list; the step row, the preview and the
  // editors (each IPTC editor's field before its arrow; Apply is off while nothing was typed);
  // the pinned panel with both coordinates; the map's tools and search field; the tab row, add
  // and clear; round to the table.
  const std::vector<std::string> expected{
      "@DragAndDropTableView", "@NSSegmentedControl", "@NSTableView", "button1", "popupButton", "button2",
      "imagePreview", "latitudeFieldInner", "longitudeFieldInner", "resetButton", "addFlagButton", "copyDMSButton",
      "copyDMMButton", "valueField", "dropdownButton", "resetButton", "valueField", "dropdownButton", "resetButton",
      "valueField", "dropdownButton", "resetButton", "valueField", "dropdownButton", "resetButton", "applyGPSButton",
      "pinnedLatitudeFieldInner", "pinnedLongitudeFieldInner", "sublocationField", "applySublocationButton",
      "cityField", "applyCityButton", "provinceField", "applyProvinceButton", "countryField", "applyCountryButton",
      "?Move map with cursor", "?Select all files within a rectanglar selection", "?Drop a new pin",
      "?Select an existing pin", "?Delete selected pin", "?Zoom out", "?Zoom in", "@NSSearchField",
      "@NSSegmentedControl", "@NSButton", "@NSButton", "@DragAndDropTableView"};
  EXPECT_EQ(forwards, expected);
  std::vector<std::string> backwards{forwards.back()};
  for (std::size_t stop = 1; stop < forwards.size(); ++stop) backwards.push_back(step(false));
  EXPECT_EQ(std::vector<std::string>(backwards.rbegin(), backwards.rend()), forwards);

  // Tab and Shift+Tab typed in the map's search field, empty or not, leave it.
  auto* search = dynamic_cast<platform::SearchField*>(content.mapWallControls->mapSearchField.get());
  ASSERT_NE(search, nullptr);
  const auto typeIn = [&](Qt::Key key, const std::string& text) {
    ASSERT_TRUE(window.makeFirstResponder(search));
    search->userEditedText(text);
    QWidget* edit = platform::ControlPeer::of(*search)->controlWidget();
    QKeyEvent press(QEvent::KeyPress, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QApplication::sendEvent(edit, &press);
    screen.layOut();
  };
  for (const std::string text : {"", "Lyon"}) {
    SCOPED_TRACE(text);
    typeIn(Qt::Key_Tab, text);
    ASSERT_NE(window.firstResponder(), nullptr);
    EXPECT_EQ(window.firstResponder(), static_cast<View*>(content.tabControl.get()));
    typeIn(Qt::Key_Backtab, text);
    ASSERT_NE(window.firstResponder(), nullptr);
    EXPECT_EQ(stopName(*window.firstResponder()), "?Zoom in");
  }
}

// With a file selected, at the first-start size, the parameter column shows its preview and every
// editor below it whole, light and dark: the preview gives way to the editors, down to its least.
TEST_F(MainWindowScreen, WithAFileSelectedTheParameterColumnShowsEveryEditorAndItsPreview) {
  struct Case {
    platform::Size size;
    bool everyEditorInView;
  };
  for (const Case one : {Case{{1100, 700}, true}, Case{{900, 600}, false}}) {
    for (const bool dark : {false, true}) {
      const std::string name = "parameter-column-" + std::to_string(static_cast<int>(one.size.width)) + "x" +
                               std::to_string(static_cast<int>(one.size.height));
      SCOPED_TRACE(name + (dark ? " dark" : " light"));
      platform::Appearance::setDark(dark);
      testing::MainWindowFixture screen(one.size, {}, {}, true);
      MainContentViewController& content = screen.content();
      selectAFileWithAPreview(screen);
      const QImage image = pictureOf(screen, name, dark).image();
      const View& clip = *content.parameterScrollView->contentView();
      Rect visible = clip.convertRectToView(clip.bounds(), nullptr);
      visible.size.width -= content.parameterScrollView->verticalScrollerWidth();
      const auto inSight = [&](const View& view) {
        const Rect rect = view.convertRectToView(view.bounds(), nullptr);
        return visible.intersection(rect) == rect;
      };
      const View& preview = *content.imagePreviewView;
      ASSERT_FALSE(preview.isHiddenOrHasHiddenAncestor());
      EXPECT_GE(preview.frame().height(), 60);
      EXPECT_LE(preview.frame().height(), 200);
      EXPECT_GT(contentShare(image, areaOf(preview, image)), 0.01);
      int editors = 0;
      for (const auto& fragment : content.parameterStackView->arrangedSubviews()) {
        if (fragment->isHiddenOrHasHiddenAncestor() || fragment.get() == preview.superview()) continue;
        ++editors;
        if (one.everyEditorInView) {
          EXPECT_TRUE(inSight(*fragment)) << "fragment " << editors;
        }
      }
      EXPECT_EQ(editors, 6);  // the item navigation, the coordinate and the four location editors
    }
  }
}


// At the least window, with a file selected, the column scrolls; its scroller, as the platform
// draws it, lies over no control of the column (the reset buttons at the fragments' right edge
// among them), light and dark; the window keeps its least width meanwhile.
TEST_F(MainWindowScreen, TheParameterColumnsScrollerCoversNoControlAtTheLeastWindow) {
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    platform::Appearance::setDark(dark);
    testing::MainWindowFixture screen({900, 600}, {}, {}, true);
    MainContentViewController& content = screen.content();
    selectAFileWithAPreview(screen);
    const testing::PictureProbe picture = pictureOf(screen, "parameter-column-scroller-900x600", dark);
    auto* peer = dynamic_cast<platform::ScrollPeer*>(platform::PeerWidget::of(*content.parameterScrollView));
    ASSERT_NE(peer, nullptr);
    const QScrollBar& scroller = *peer->verticalScroller();
    ASSERT_TRUE(scroller.isVisibleTo(peer)) << "the column scrolls at the least window";
    const QRect bar(scroller.mapTo(scroller.window(), QPoint(0, 0)), scroller.size());
    // The scroller shows in the picture where the platform puts it.
    EXPECT_GT(picture.inkCount(bar), 0);
    int controls = 0;
    std::function<void(const View&)> visit = [&](const View& view) {
      if (view.isHidden()) return;
      if (dynamic_cast<const platform::Control*>(&view) != nullptr) {
        const QWidget* widget = platform::PeerWidget::of(view);
        ASSERT_NE(widget, nullptr);
        const QRect area(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
        ++controls;
        EXPECT_FALSE(area.intersects(bar)) << view.className() << " " << view.identifier() << " at "
                                           << area.x() << "," << area.y() << " " << area.width() << "x"
                                           << area.height() << "; scroller at " << bar.x() << "," << bar.y()
                                           << " " << bar.width() << "x" << bar.height();
      }
      for (const auto& subview : view.subviews()) visit(*subview);
    };
    visit(*content.parameterStackView);
    EXPECT_GT(controls, 20);
    // The window keeps its least width; where nothing scrolls, the column is as wide as its fragments.
    EXPECT_EQ(screen.window().contentMinSize().width, 900);
    screen.resize({1100, 700});
    EXPECT_FALSE(scroller.isVisibleTo(peer));
    EXPECT_EQ(content.parameterWall->frame().width(), content.parameterStackView->arrangedSubviews()[0]->frame().width());
  }
}


// In the narrowest map (the Horizontal tab of the least window) the controls laid over the map stay
// inside it, side by side, and the data credit and the scale bar keep off them, light and dark;
// markers fitted from far north to far south keep their titles clear of the scale bar.
TEST_F(MainWindowScreen, TheControlsOverTheNarrowestMapStayInsideItAndClearOfItsCreditAndScale) {
  const auto placed = [](const char* name, const char* latitude, const char* latitudeRef) {
    return testing::storedNode({name,
                                {{"GPSLatitude#", latitude},
                                 {"GPSLatitudeRef", latitudeRef},
                                 {"GPSLongitude#", "10"},
                                 {"GPSLongitudeRef", "E"}},
                                DataAvailabilty::complete,
                                DataAvailabilty::none});
  };
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    platform::Appearance::setDark(dark);
    testing::MainWindowFixture screen({900, 600});
    MainContentViewController& content = screen.content();
    const std::vector<std::shared_ptr<Node>> files{placed("north.jpg", "64", "N"), placed("south.jpg", "34", "S")};
    screen.list(files);
    for (const auto& file : files) content.mapDelegate->addMarker(file);
    screen.showSegment(3);
    const testing::PictureProbe picture = pictureOf(screen, "map-controls-narrowest", dark);
    const platform::MapView& map = *content.mapView;
    const Rect mapArea = map.convertRectToView(map.bounds(), nullptr);
    const MapWallControls& controls = *content.mapWallControls;
    std::vector<Rect> covered;
    for (const View* control : {static_cast<const View*>(controls.mapModeToolbarView.get()),
                                static_cast<const View*>(controls.mapZoomToolbarView.get()),
                                static_cast<const View*>(controls.mapSearchField.get())}) {
      const Rect area = control->convertRectToView(control->bounds(), nullptr);
      EXPECT_EQ(mapArea.intersection(area), area) << control->className() << " " << area.minX() << "," << area.minY()
                                                  << " " << area.width() << "x" << area.height();
      covered.push_back(area);
    }
    EXPECT_TRUE(covered[1].intersection(covered[2]).isEmpty()) << "the zoom buttons beside the search field";
    for (const Rect& furniture : map.furnitureFrames()) {
      const Rect area = map.convertRectToView(furniture, nullptr);
      EXPECT_EQ(mapArea.intersection(area), area);
      for (const Rect& control : covered) EXPECT_TRUE(control.intersection(area).isEmpty());
      // Drawn where it lies: the credit's letters and the scale's bar show in the picture.
      EXPECT_GT(picture.inkCount(QRect(static_cast<int>(area.minX()), static_cast<int>(600 - area.maxY()),
                                       static_cast<int>(area.width()), static_cast<int>(area.height()))),
                20);
    }
    // A title hangs up to 16 points below its marker's tip.
    const Rect scale = map.furnitureFrames().back();
    for (const auto& marker : content.mapDelegate->markers()) {
      const platform::Point tip = map.convertCoordinateToPoint(marker.pointAnnotation->coordinate(), &map);
      EXPECT_GE(tip.y - 16, scale.maxY()) << marker.node->name << " at " << tip.y;
    }
  }
}

}  // namespace pellora
