// The common elements as a user sees them, painted offscreen in light and dark: plain labels beside
// a whole-number field, and a menu of proposals under a section header with a key equivalent.
// Set PELLORA_KEEP_SNAPSHOTS to keep the pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/qt/PeerWidget.h"
#include "platform/qt/Snapshot.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Window.h"
#include "toolkit/bricks/IntegerTextField.h"
#include "toolkit/bricks/SectionHeaderMenuItem.h"
#include "toolkit/bricks/SmartMenuItem.h"
#include "toolkit/bricks/StandardLabel.h"

using namespace pellora;
using namespace pellora::platform;

namespace {
// The process id in the file name keeps pictures from test runs at the same time apart, for
// example "pellora-elements-light-4242.png" under the temporary directory.
std::filesystem::path picture(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("pellora-" + name + "-" + std::to_string(::getpid()) + ".png");
}

// Pictures are deleted unless PELLORA_KEEP_SNAPSHOTS is set to any value.
void keepOrRemove(const std::filesystem::path& path) {
  if (std::getenv("PELLORA_KEEP_SNAPSHOTS") == nullptr) std::filesystem::remove(path);
}

// The frame takes the label's own intrinsic size, so the frame's width reflects how wide the title
// measured.
std::shared_ptr<TextField> placedLabel(const std::string& title, Point origin) {
  auto label = standardLabel(title);
  label->setTranslatesAutoresizingMaskIntoConstraints(true);
  label->setFrame(Rect(origin, label->intrinsicContentSize()));
  return label;
}
}  // namespace

// Each pass builds a fresh window and menu after switching the appearance, so both the light and
// the dark pictures start from the same elements.
TEST(ElementsScreen, LabelsFieldAndProposalMenuInLightAndDark) {
  for (const bool dark : {false, true}) {
    Appearance::setDark(dark);
    const std::string suffix = dark ? "dark" : "light";
    Window window(Size{260, 90});
    auto city = placedLabel("City", Point{12, 52});
    auto step = placedLabel("Steps", Point{12, 16});
    auto field = std::make_shared<IntegerTextField>(Rect(80, 12, 80, 24));
    field->setTranslatesAutoresizingMaskIntoConstraints(true);
    field->setIntegerValue(7);
    for (const auto& view : std::vector<std::shared_ptr<View>>{city, step, field}) window.contentView()->addSubview(view);
    // Labels are measured: the whole title fits.
    EXPECT_GT(city->frame().width(), 20);
    // The window is painted to a file before it is ever shown on screen.
    const auto windowPicture = picture("elements-" + suffix);
    EXPECT_TRUE(writePng(window, windowPicture));
    keepOrRemove(windowPicture);

    // The pop-up is placed relative to the content view, so the window must be shown and exposed
    // first.
    window.makeKeyAndOrderFront();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(PeerWidget::of(*window.contentView())));
    auto menu = std::make_shared<Menu>();
    menu->addItem(std::make_shared<SectionHeaderMenuItem>("From Other Items", ControlSize::small));
    for (const char* title : {"Paris", "Saint-Rémy-de-Provence"}) menu->addItem(std::make_shared<SmartMenuItem>(title, [] {}));
    menu->addItem(MenuItem::separatorItem());
    auto next = std::make_shared<SmartMenuItem>("Next Pin", [] {});
    next->setKeyEquivalent("n");
    menu->addItem(next);
    Menu::popUp(menu, nullptr, Point{80, 12}, *window.contentView());
    // The pop-up call hands back no widget, so the menu is looked up among the visible top-level
    // widgets; if several are visible, the last one found is taken.
    QMenu* shown = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* candidate = qobject_cast<QMenu*>(widget); candidate != nullptr && candidate->isVisible()) shown = candidate;
    }
    ASSERT_NE(shown, nullptr);
    const QPixmap grabbed = shown->grab();
    // A width over 100 shows the items, including the long city name, were laid out.
    EXPECT_GT(grabbed.width(), 100);
    const auto menuPicture = picture("elements-menu-" + suffix);
    EXPECT_TRUE(grabbed.save(QString::fromStdString(menuPicture.string())));
    keepOrRemove(menuPicture);
    // Closing the menu and hiding the window keeps them from being found in the next pass.
    shown->close();
    window.orderOut();
  }
  // Light is restored so tests that run later start from the default appearance.
  Appearance::setDark(false);
}
