// The place search on the map under Qt: typing fills a list of proposals above the field while the
// field keeps the keyboard; Down, Up, Return and Escape steer it; coordinates typed in each form
// move the map there with a small span; a late answer for text that is gone opens nothing. The
// pictures (the list open over the map, light and dark) are kept with PELLORA_KEEP_SNAPSHOTS=1.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../core/DebugTraces.h"
#include "../qt/PictureProbe.h"
#include "views/map/MapWallActions.h"
#include "views/map/MapWallControls.h"
#include "views/map/PlaceSearchController.h"
#include "views/map/PlaceSearchResultCell.h"
#include "platform/map/MapView.h"
#include "platform/qt/ControlPeer.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

namespace pellora {
namespace {
using platform::CoordinateRegion;

class NoActions : public MapWallActions {
 public:
  void switchToPointerMode() override {}
  void switchToRubberBandMode() override {}
  void switchToDropPinMode() override {}
  void switchToSelectPinMode() override {}
  void switchToDeletePinMode() override {}
  void zoomOut() override {}
  void zoomIn() override {}
};

const CoordinateRegion europe{{48, 8}, {25, 35}};
// A cap for a search that hangs, in milliseconds. The first search of a run reads the whole place
// database, which takes many seconds under the sanitizers on a loaded machine.
constexpr int searchCap = 120'000;

struct SearchScreen {
  explicit SearchScreen(platform::Size size = {900, 600})
      : window(size), map(std::make_shared<platform::MapView>(platform::Rect(platform::Point(), size))) {
    platform::MapView::setAnimationsEnabled(false);
    window.contentView()->addSubview(map);
    controls.placeOver(*map);
    map->setRegion(europe, false);
    window.makeKeyAndOrderFront();
    EXPECT_TRUE(QTest::qWaitForWindowActive(platform::WindowHost::of(window)));
    window.contentView()->layoutSubtreeIfNeeded();
    window.makeFirstResponder(controls.mapSearchField.get());
  }

  QWidget* field() const { return platform::ControlPeer::of(*controls.mapSearchField)->controlWidget(); }
  bool listShown() const { return search.searchResultsPopover() != nullptr && search.searchResultsPopover()->isShown(); }
  // Types the text and waits for the proposals of it.
  void type(const char* text) {
    QTest::keyClicks(field(), text);
    ASSERT_TRUE(QTest::qWaitFor([&] { return listShown() && !search.searchCompleter().isSearching(); }, searchCap)) << text;
  }
  // The field stays the window's first responder.
  bool typingInField() const { return window.firstResponder() == controls.mapSearchField.get(); }
  void key(Qt::Key key) { QTest::keyClick(field(), key); }
  int selectedRow() const { return search.searchResultsTableView()->selectedRow(); }
  void waitForMapAt(double latitude, double longitude) {
    EXPECT_TRUE(QTest::qWaitFor([&] {
      const auto asked = map->lastRequestedRegion();
      return asked && std::fabs(asked->center.latitude - latitude) < 1e-6 &&
             std::fabs(asked->center.longitude - longitude) < 1e-6;
    }, searchCap)) << latitude << ", " << longitude;
    EXPECT_EQ(map->lastRequestedRegion()->span, (platform::CoordinateSpan{0.01, 0.01}));
  }

  QWidget* list() const { return platform::WindowHost::of(search.searchResultsPopover()->hostWindow()); }
  // Deletes what was typed; the list closes.
  void clear() {
    while (!controls.mapSearchField->stringValue().empty()) key(Qt::Key_Backspace);
  }

  QImage picture() {
    window.contentView()->layoutSubtreeIfNeeded();
    QWidget* host = platform::WindowHost::of(window);
    QImage image = host->grab().toImage();
    if (listShown()) {
      QWidget* list = platform::WindowHost::of(search.searchResultsPopover()->hostWindow());
      QPainter painter(&image);
      painter.drawPixmap(list->geometry().topLeft() - host->mapToGlobal(QPoint(0, 0)), list->grab());
    }
    return image;
  }

