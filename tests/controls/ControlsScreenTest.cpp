// The toolkit's controls as a user sees them, painted offscreen in light and dark: buttons in their
// sizes and forms, the choice controls in their states, labels and text fields. Pixel probes check
// that each control paints something and that a label's right-aligned text sits at the right.
// Set PELLORA_KEEP_SNAPSHOTS to keep the pictures.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/qt/ControlPeer.h"
#include "platform/qt/Snapshot.h"
#include "platform/ui/SymbolImages.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Window.h"
#include "toolkit/bricks/ComboBoxBrick.h"
#include "toolkit/bricks/ControlBricks.h"
#include "toolkit/bricks/FakeComboBoxButton.h"
#include "toolkit/bricks/LabelDirectives.h"
#include "toolkit/bricks/PopUpBricks.h"
#include "toolkit/bricks/SmartTextField.h"
#include "toolkit/bricks/StandardLabel.h"

using namespace pellora;
using namespace pellora::platform;

namespace {
// Builds a PNG path in the system temp directory from the name and the process id, so runs in
// parallel processes do not overwrite each other's pictures; "controls-dark" in process 4242 gives
// pellora-controls-dark-4242.png.
std::filesystem::path picture(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("pellora-" + name + "-" + std::to_string(::getpid()) + ".png");
}

// Any value of PELLORA_KEEP_SNAPSHOTS, even an empty one, keeps the file; when it is unset the
// file is removed, and a file that was never written makes remove return false rather than throw.
void keepOrRemove(const std::filesystem::path& path) {
  if (std::getenv("PELLORA_KEEP_SNAPSHOTS") == nullptr) std::filesystem::remove(path);
}

// Places the view at its intrinsic size where it has one, else at the given width and height.
template <class V>
std::shared_ptr<V> place(Window& window, std::shared_ptr<V> view, double x, double y, double width, double height = 0) {
  view->setTranslatesAutoresizingMaskIntoConstraints(true);
  // Each dimension is chosen on its own: a positive intrinsic width or height wins, and anything
  // else falls back to the argument. The slider placed with width 200 gets 200 points only if it
  // reports no positive intrinsic width. Height defaults to 0, so a view with no intrinsic height
  // and no height argument gets none.
  const Size wanted = view->intrinsicContentSize();
  view->setFrame(Rect(x, y, wanted.width > 0 ? wanted.width : width, wanted.height > 0 ? wanted.height : height));
  // The view is added only after its frame is set. The same typed pointer comes back, so a caller
  // can keep it, as the test does with the right-aligned label.
  window.contentView()->addSubview(view);
  return view;
}

// Gives a button-like brick of type B a title and a state; B only needs a default constructor,
// setTitle and setState.
template <class B>
std::shared_ptr<B> button(const std::string& title, ControlStateValue state) {
  auto brick = std::make_shared<B>();
  brick->setTitle(title);
  brick->setState(state);
  return brick;
}

// Pixels that differ from the window's background within the rectangle (in view points, y up).
int inked(const QImage& image, const Rect& rect, double windowHeight) {
  // The bottom-right pixel stands for the background. Both windows leave that corner empty: the
  // lowest control sits at y 130, far above y 0.
  const QColor background = image.pixelColor(image.width() - 1, image.height() - 1);
  // Points become pixels through the picture width over 520, the width of both windows that use
  // this function; a 1040-pixel picture gives a scale of 2.
  const double scale = image.width() / 520.0;
  int count = 0;
  for (int x = int(rect.minX() * scale); x < int(rect.maxX() * scale); ++x) {
    // View y grows upward and picture rows grow downward, so the first row is windowHeight minus
    // maxY. A frame from y 380 to 400 in a 420-point window at scale 1 covers rows 20 to 39.
    for (int y = int((windowHeight - rect.maxY()) * scale); y < int((windowHeight - rect.minY()) * scale); ++y) {
      const QColor pixel = image.pixelColor(x, y);
      // A pixel counts as ink when its red, green and blue distances from the background add up to
      // more than 60, out of a possible 765.
      if (std::abs(pixel.red() - background.red()) + std::abs(pixel.green() - background.green()) +
              std::abs(pixel.blue() - background.blue()) > 60) {
        ++count;
      }
    }
  }
  return count;
}

// A pop-up window (a list or a menu) as the user sees it, written beside the window's picture.
bool writeWidgetPng(QWidget& widget, const std::filesystem::path& path) {
  // grab() paints the widget into a pixmap. The result is false both for an empty grab and for a
  // failed save, and callers assert on it.
  const QImage image = widget.grab().toImage();
  return !image.isNull() && image.save(QString::fromStdString(path.string()));
}

// Pixels of the image that differ clearly from its corner.
int inkedPixels(const QImage& image) {
  // Scans the whole image without scaling, since the image holds only the pop-up. The background
  // sample is taken one pixel further in from the corner than in inked.
  const QColor background = image.pixelColor(image.width() - 2, image.height() - 2);
  int count = 0;
  for (int x = 0; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) {
      const QColor pixel = image.pixelColor(x, y);
      if (std::abs(pixel.red() - background.red()) + std::abs(pixel.green() - background.green()) +
              std::abs(pixel.blue() - background.blue()) > 60) {
        ++count;
      }
    }
  }
  return count;
}

