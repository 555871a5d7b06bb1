// View controllers built in code, at once or later, hearing their window appear and disappear
// once each time; local event monitors seeing the window's events first and able to swallow them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "platform/qt/ControlPeer.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "toolkit/bricks/LocalEventMonitor.h"
#include "toolkit/bricks/NiblessViewController.h"
#include "toolkit/bricks/StandardLabel.h"

using namespace pellora;
using namespace pellora::platform;

namespace {
// Logs build and each appearance call; build gives the controller a 200x100 view.
class PanelController : public NiblessViewController {
 public:
  std::vector<std::string> heard;
  void build() override {
    heard.push_back("build");
    setView(std::make_shared<View>(Rect(0, 0, 200, 100)));
  }
  void viewWillAppear() override { heard.push_back("will appear"); }
  void viewDidAppear() override { heard.push_back("did appear"); }
  void viewWillDisappear() override { heard.push_back("will disappear"); }
  void viewDidDisappear() override { heard.push_back("did disappear"); }
};
}  // namespace

// make builds at once; makeWithDelayedBuild(true) leaves the view null until build is called, and
// build clears delayedBuild.
TEST(NiblessViewController, BuildsAtOnceOrWhenTheOwnerAsks) {
  auto now = NiblessViewController::make<PanelController>();
  EXPECT_EQ(now->heard, std::vector<std::string>{"build"});
  EXPECT_NE(now->view(), nullptr);
  EXPECT_FALSE(now->delayedBuild);

  auto later = NiblessViewController::makeWithDelayedBuild<PanelController>(true);
  EXPECT_TRUE(later->heard.empty());
  EXPECT_EQ(later->view(), nullptr);  // loading the view makes nothing
  later->build();
  EXPECT_NE(later->view(), nullptr);
  EXPECT_FALSE(later->delayedBuild);
}

TEST(NiblessViewController, HearsItsWindowAppearAndDisappearOnceEachTime) {
  auto controller = NiblessViewController::make<PanelController>();
  Window window(Size{200, 100});
  window.setContentViewController(controller);
  EXPECT_EQ(window.contentView(), controller->view());
  // The clear drops "build", so only appearance calls are compared.
  controller->heard.clear();
  window.makeKeyAndOrderFront();
  // The repeated call on a shown window adds no second appearance pair, and the close followed by
  // orderOut yields one disappearance pair.
  window.makeKeyAndOrderFront();  // already shown
  WindowHost::of(window)->close();  // the user closes it
  window.orderOut();
  window.makeKeyAndOrderFront();
  EXPECT_EQ(controller->heard, (std::vector<std::string>{"will appear", "did appear", "will disappear", "did disappear",
                                                         "will appear", "did appear"}));
  window.orderOut();
}

// The monitor lives in the inner block: returning nullopt swallows "x", so the field gets "ab".
// Once the monitor is destroyed it is no longer installed, and x reaches the field.
TEST(LocalEventMonitor, SeesTheWindowsKeysFirstCanSwallowThemAndGoesAwayWithItsOwner) {
  Window window(Size{200, 100});
  auto field = std::make_shared<TextField>(Rect(10, 40, 150, 24));
  window.contentView()->addSubview(field);
  window.makeKeyAndOrderFront();
  ASSERT_TRUE(QTest::qWaitForWindowActive(WindowHost::of(window)));
  window.makeFirstResponder(field.get());
  QWindow* handle = WindowHost::of(window)->windowHandle();

  std::vector<std::string> seen;
  {
    // The mask names only key-down, so each key is seen once and key-ups are not delivered.
    LocalEventMonitor monitor(eventMaskOf(EventType::keyDown), [&seen](const Event& event) -> std::optional<Event> {
      seen.push_back(event.characters);
      if (event.characters == "x") return std::nullopt;
      return event;
    });
    for (Qt::Key key : {Qt::Key_A, Qt::Key_X, Qt::Key_B}) QTest::keyClick(handle, key);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "x", "b"}));  // once each, key ups not asked for
    EXPECT_EQ(field->stringValue(), "ab");
  }
  EXPECT_FALSE(EventMonitor::anyInstalled());
  QTest::keyClick(handle, Qt::Key_X);
  EXPECT_EQ(field->stringValue(), "abx");
  EXPECT_EQ(seen.size(), 3u);
}

TEST(LocalEventMonitor, SeesMouseDownsInWindowCoordinates) {
  Window window(Size{200, 100});
  window.makeKeyAndOrderFront();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(WindowHost::of(window)));
  std::vector<Point> downs;
  LocalEventMonitor monitor(eventMaskOf(EventType::leftMouseDown), [&downs](const Event& event) -> std::optional<Event> {
    downs.push_back(event.locationInWindow);
    return event;
  });
  QTest::mouseClick(WindowHost::of(window)->windowHandle(), Qt::LeftButton, {}, QPoint(30, 20));
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_DOUBLE_EQ(downs[0].x, 30);
  // The click is at (30, 20) from the top of a 100-high window; window coordinates count from the
  // bottom, so y is 100 - 20 = 80.
  EXPECT_DOUBLE_EQ(downs[0].y, 80);
}

TEST(StandardLabel, IsAPlainLabelShownAsSuch) {
  auto label = standardLabel("City");
  EXPECT_EQ(label->stringValue(), "City");
  EXPECT_FALSE(label->translatesAutoresizingMaskIntoConstraints());
  EXPECT_FALSE(label->isEditable());
  EXPECT_FALSE(label->isSelectable());
  EXPECT_FALSE(label->isBordered());
  EXPECT_TRUE(label->usesSingleLineMode());
  EXPECT_EQ(label->backgroundColor(), Color::clear());
  EXPECT_TRUE(label->isLabel());
  Window window(Size{200, 60});
  label->setTranslatesAutoresizingMaskIntoConstraints(true);
  label->setFrame(Rect(10, 20, 100, 20));
  window.contentView()->addSubview(label);
  window.makeKeyAndOrderFront();
  // Once shown, a non-editable, non-selectable label is backed by a QLabel.
  EXPECT_NE(qobject_cast<QLabel*>(ControlPeer::of(*label)->controlWidget()), nullptr);
  window.orderOut();
}