  platform::Window window;
  std::shared_ptr<platform::MapView> map;
  std::shared_ptr<MapWallControls::ModeVariable> mode =
      std::make_shared<MapWallControls::ModeVariable>(MapOverlayMode::fileSelector);
  NoActions actions;
  MapWallControls controls{mode, actions};
  PlaceSearchController search{*controls.mapSearchField, *map};
};
}  // namespace

TEST(PlaceSearchScreen, ArrowsChooseReturnGoesToTheChoiceAndEscapeForgetsItWhileTheFieldKeepsTheKeyboard) {
  SearchScreen screen;
  screen.type("par");
  const auto& results = screen.search.searchResults();
  ASSERT_GE(results.size(), 3u);
  EXPECT_EQ(screen.selectedRow(), -1);
  EXPECT_TRUE(screen.typingInField());
  // The list sits above the field, as tall as its rows up to five.
  const QWidget* list = platform::WindowHost::of(screen.search.searchResultsPopover()->hostWindow());
  EXPECT_EQ(list->width(), 300);
  EXPECT_EQ(list->height(), static_cast<int>(std::min(44.0 * results.size(), 220.0)));
  EXPECT_LT(list->geometry().bottom(), screen.field()->mapToGlobal(QPoint(0, 0)).y());

  screen.key(Qt::Key_Down);
  EXPECT_EQ(screen.search.selectedSearchResultIndex(), 0);
  screen.key(Qt::Key_Down);
  EXPECT_EQ(screen.search.selectedSearchResultIndex(), 1);
  EXPECT_EQ(screen.selectedRow(), 1);
  screen.key(Qt::Key_Up);
  EXPECT_EQ(screen.search.selectedSearchResultIndex(), 0);
  for (std::size_t i = 0; i < results.size() + 2; ++i) screen.key(Qt::Key_Down);
  EXPECT_EQ(screen.search.selectedSearchResultIndex(), static_cast<int>(results.size()) - 1);  // stays on the last
  EXPECT_TRUE(screen.typingInField());

  // Escape closes the list and forgets the choice; the text and the keyboard stay.
  screen.key(Qt::Key_Escape);
  EXPECT_FALSE(screen.listShown());
  EXPECT_EQ(screen.search.selectedSearchResultIndex(), -1);
  EXPECT_EQ(screen.controls.mapSearchField->stringValue(), "par");
  EXPECT_TRUE(screen.typingInField());
  // With the list closed the arrows are the field's again.
  screen.key(Qt::Key_Down);
  EXPECT_EQ(screen.search.selectedSearchResultIndex(), -1);

  // Down, Return: the first proposal, through the local search.
  screen.type("is");
  screen.key(Qt::Key_Down);
  const auto chosen = screen.search.searchResults()[0];
  EXPECT_EQ(chosen.title, "Paris");
  screen.key(Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([&] { return screen.controls.mapSearchField->stringValue().empty(); }, searchCap));
  ASSERT_TRUE(screen.map->lastRequestedRegion());
  EXPECT_NEAR(screen.map->lastRequestedRegion()->center.latitude, 48.85, 0.05);
  EXPECT_NEAR(screen.map->lastRequestedRegion()->center.longitude, 2.35, 0.05);
  EXPECT_FALSE(screen.listShown());
  EXPECT_EQ(screen.search.selectedSearchResultIndex(), -1);
  EXPECT_TRUE(screen.typingInField());
}

// Each list is as tall as its proposals up to five rows, whatever the list before it held: one
// proposal, then many, then a few.
TEST(PlaceSearchScreen, EachListShowsItsProposalsUpToFiveRows) {
  SearchScreen screen;
  for (const char* text : {"ouagadougou", "san", "lyon"}) {
    SCOPED_TRACE(text);
    screen.clear();
    screen.type(text);
    const auto count = static_cast<double>(screen.search.searchResults().size());
    EXPECT_EQ(screen.list()->height(), static_cast<int>(44 * std::min(count, 5.0)));
    // A scroll bar only where proposals lie out of sight.
    bool scrollBar = false;
    for (const QScrollBar* bar : screen.list()->findChildren<QScrollBar*>()) scrollBar |= bar->isVisible();
    EXPECT_EQ(scrollBar, count > 5);
    EXPECT_LT(screen.list()->geometry().bottom(), screen.field()->mapToGlobal(QPoint(0, 0)).y());
    EXPECT_TRUE(screen.typingInField());
  }
}

// Above a field low in a short window, the list takes the rows that fit between the field and the
// window's top.
TEST(PlaceSearchScreen, TheListTakesTheRowsThatFitAboveTheField) {
  SearchScreen screen({900, 170});
  screen.type("san");
  ASSERT_GE(screen.search.searchResults().size(), 5u);
  const int fieldTop = screen.field()->mapTo(platform::WindowHost::of(screen.window), QPoint(0, 0)).y();
  const int rows = (fieldTop - 2) / 44;
  ASSERT_GE(rows, 1);
  ASSERT_LT(rows, 5);
  EXPECT_EQ(screen.list()->height(), 44 * rows);
  EXPECT_GE(screen.list()->geometry().top(), platform::WindowHost::of(screen.window)->mapToGlobal(QPoint(0, 0)).y());
}

TEST(PlaceSearchScreen, TheFieldKeepsQtsFocusWhileTheListShows) {
  SearchScreen screen;
  screen.type("par");
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), screen.field());
  // The user goes on typing where the keyboard is.
  QTest::keyClicks(QApplication::focusWidget(), "i");
  EXPECT_EQ(screen.controls.mapSearchField->stringValue(), "pari");
  ASSERT_TRUE(QTest::qWaitFor([&] { return screen.listShown() && !screen.search.searchCompleter().isSearching(); }, 10000));
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), screen.field());
}