// Five items with the third, "City", selected. These are the titles and order of LevelConfigurator
// in the pop-up choice tests.
std::shared_ptr<PopUpButtonBrick> stepperPopUp() {
  auto popUp = std::make_shared<PopUpButtonBrick>();
  for (const char* title : {"Item", "Sub-Location", "City", "Province", "Country"}) popUp->addItem(title);
  popUp->selectItemAtIndex(2);
  return popUp;
}

// Gives each of the three segments a symbol sized to the control's system font size. The third
// label is empty, so that segment shows only its symbol; segment 1 starts selected.
std::shared_ptr<SegmentedControlBrick> segmentsWithSymbols(ControlSize size) {
  auto segmented = std::make_shared<SegmentedControlBrick>();
  segmented->setControlSize(size);
  segmented->setFont(Font::systemFont(size));
  segmented->setSegmentCount(3);
  SymbolConfiguration symbols;
  symbols.pointSize = Font::systemFontSize(size);
  const char* names[] = {"square.grid.2x2", "mappin", "trash"};
  const char* labels[] = {"Items", "Map", ""};
  for (int i = 0; i < 3; ++i) {
    segmented->setImage(systemSymbolImage(names[i], names[i], symbols), i);
    segmented->setLabel(labels[i], i);
  }
  segmented->setSelectedSegment(1);
  return segmented;
}
}  // namespace

