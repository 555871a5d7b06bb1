// The main window's parameter column in the launched program under Qt: its fragments in order,
// the editors and the preview following the files selected in the item table, the pinned panel
// fixed while the column scrolls, and pictures of the window at 1400 x 900, light and dark, full
// and scrolled (kept with PELLORA_KEEP_SNAPSHOTS; their paths are printed).
#include <gtest/gtest.h>

#include "../qt/PictureProbe.h"
#include "LaunchedWindowTesting.h"
#include "app/MacOSVersion.h"
#include "app/ParameterScrollView.h"
#include "app/SidebarListeners.h"
#include "platform/map/MapView.h"
#include "views/editors/GPSCoordinateComponent.h"
#include "views/editors/IPTCLocationComponent.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Button.h"
#include "platform/ui/DesktopAppearance.h"
#include "toolkit/bricks/FragmentStackView.h"
#include "toolkit/bricks/ControlBricks.h"
#include "toolkit/bricks/FragmentWall.h"
#include "toolkit/bricks/SmartTextField.h"
#include "views/imagepreview/ImagePreviewView.h"

using namespace pellora;

namespace {
using namespace pellora::testing;

class SidebarScreenTest : public LaunchedWindowTest {
 protected:
  platform::View& fragment(std::size_t index) { return *content->parameterStackView->arrangedSubviews().at(index); }
};

TEST_F(SidebarScreenTest, TheColumnHoldsItsFragmentsInOrderAboveThePinnedPanel) {
  layout();
  const auto& stacked = content->parameterStackView->arrangedSubviews();
  ASSERT_EQ(stacked.size(), 7u);
  for (const char* identifier : {"container", "button1", "popupButton", "button2", "label", "divider"}) {
    EXPECT_NE(findIdentified(fragment(0), identifier), nullptr) << identifier;
  }
  ASSERT_NE(content->imagePreviewView, nullptr);
  EXPECT_TRUE(contains(fragment(1), content->imagePreviewView.get()));
  EXPECT_EQ(stacked[2], delegate->gpsCoordinateComponent->staticFragment);
  EXPECT_EQ(stacked[3], delegate->sublocationComponent->staticFragment);
  EXPECT_EQ(stacked[4], delegate->cityComponent->staticFragment);
  EXPECT_EQ(stacked[5], delegate->regionComponent->staticFragment);
  EXPECT_EQ(stacked[6], delegate->countryComponent->staticFragment);
  ASSERT_EQ(content->bottomParameterStackView->arrangedSubviews().size(), 1u);
  EXPECT_EQ(content->bottomParameterStackView->arrangedSubviews()[0], content->pinnedGpsLocationFragment);

  // The navigation starts at the top of the scroll view, also while the column is not full.
  EXPECT_EQ(inWindow(fragment(0)).maxY(), inWindow(*content->parameterScrollView).maxY());
  // Without a selection the preview takes no room: the GPS editor follows the navigation at once.
  EXPECT_TRUE(fragment(1).isHidden());
  EXPECT_NEAR(inWindow(fragment(0)).minY() - inWindow(fragment(2)).maxY(), 2, 0.5);
  // Every fragment spans the column; the pinned panel sits at its foot, the scroll view 10 above it.
  const platform::Rect column = inWindow(*content->parameterWall);
  for (std::size_t index : {0u, 2u, 3u, 4u, 5u, 6u}) {
    EXPECT_EQ(inWindow(fragment(index)).width(), 400) << index;
    EXPECT_EQ(inWindow(fragment(index)).minX(), column.minX()) << index;
  }
  const platform::Rect pinned = inWindow(*content->pinnedGpsLocationFragment);
  EXPECT_EQ(pinned.minY(), column.minY());
  EXPECT_EQ(pinned.width(), 400);
  EXPECT_GT(pinned.height(), 150);
  EXPECT_EQ(inWindow(*content->parameterScrollView).minY(), pinned.maxY() + 10);
  EXPECT_EQ(inWindow(*content->parameterScrollView).maxY(), column.maxY() - 39);
  EXPECT_EQ(content->parameterScrollView->scrollerControlSize(), platform::ControlSize::mini);
  EXPECT_TRUE(content->parameterScrollView->autohidesScrollers());
  EXPECT_FALSE(content->parameterScrollView->hasHorizontalScroller());
  // Nothing to scroll yet: no scroller.
  EXPECT_FALSE(content->parameterScrollView->showsVerticalScroller());
}

TEST_F(SidebarScreenTest, SelectingFilesInTheTableFillsTheEditorsAndThePreview) {
  selectFiles({"location_complete.jpg"});
  layout();
  EXPECT_EQ(model->stepperLabel->value(), model->stepperMode->value() == StepperMode::inactive
                                              ? std::string("location_complete.jpg")
                                              : std::string("1 selected"));
  EXPECT_EQ(model->previewFilePaths->value(), std::vector<std::string>{(folder / "location_complete.jpg").string()});
  EXPECT_FALSE(fragment(1).isHidden());
  EXPECT_EQ(inWindow(fragment(1)).height(), 200);
  EXPECT_NEAR(inWindow(fragment(0)).minY() - inWindow(fragment(1)).maxY(), 2, 0.5);
  // The editors show the file's values once they are read.
  const auto& gps = delegate->gpsCoordinateComponent;
  ASSERT_TRUE(eventually([&] { return gps->latitudeField->stringValue().find("33.8568") != std::string::npos; }));
  EXPECT_NE(gps->longitudeField->stringValue().find("151.2153"), std::string::npos);
  ASSERT_TRUE(eventually([&] { return delegate->cityComponent->currentValueInInterface->value() == "Sydney"; }));
  EXPECT_TRUE(eventually([&] { return delegate->sublocationComponent->currentValueInInterface->value() == "Circular Quay"; }));

  // Several files: all previewed; the city editor no longer shows one city.
  selectFiles({"location_complete.jpg", "location_divergent_city.jpg", "photo.jpg"});
  EXPECT_EQ(model->previewFilePaths->value().size(), 3u);
  EXPECT_TRUE(eventually([&] { return delegate->cityComponent->currentValueInInterface->value() != "Sydney"; }));
  EXPECT_EQ(content->imagePreviewView->superview(), &fragment(1));

  // The next-item button steps the selection on, as the menu's next item does.
  selectFiles({"location_complete.jpg"});
  auto* next = dynamic_cast<platform::Button*>(findIdentified(fragment(0), "button2"));
  ASSERT_NE(next, nullptr);
  const auto before = model->selectedNodes->value();
  next->performClick();
  EXPECT_NE(model->selectedNodes->value(), before);
  EXPECT_EQ(model->selectedNodes->value().size(), 1u);
  // The previous-item button steps back to where the selection was.
  auto* previous = dynamic_cast<platform::Button*>(findIdentified(fragment(0), "button1"));
  ASSERT_NE(previous, nullptr);
  previous->performClick();
  if (model->stepperMode->value() == StepperMode::inactive) {
    EXPECT_EQ(model->selectedNodes->value(), before);
  }
  previous->performClick();
  EXPECT_NE(model->selectedNodes->value(), before) << "a second step goes on backwards";
}

TEST_F(SidebarScreenTest, ThePinnedPanelStaysWhileTheFragmentsAboveItScroll) {
  selectFiles({"location_complete.jpg", "location_divergent_city.jpg", "photo.jpg"});
  // A short window, so that the column has more than it shows.
  resize(620);
  layout();
  platform::ClipView& clip = *content->parameterScrollView->contentView();
  ASSERT_GT(clip.documentView()->frame().height(), clip.bounds().height());
  EXPECT_TRUE(content->parameterScrollView->showsVerticalScroller());
  const platform::Rect pinned = inWindow(*content->pinnedGpsLocationFragment);
  const platform::Rect navigation = inWindow(fragment(0));
  const platform::Rect country = inWindow(fragment(6));

  // Scrolled to the end: the last editor comes into view, the panel has not moved.
  const platform::Point start = clip.bounds().origin;
  const platform::Point low = clip.constrainScrollPoint({0, -1e6});
  clip.scrollToPoint(low.y != start.y ? low : clip.constrainScrollPoint({0, 1e6}));
  layout();
  const double moved = inWindow(fragment(0)).minY() - navigation.minY();
  EXPECT_GT(std::abs(moved), 20);
  EXPECT_EQ(inWindow(fragment(6)).minY() - country.minY(), moved);
  EXPECT_EQ(inWindow(*content->pinnedGpsLocationFragment), pinned);
  // The last editor ends inside the scroll view, above the panel.
  EXPECT_GE(inWindow(fragment(6)).minY(), inWindow(*content->parameterScrollView).minY() - 0.5);
}

TEST_F(SidebarScreenTest, PicturesOfTheWindowWithASelection) {
  // Two files at one position in different cities.
  selectFiles({"location_complete.jpg", "location_divergent_city.jpg"});
  const auto& gps = delegate->gpsCoordinateComponent;
  ASSERT_TRUE(eventually([&] { return !gps->latitudeField->stringValue().empty(); }));
  // The desktop switches as a user's would; the pictures are taken once the window's panels were told.
  platform::UserDefaults::standard().remove(platform::DesktopAppearance::settingKey);
  const auto owner = std::make_shared<int>(0);
  bool toldDark = false;
  delegate->macOSVersion->addDarkModeListener(owner, [&toldDark](bool dark) { toldDark = dark; });
  for (const bool dark : {false, true}) {
    platform::DesktopAppearance::shared().desktopChanged(dark);
    ASSERT_TRUE(eventually([&] { return toldDark == dark; }));
    const std::string look = dark ? "dark" : "light";
    resize(900);
    // The typed coordinates stay readable on their boxes, which follow the appearance.
    ASSERT_TRUE(gps->latitudeField->textColor().has_value());
    const double ink = gps->latitudeField->textColor()->resolved().red;
    EXPECT_TRUE(dark ? ink > 0.7 : ink < 0.3) << ink;
    // The info pane's ground follows the appearance.
    layout();
    const fs::path path = fs::temp_directory_path() / ("pellora-window-probe-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(platform::writePng(delegate->mainWindow->window(), path));
    const PictureProbe probe(QString::fromStdString(path.string()), QImage(QString::fromStdString(path.string())).height());
    fs::remove(path);
    ASSERT_FALSE(probe.isNull());
    const int ground = QColor(probe.background(probe.areaOf(*content->infoPaneView))).lightness();
    if (dark) {
      EXPECT_LT(ground, 100) << look;
    } else {
      EXPECT_GT(ground, 200) << look;
    }
    keep("full-" + look);
    resize(620);
    layout();
    platform::ClipView& clip = *content->parameterScrollView->contentView();
    const platform::Point start = clip.bounds().origin;
    const platform::Point low = clip.constrainScrollPoint({0, -1e6});
    clip.scrollToPoint(low.y != start.y ? low : clip.constrainScrollPoint({0, 1e6}));
    keep("scrolled-" + look);
    clip.scrollToPoint(start);
  }
  platform::DesktopAppearance::shared().desktopChanged(false);
}

// The column keeps its gold in either appearance; every text straight on it, and on the pinned
// panel's own ground, reads at 4.5:1 or better in both: labels, coordinate lines, the stepper
// label and the symbols of the borderless buttons.
TEST_F(SidebarScreenTest, TextsOnTheColumnsGroundsReadInBothAppearances) {
  selectFiles({"location_complete.jpg"});
  const auto& gps = delegate->gpsCoordinateComponent;
  ASSERT_TRUE(eventually([&] { return !gps->coordinateDMS->value().empty() && !gps->copyDMSButton->isHidden(); }));
  // The map shows the new pin at once, so the pictures show it too.
  const bool animated = platform::MapView::animationsEnabled();
  platform::MapView::setAnimationsEnabled(false);
  model->previewMode->setValue(1);
  content->sidebarListeners->addPinUsingCurrentFlagWorkflow({-33.8568, 151.2153}, false);
  ASSERT_TRUE(eventually([&] {
    return model->pins->value().size() == 1 && !model->pinnedCoordinateDMM->value().empty() &&
           !model->pinnedLocationCountry->value().empty();
  }));

  platform::View& column = *content->parameterWall;
  platform::View& panel = *content->pinnedGpsLocationFragment;
  std::vector<std::pair<std::string, platform::View*>> texts = {
      {"stepper label", findIdentified(fragment(0), "label")},
      {"GPS label", findIdentified(column, "gpsLocationLabel")},
      {"DMS line", findIdentified(column, "coordinateDMSLabel")},
      {"DMM line", findIdentified(column, "coordinateDMMLabel")},
      {"copy DMS", findIdentified(column, "copyDMSButton")},
      {"pin label", findIdentified(panel, "pinLabel")},
      {"pinned GPS label", findIdentified(panel, "pinnedGPSLocationLabel")},
      {"pinned DMS line", findIdentified(panel, "pinnedCoordinateDMSLabel")},
      {"pinned DMM line", findIdentified(panel, "pinnedCoordinateDMMLabel")},
      {"pinned copy DMM", findIdentified(panel, "copyPinnedDMMButton")},
  };
  for (std::size_t index = 3; index <= 6; ++index) {
    texts.emplace_back("IPTC label " + std::to_string(index), findIdentified(fragment(index), "fieldLabel"));
    texts.emplace_back("IPTC reset " + std::to_string(index), findIdentified(fragment(index), "resetButton"));
  }
  // The white sign and hemisphere letters on the coordinate boxes' teal caps.
  for (const char* label : {"sublocationLabel", "cityLabel", "provinceLabel", "countryLabel",
                            "pinnedLongitudeSign", "pinnedLatitudeRef", "pinnedLongitudeRef"}) {
    texts.emplace_back(label, findIdentified(panel, label));
  }

  // The desktop switches; the window's own panels repaint when the appearance service tells them,
  // half a second on.
  platform::UserDefaults::standard().remove(platform::DesktopAppearance::settingKey);
  const auto owner = std::make_shared<int>(0);
  bool toldDark = false;
  delegate->macOSVersion->addDarkModeListener(owner, [&toldDark](bool dark) { toldDark = dark; });
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    platform::DesktopAppearance::shared().desktopChanged(dark);
    ASSERT_TRUE(eventually([&] { return toldDark == dark; }));
    layout();
    const fs::path path =
        fs::temp_directory_path() / ("pellora-window-column-texts-" + std::string(dark ? "dark" : "light") + "-" +
                                     std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(platform::writePng(delegate->mainWindow->window(), path));
    const PictureProbe probe(QString::fromStdString(path.string()), QImage(QString::fromStdString(path.string())).height());
    ASSERT_FALSE(probe.isNull());
    // The gold itself does not follow the appearance.
    const QRect ground = probe.areaOf(column).adjusted(2, 50, -2, 0);
    EXPECT_EQ(QColor(probe.background(ground)).name(), QColor(233, 196, 106).name()) << "the column's gold";
    for (const auto& [name, view] : texts) {
      ASSERT_NE(view, nullptr) << name;
      ASSERT_FALSE(view->isHiddenOrHasHiddenAncestor()) << name;
      const QRect area = probe.areaOf(*view);
      EXPECT_GT(probe.inkCount(area), 10) << name << ": nothing drawn";
      EXPECT_GE(probe.contrast(area), 4.5) << name;
    }
    if (std::getenv("PELLORA_KEEP_SNAPSHOTS") != nullptr) {
      std::printf("snapshot: %s\n", path.c_str());
    } else {
      fs::remove(path);
    }
  }
  platform::DesktopAppearance::shared().desktopChanged(false);
  platform::MapView::setAnimationsEnabled(animated);
}

}  // namespace