// Ctrl+Space, the request for completions, is the search's own: the list is there already, so
// neither the text nor the list nor the choice changes.
TEST(PlaceSearchScreen, CtrlSpaceIsTakenBySearchAndChangesNothing) {
  SearchScreen screen;
  screen.type("lyo");
  screen.key(Qt::Key_Down);
  const auto before = screen.search.searchResults().size();
  QTest::keyClick(screen.field(), Qt::Key_Space, Qt::ControlModifier);
  QCoreApplication::processEvents();
  EXPECT_EQ(screen.controls.mapSearchField->stringValue(), "lyo");
  EXPECT_TRUE(screen.listShown());
  EXPECT_EQ(screen.search.searchResults().size(), before);
  EXPECT_EQ(screen.search.selectedSearchResultIndex(), 0);
}

// The placeholder is shown whole: a field made the same way but far wider shows the same picture
// where they overlap.
TEST(PlaceSearchScreen, ThePlaceholderFitsTheFieldAndTheZoomButtonsHugTheirSigns) {
  SearchScreen screen;
  MapWallControls wideControls{screen.mode, screen.actions};
  const auto& wide = wideControls.mapSearchField;
  screen.window.contentView()->addSubview(wide);
  platform::LayoutConstraint::activate({wide->leadingAnchor().constraintEqualTo(screen.window.contentView()->leadingAnchor(), 10),
                                        wide->topAnchor().constraintEqualTo(screen.window.contentView()->topAnchor(), 10),
                                        wide->widthAnchor().constraintEqualToConstant(600)});
  screen.window.makeFirstResponder(nullptr);
  screen.window.contentView()->layoutSubtreeIfNeeded();
  QWidget* field = screen.field();
  QWidget* reference = platform::ControlPeer::of(*wide)->controlWidget();
  ASSERT_EQ(reference->width(), 600);
  ASSERT_EQ(reference->height(), field->height());
  EXPECT_GE(field->width(), 220);
  const QRect inside(0, 0, field->width() - 4, field->height());
  EXPECT_EQ(field->grab().toImage().copy(inside), reference->grab().toImage().copy(inside))
      << "the placeholder is cut at " << field->width();

  // The toolbars' buttons have the textured bezel, and a zoom button is about square.
  for (const auto& view : screen.controls.mapZoomToolbarView->arrangedSubviews()) {
    const auto button = std::static_pointer_cast<platform::Button>(view);
    EXPECT_EQ(button->bezelStyle(), platform::BezelStyle::texturedRounded);
    EXPECT_LE(button->frame().width(), button->frame().height() + 6) << button->title();
  }
  for (const auto& button : screen.controls.modeButtons) {
    EXPECT_EQ(button->bezelStyle(), platform::BezelStyle::texturedRounded);
  }
}