// Each pass writes the window to a PNG, reads it back and requires more than 4 ink pixels inside
// every probed frame, first in light and then in dark.
TEST(ControlsScreen, EveryControlInLightAndDark) {
  const double height = 420;
  for (const bool dark : {false, true}) {
    Appearance::setDark(dark);
    Window window(Size{520, height});
    // Holds the views whose whole frame must show ink. The right-aligned label is left out because
    // it is checked by halves below.
    std::vector<std::shared_ptr<View>> probed;
    // Buttons: regular, small, mini, image-less help, and the default button.
    probed.push_back(place(window, std::make_shared<PushButtonBrick>(std::string("Apply"), [] {}), 12, 380, 0));
    auto small = std::make_shared<PushButtonBrick>(std::string("Reset to Pinned"), [] {});
    small->small();
    probed.push_back(place(window, small, 110, 382, 0));
    auto mini = std::make_shared<PushButtonBrick>(std::string("Copy"), [] {});
    mini->mini();
    probed.push_back(place(window, mini, 260, 384, 0));
    // The title is empty, so any ink in this frame comes from the help bezel alone.
    auto help = std::make_shared<PushButtonBrick>(std::string(""), [] {});
    help->setBezelStyle(BezelStyle::helpButton);
    probed.push_back(place(window, help, 345, 380, 0));
    // Choice controls in their states.
    probed.push_back(place(window, button<CheckBoxBrick>("Ticked", ControlStateValue::on), 12, 340, 0));
    probed.push_back(place(window, button<CheckBoxBrick>("Not ticked", ControlStateValue::off), 110, 340, 0));
    probed.push_back(
        place(window, button<ButtonStateValueCheckBoxBrick>("Some files", ControlStateValue::mixed), 230, 340, 0));
    auto disabled = button<CheckBoxBrick>("Disabled", ControlStateValue::on);
    disabled->setEnabled(false);
    probed.push_back(place(window, disabled, 360, 340, 0));
    probed.push_back(place(window, button<RadioButtonBrick>("Decimal", ControlStateValue::on), 12, 310, 0));
    probed.push_back(place(window, button<RadioButtonBrick>("Degrees", ControlStateValue::off), 110, 310, 0));
    auto toggle = std::make_shared<SwitchBrick>();
    toggle->setState(ControlStateValue::on);
    probed.push_back(place(window, toggle, 230, 306, 0));
    auto slider = std::make_shared<SliderBrick>();
    slider->setDoubleValue(0.4);
    probed.push_back(place(window, slider, 12, 270, 200));
    auto well = std::make_shared<ColorWellBrick>();
    well->setColor(Color::systemBlueColor());
    probed.push_back(place(window, well, 230, 268, 44, 24));
    auto picker = std::make_shared<DatePickerBrick>();
    // A fixed instant instead of the current time, so the picker shows the same date on every run.
    picker->setDateValue(Date::fromUnixSeconds(1704164645));
    probed.push_back(place(window, picker, 290, 268, 0));
    // Labels.
    auto status = std::make_shared<SingleLineLabel>("3 files written, 1 file could not be written because it is locked");
    probed.push_back(place(window, status, 12, 230, 240));
    auto right = std::make_shared<SingleLineLabel>("Right");
    right->textAlignment = TextAlignment::right;
    right->small();
    // Kept in its own variable rather than in probed: only the right half of this frame may hold
    // ink.
    auto rightPlaced = place(window, right, 270, 230, 200);
    auto title = standardLabel("Latitude");
    probed.push_back(place(window, title, 12, 200, 0));
    auto explanation = standardLabel("The pinned location's values are copied into the selected files when you press Apply.");
    // Leaving single-line mode lets the sentence wrap inside the 240 by 50 frame it is placed in.
    explanation->setUsesSingleLineMode(false);
    probed.push_back(place(window, explanation, 12, 140, 240, 50));
    // Text fields: plain border, bezel, the small read-only value with a rounded layer border, a stroked border.
    auto plain = std::make_shared<SmartTextField>();
    plain->regular();
    plain->setStringValue("48.8566");
    probed.push_back(place(window, plain, 270, 190, 110));
    auto bezeled = std::make_shared<SmartTextField>();
    bezeled->regular();
    bezeled->setBezeled(true);
    bezeled->setStringValue("Paris");
    probed.push_back(place(window, bezeled, 390, 190, 110));
    auto pinned = std::make_shared<SmartTextField>();
    pinned->small();
    pinned->setEditable(false);
    pinned->setLayerBorderColor(Color::secondaryLabelColor());
    pinned->setLayerCornerRadius(5);
    pinned->setStringValue("Île-de-France");
    probed.push_back(place(window, pinned, 270, 150, 110));
    auto stroked = std::make_shared<SmartTextField>();
    stroked->regular();
    stroked->borderColor = Color::systemRedColor();
    stroked->borderWidth = 2;
    stroked->setStringValue("not a number");
    probed.push_back(place(window, stroked, 390, 150, 110));

    const auto path = picture(std::string("controls-") + (dark ? "dark" : "light"));
    ASSERT_TRUE(writePng(window, path));
    const QImage image(QString::fromStdString(path.string()));
    ASSERT_FALSE(image.isNull());
    for (const auto& view : probed) {
      // The class name in the failure message tells which control drew nothing.
      EXPECT_GT(inked(image, view->frame(), height), 4) << view->className() << " paints nothing";
      EXPECT_GT(view->frame().width(), 0);
    }
    // Splits the label's frame at midX into two halves. At 200 points wide from x 270, the halves
    // are 270 to 370 and 370 to 470.
    const Rect rightFrame = rightPlaced->frame();
    const Rect leftHalf(rightFrame.minX(), rightFrame.minY(), rightFrame.width() / 2, rightFrame.height());
    const Rect rightHalf(rightFrame.midX(), rightFrame.minY(), rightFrame.width() / 2, rightFrame.height());
    // Exactly zero ink is required on the left, so any glyph drawn from the left edge fails the
    // test.
    EXPECT_EQ(inked(image, leftHalf, height), 0);
    EXPECT_GT(inked(image, rightHalf, height), 4) << "right-aligned text sits at the right";
    // Reached only when every ASSERT above held. A failed ASSERT returns from the test and leaves
    // the picture in the temp directory.
    keepOrRemove(path);
  }
  // Resets the shared appearance so later tests in the same process do not start in dark.
  Appearance::setDark(false);
}