// The placeholder reads on the field, light and dark: its letters stand at 4.5:1 at least against
// the field they are drawn on, as measured in the picture.
TEST(PlaceSearchScreen, ThePlaceholderReadsOnTheFieldLightAndDark) {
  SearchScreen screen;
  screen.window.makeFirstResponder(nullptr);
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    platform::Appearance::setDark(dark);
    QCoreApplication::processEvents();
    const QImage image = screen.field()->grab().toImage();
    if (std::getenv("PELLORA_KEEP_SNAPSHOTS") != nullptr) {
      image.save(QString::fromStdString((std::filesystem::temp_directory_path() /
                                         (std::string("pellora-search-placeholder-") + (dark ? "dark" : "light") + ".png"))
                                            .string()));
    }
    const testing::PictureProbe probe(image);
    // The text's middle: clear of the frame above and below, the magnifier before it and the
    // clear button after it.
    const QRect letters(image.width() / 4, 3, image.width() / 2, image.height() - 6);
    EXPECT_GT(probe.inkCount(letters), 40) << "no placeholder drawn";
    EXPECT_GE(probe.contrast(letters), 4.5);
  }
  platform::Appearance::setDark(false);
}

TEST(PlaceSearchScreen, CoordinatesTypedInEachFormMoveTheMapWithASmallSpanAndOutOfRangeOnesDoNot) {
  SearchScreen screen;
  struct Case {
    const char* text;
    double latitude, longitude;
  };
  const Case cases[] = {
      {"48.8584, 2.2945", 48.8584, 2.2945},
      {"  -33.8568, 151.2153 \n", -33.8568, 151.2153},
      {"40.6892 N, 74.0445 W", 40.6892, -74.0445},
      {"48\xC2\xB0" "51'30.24\"N, 2\xC2\xB0" "17'40.2\"E", 48.8584, 2.2945},
      {"35\xC2\xB0" "21.75'N, 138\xC2\xB0" "43.8'E", 35.3625, 138.73},
  };
  for (const Case& typed : cases) {
    SCOPED_TRACE(typed.text);
    screen.controls.mapSearchField->setStringValue(typed.text);
    screen.key(Qt::Key_Return);
    ASSERT_TRUE(screen.map->lastRequestedRegion());
    EXPECT_NEAR(screen.map->lastRequestedRegion()->center.latitude, typed.latitude, 1e-3);
    EXPECT_NEAR(screen.map->lastRequestedRegion()->center.longitude, typed.longitude, 1e-3);
    EXPECT_EQ(screen.map->lastRequestedRegion()->span, (platform::CoordinateSpan{0.01, 0.01}));
    EXPECT_EQ(screen.controls.mapSearchField->stringValue(), "");
    EXPECT_FALSE(screen.listShown());
  }

  // Beyond the poles or the antimeridian: not a place; with no proposal either, nothing moves.
  const auto before = screen.map->lastRequestedRegion();
  for (const char* outside : {"91, 10", "45, 181", "-95.5, -200"}) {
    screen.controls.mapSearchField->setStringValue(outside);
    screen.key(Qt::Key_Return);
    EXPECT_EQ(screen.map->lastRequestedRegion(), before) << outside;
    EXPECT_EQ(screen.controls.mapSearchField->stringValue(), outside);
  }
}

// The search's debug lines are developer traces on standard error; normal use writes none.
TEST(PlaceSearchScreen, TheSearchTracesItsStepsOnlyWhenDebugging) {
  SearchScreen screen;
  const auto search = [&] {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    screen.controls.mapSearchField->setStringValue("48.8584, 2.2945");
    screen.key(Qt::Key_Return);
    screen.controls.mapSearchField->setStringValue("91, 10");
    screen.key(Qt::Key_Return);
    const std::string traced = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    return traced;
  };
  EXPECT_EQ(search(), "");
  const DebugTracesOn traces;
  const std::string output = loggedMessages(search());
  for (const char* line :
       {"\n{Tovik} Valid coordinates detected in search: 48.8584", "\n{Tovik} Navigating to coordinates: 48.8584",
        "\n{Tovik} No search results and no valid coordinates\n"}) {
    EXPECT_NE(("\n" + output).find(line), std::string::npos) << line << " in " << output;
  }
}

TEST(PlaceSearchScreen, ALateAnswerForTextThatIsGoneOpensNothing) {
  SearchScreen screen;
  screen.type("ber");
  ASSERT_TRUE(screen.listShown());
  // Emptying the field closes the list at once and drops the proposals, also those on their way.
  QTest::keyClicks(screen.field(), "n");
  for (int i = 0; i < 4; ++i) screen.key(Qt::Key_Backspace);
  EXPECT_EQ(screen.controls.mapSearchField->stringValue(), "");
  EXPECT_FALSE(screen.listShown());
  EXPECT_TRUE(screen.search.searchResults().empty());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.search.searchCompleter().isSearching(); }, searchCap));
  QTest::qWait(0);
  EXPECT_FALSE(screen.listShown());

  // Coordinates typed over proposals on their way: the map goes there and the list stays shut.
  QTest::keyClicks(screen.field(), "46.2, 6.15");
  screen.key(Qt::Key_Return);
  screen.waitForMapAt(46.2, 6.15);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.search.searchCompleter().isSearching(); }, searchCap));
  EXPECT_FALSE(screen.listShown());
  EXPECT_EQ(screen.controls.mapSearchField->stringValue(), "");
}

// Return pressed before the proposals for the last letters came: the map goes to the proposal
// shown, and the proposals that come after it open no list.
TEST(PlaceSearchScreen, ProposalsOnTheirWayWhenAPlaceIsReachedOpenNothing) {
  SearchScreen screen;
  screen.type("par");
  QTest::keyClicks(screen.field(), "is");
  screen.key(Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return screen.controls.mapSearchField->stringValue().empty(); }, searchCap));
  ASSERT_TRUE(screen.map->lastRequestedRegion());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.search.searchCompleter().isSearching(); }, searchCap));
  EXPECT_FALSE(screen.listShown());
}

TEST(PlaceSearchScreen, TheListOpenOverTheMapLightAndDark) {
  for (const bool dark : {false, true}) {
    platform::Appearance::setDark(dark);
    SearchScreen screen;
    screen.type("san");
    ASSERT_GE(screen.search.searchResults().size(), 5u);
    screen.key(Qt::Key_Down);
    screen.key(Qt::Key_Down);
    const QImage image = screen.picture();
    ASSERT_EQ(image.size(), QSize(900, 600));
    // Every row's two lines fit inside the row.
    auto* row = dynamic_cast<PlaceSearchResultCell*>(screen.search.searchResultsTableView()->viewAtColumn(0, 1));
    if (row != nullptr) {
      EXPECT_LE(row->subtitleLabel().frame().maxY(), 44 - 2);
    }
    if (std::getenv("PELLORA_KEEP_SNAPSHOTS") != nullptr) {
      const auto path = std::filesystem::temp_directory_path() /
                        (std::string("pellora-place-search-") + (dark ? "dark" : "light") + ".png");
      image.save(QString::fromStdString(path.string()));
      std::printf("snapshot: %s\n", path.c_str());
    }
  }
  platform::Appearance::setDark(false);
}

}  // namespace pellora