TEST(ControlsScreen, ChoicesAndProposalListsInLightAndDark) {
  const double height = 260;
  for (const bool dark : {false, true}) {
    Appearance::setDark(dark);
    Window window(Size{520, height});
    window.makeKeyAndOrderFront();
    std::vector<std::shared_ptr<View>> probed;
    probed.push_back(place(window, stepperPopUp(), 12, 220, 0));
    auto smallPopUp = stepperPopUp();
    smallPopUp->small();
    probed.push_back(place(window, smallPopUp, 170, 222, 0));
    auto miniPopUp = stepperPopUp();
    miniPopUp->mini();
    probed.push_back(place(window, miniPopUp, 310, 224, 0));
    auto pullDown = std::make_shared<PullDownButtonBrick>();
    for (const char* title : {"Copy", "Coordinates", "Location"}) pullDown->addItem(title);
    probed.push_back(place(window, pullDown, 12, 180, 0));
    probed.push_back(place(window, segmentsWithSymbols(ControlSize::regular), 170, 178, 0));
    probed.push_back(place(window, segmentsWithSymbols(ControlSize::mini), 370, 182, 0));

    auto field = std::make_shared<SmartTextField>();
    field->regular();
    field->setBezeled(true);
    field->setStringValue("Montmartre");
    probed.push_back(place(window, field, 12, 130, 160));
    auto proposals = std::make_shared<FakeComboBoxButtonBrick>();
    probed.push_back(place(window, proposals, 176, 130, 0));
    auto smallProposals = std::make_shared<FakeComboBoxButtonBrick>();
    smallProposals->small();
    probed.push_back(place(window, smallProposals, 210, 132, 0));
    // The items go to the regular proposals button only after it has been placed at its intrinsic
    // size. The small one gets no items and is still probed for ink.
    for (const char* title : {"Montmartre", "Le Marais", "Belleville"}) proposals->addItem(title);

    auto combo = std::make_shared<ComboBoxBrick>();
    combo->addItem({"Paris", "paris", true, false});
    combo->addItem({"Recently used", "header", false, false});
    combo->addItem({"Lyon", "lyon", true, true});
    combo->addItem({"Marseille", "marseille", true, false});
    combo->setStringValue("Paris");
    probed.push_back(place(window, combo, 260, 130, 200));

    const std::string theme = dark ? "dark" : "light";
    const auto path = picture("choices-" + theme);
    ASSERT_TRUE(writePng(window, path));
    const QImage image(QString::fromStdString(path.string()));
    ASSERT_FALSE(image.isNull());
    for (const auto& view : probed) {
      EXPECT_GT(inked(image, view->frame(), height), 4) << view->className() << " paints nothing";
      EXPECT_GT(view->frame().width(), 0);
    }
    keepOrRemove(path);

    // The combo box's list, open.
    auto* box = qobject_cast<QComboBox*>(ControlPeer::of(*combo)->controlWidget());
    box->showPopup();
    // The combo box's list lives in its own top-level pop-up window. Grabbing window() rather than
    // the view takes in the whole pop-up.
    QWidget* list = box->view()->window();
    const auto listPath = picture("combo-list-" + theme);
    ASSERT_TRUE(writeWidgetPng(*list, listPath));
    EXPECT_GT(inkedPixels(QImage(QString::fromStdString(listPath.string()))), 200);
    box->hidePopup();
    keepOrRemove(listPath);

    // The proposal menu, popped up.
    proposals->showMenu();
    QMenu* menu = nullptr;
    // Takes a visible top-level QMenu as the proposal menu; if several are visible, the last one
    // in the list wins.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* shown = qobject_cast<QMenu*>(widget); shown != nullptr && shown->isVisible()) menu = shown;
    }
    ASSERT_NE(menu, nullptr);
    const auto menuPath = picture("proposals-" + theme);
    ASSERT_TRUE(writeWidgetPng(*menu, menuPath));
    EXPECT_GT(inkedPixels(QImage(QString::fromStdString(menuPath.string()))), 200);
    // Closing matters for the dark pass: its search takes any visible QMenu, so a menu left open
    // here could be found in its place.
    menu->close();
    keepOrRemove(menuPath);
  }
  Appearance::setDark(false);
}

// A proposal menu of more cities than the screen has room for (a whole country's, say) stays on the
// screen and scrolls: one column, its last items below the part shown.
TEST(ControlsScreen, AProposalMenuTallerThanTheScreenStaysOnItAndScrolls) {
  for (const bool dark : {false, true}) {
    Appearance::setDark(dark);
    Window window(Size{320, 200});
    window.makeKeyAndOrderFront();
    // The button sits 20 points above the bottom of a 200-point window, so the 120-item menu it
    // opens cannot fit above or below it unscrolled.
    auto proposals = place(window, std::make_shared<FakeComboBoxButtonBrick>(), 200, 20, 0);
    for (int i = 0; i < 120; ++i) proposals->addItem("City " + std::to_string(i));
    proposals->showMenu();
    QMenu* menu = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* shown = qobject_cast<QMenu*>(widget); shown != nullptr && shown->isVisible()) menu = shown;
    }
    ASSERT_NE(menu, nullptr);
    // availableGeometry is the screen's area minus space the system reserves, such as panels. The
    // menu must lie wholly inside it.
    const QRect screen = menu->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(menu->geometry())) << "menu at " << menu->geometry().y() << ", "
                                                   << menu->geometry().height() << " high";
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 120);
    // The first and last actions share a left edge, so the menu did not wrap its items into a
    // second column.
    EXPECT_EQ(menu->actionGeometry(actions.back()).left(), menu->actionGeometry(actions.front()).left())
        << "one column";
    // The last action's bottom lies below the menu's own height, so it sits outside the shown part
    // and is reached by scrolling.
    EXPECT_GT(menu->actionGeometry(actions.back()).bottom(), menu->height()) << "the rest is scrolled to";
    const auto path = picture(std::string("long-proposals-") + (dark ? "dark" : "light"));
    ASSERT_TRUE(writeWidgetPng(*menu, path));
    EXPECT_GT(inkedPixels(QImage(QString::fromStdString(path.string()))), 200);
    menu->close();
    keepOrRemove(path);
  }
  Appearance::setDark(false);
}
