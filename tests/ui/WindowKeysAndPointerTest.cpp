// The window's key-view loop, key equivalents and pointer tracking, without a backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

using namespace pellora::platform;

namespace {
// Window coordinates are y up: a view "at row r" sits r * 40 points below the top of 200.
template <typename T>
std::shared_ptr<T> addAt(Window& window, double x, int row) {
  // Row 0 gives y 160, so the 24-point frame spans 160 to 184, 16 points below the window's top;
  // row 2 spans 80 to 104.
  auto view = std::make_shared<T>(Rect(x, 160 - row * 40, 80, 24));
  window.contentView()->addSubview(view);
  return view;
}

// Writes each enter, exit and move into the vector that heard points at, prefixed with name. heard
// must be set before the window sends this view any tracking event, or the push goes through a
// null pointer.
class TrackingView : public View {
 public:
  using View::View;
  std::vector<std::string>* heard = nullptr;
  std::string name;
  void mouseEntered(const Event&) override { heard->push_back(name + " entered"); }
  void mouseExited(const Event&) override { heard->push_back(name + " exited"); }
  void mouseMoved(const Event& event) override {
    // The location is written in window coordinates, so the expected strings read as {60, 60}.
    heard->push_back(name + " moved " + toString(event.locationInWindow));
  }
};

// Shows nothing. It records which menu was asked for and at what point, so the test can check both
// after the click.
class RecordingPresenter : public MenuPresenter {
 public:
  std::vector<std::pair<Menu*, Point>> shown;
  void popUp(const std::shared_ptr<Menu>& menu, View&, Point point, const std::shared_ptr<MenuItem>&) override {
    shown.emplace_back(menu.get(), point);
  }
};
}  // namespace

TEST(KeyViewLoop, TabGoesTopToBottomLeftToRightSkipsWhatCannotTakeKeysAndWraps) {
  Window window(Size{300, 200});
  // second is added before first but sits to its right, so the expected order shows the loop
  // follows position, not subview order.
  auto second = addAt<TextField>(window, 100, 0);
  auto first = addAt<TextField>(window, 10, 0);
  // A text field that is neither editable nor selectable cannot take keys, so it drops out of the
  // loop. So do the disabled and the hidden buttons.
  auto label = addAt<TextField>(window, 10, 1);
  label->setEditable(false);
  label->setSelectable(false);
  auto disabled = addAt<Button>(window, 100, 1);
  disabled->setEnabled(false);
  auto hidden = addAt<Button>(window, 10, 2);
  hidden->setHidden(true);
  auto last = addAt<Button>(window, 100, 2);

  EXPECT_EQ(window.keyViewLoop(), (std::vector<View*>{first.get(), second.get(), last.get()}));
  std::vector<View*> visited;
  // With no first responder at the start, four Tabs give first, second and last, then wrap back to
  // first.
  for (int i = 0; i < 4; ++i) {
    window.selectNextKeyView();
    visited.push_back(window.firstResponder());
  }
  EXPECT_EQ(visited, (std::vector<View*>{first.get(), second.get(), last.get(), first.get()}));
  // Shift-Tab from first wraps backwards to the end of the loop.
  window.selectPreviousKeyView();
  EXPECT_EQ(window.firstResponder(), last.get());

  // A chain set by hand decides the order.
  first->setNextKeyView(last.get());
  last->setNextKeyView(second.get());
  second->setNextKeyView(first.get());
  // The hand-set chain first, last, second, first overrides the position order that gave first,
  // second, last.
  window.makeFirstResponder(first.get());
  window.selectNextKeyView();
  EXPECT_EQ(window.firstResponder(), last.get());
  window.selectNextKeyView();
  EXPECT_EQ(window.firstResponder(), second.get());
}

// Two columns side by side: the left one's views come before the right one's, whatever their
// heights; a chain of groups set by hand puts the right column first, and views it leaves out
// still follow.
TEST(KeyViewLoop, ColumnsKeepTheirViewsTogetherAndAChainOfGroupsOrdersThem) {
  Window window(Size{300, 200});
  auto left = std::make_shared<View>(Rect(0, 0, 150, 200));
  auto right = std::make_shared<View>(Rect(150, 0, 150, 200));
  window.contentView()->addSubview(left);
  window.contentView()->addSubview(right);
  auto place = [](View& column, int row) {
    auto field = std::make_shared<TextField>(Rect(10, 160 - row * 40, 80, 24));
    column.addSubview(field);
    return field;
  };
  // rightTop sits higher than either left field. Even so, both left fields come first in the
  // expected loop. lone is a direct subview of the content view and comes after both columns.
  auto leftLow = place(*left, 2);
  auto leftHigh = place(*left, 1);
  auto rightTop = place(*right, 0);
  auto rightLow = place(*right, 3);
  auto lone = std::make_shared<Button>(Rect(10, 0, 80, 24));
  window.contentView()->addSubview(lone);
  EXPECT_EQ(window.keyViewLoop(),
            (std::vector<View*>{leftHigh.get(), leftLow.get(), rightTop.get(), rightLow.get(), lone.get()}));

  // Chaining the right group to leftLow puts the right column's views ahead of the left's. leftLow
  // to leftHigh then orders the left column bottom first. lone is in no chain and stays at the
  // end.
  right->setNextKeyView(leftLow.get());
  leftLow->setNextKeyView(leftHigh.get());
  EXPECT_EQ(window.keyViewLoop(),
            (std::vector<View*>{rightTop.get(), rightLow.get(), leftLow.get(), leftHigh.get(), lone.get()}));
  // A chain inside a group orders the group's views.
  rightLow->setNextKeyView(rightTop.get());
  EXPECT_EQ(window.keyViewLoop(),
            (std::vector<View*>{rightLow.get(), rightTop.get(), leftLow.get(), leftHigh.get(), lone.get()}));
  // A hidden group drops out of the loop; Backtab from the first view goes round to the last.
  right->setHidden(true);
  EXPECT_EQ(window.keyViewLoop(), (std::vector<View*>{leftLow.get(), leftHigh.get(), lone.get()}));
  // leftLow is first in the loop once right is hidden, so going back from it wraps to lone.
  window.makeFirstResponder(leftLow.get());
  window.selectPreviousKeyView();
  EXPECT_EQ(window.firstResponder(), lone.get());
}

// Tab and Shift+Tab scroll the view they reach into sight, the least way; a view taller than the
// visible part (a table) that already shows in part is left where it is.
TEST(KeyViewLoop, TabScrollsTheViewItReachesIntoSight) {
  Window window(Size{300, 200});
  auto scroll = std::make_shared<ScrollView>(Rect(0, 0, 300, 200));
  window.contentView()->addSubview(scroll);
  auto document = std::make_shared<View>(Rect(0, 0, 300, 800));
  scroll->setDocumentView(document);
  const auto add = [&](auto view) {
    document->addSubview(view);
    return view;
  };
  auto top = add(std::make_shared<TextField>(Rect(10, 760, 80, 24)));
  auto tall = add(std::make_shared<Button>(Rect(10, 300, 80, 350)));
  auto middle = add(std::make_shared<TextField>(Rect(10, 200, 80, 24)));
  auto bottom = add(std::make_shared<TextField>(Rect(10, 10, 80, 24)));
  // Lays the scroll view out before the asserts, which expect the clip to start at origin 0,
  // showing document y 0 to 200.
  window.layoutIfNeeded();
  ClipView& clip = *scroll->contentView();
  ASSERT_EQ(clip.bounds().origin.y, 0);
  ASSERT_EQ(window.keyViewLoop(), (std::vector<View*>{top.get(), tall.get(), middle.get(), bottom.get()}));
  const auto shown = [&](const View& view) {
    // Converts the view's bounds into the clip's coordinates. It is true only when the view's full
    // height lies inside the clip's bounds; x is not checked.
    const Rect rect = view.convertRectToView(view.bounds(), &clip);
    return rect.minY() >= clip.bounds().minY() && rect.maxY() <= clip.bounds().maxY();
  };

  window.selectNextKeyView();
  EXPECT_TRUE(shown(*top));
  // top spans 760 to 784. The least scroll brings its upper edge to the clip's upper edge: 784 -
  // 200 = 584.
  EXPECT_EQ(clip.bounds().origin.y, 584);
  window.selectNextKeyView();
  EXPECT_EQ(window.firstResponder(), tall.get());
  // tall spans 300 to 650, and the clip shows 584 to 784. The overlap 584 to 650 counts as showing
  // in part, so nothing scrolls.
  EXPECT_EQ(clip.bounds().origin.y, 584) << "the tall view showed in part";
  window.selectNextKeyView();
  EXPECT_TRUE(shown(*middle));
  // middle spans 200 to 224, below the clip, so the clip's lower edge moves down to 200.
  EXPECT_EQ(clip.bounds().origin.y, 200);
  window.selectNextKeyView();
  EXPECT_TRUE(shown(*bottom));
  EXPECT_EQ(clip.bounds().origin.y, 10);
  window.selectPreviousKeyView();
  EXPECT_TRUE(shown(*middle));
  // From the clip at 10 to 210, middle lies above. Its upper edge 224 becomes the clip's upper
  // edge, so the origin is 224 - 200 = 24.
  EXPECT_EQ(clip.bounds().origin.y, 24);
  window.selectPreviousKeyView();
  EXPECT_EQ(window.firstResponder(), tall.get());
  // The clip at 24 to 224 misses tall entirely, and tall is taller than 200. The clip's lower edge
  // lines up with tall's lower edge at 300.
  EXPECT_EQ(clip.bounds().origin.y, 300) << "the tall view did not show at all";
}

TEST(KeyEquivalents, ReturnClicksTheDefaultButtonEscapeTheCancelButtonAndCommandLettersTheirButtons) {
  Window window(Size{300, 200});
  std::vector<std::string> clicked;
  auto make = [&](const std::string& name, const std::string& key, std::uint32_t modifiers) {
    auto made = addAt<Button>(window, 10, static_cast<int>(clicked.size()));
    made->setKeyEquivalent(key);
    made->setKeyEquivalentModifierMask(modifiers);
    // Each action keeps clicked by reference and its own copy of name, so clicks are logged in the
    // order the key equivalents fire.
    made->setAction([&clicked, name](Control&) { clicked.push_back(name); });
    return made;
  };
  auto ok = make("ok", "\r", 0);
  make("cancel", "\x1b", 0);
  make("copy", "c", modifierFlag::command);
  auto key = [](int code, std::string characters = {}, std::uint32_t modifiers = 0) {
    Event event;
    event.type = EventType::keyDown;
    event.keyCode = code;
    event.characters = std::move(characters);
    event.modifierFlags = modifiers;
    return event;
  };
  EXPECT_TRUE(window.performKeyEquivalent(key(keyCode::returnKey, "\r")));
  // Keypad Enter also reaches the button whose equivalent is "\r".
  EXPECT_TRUE(window.performKeyEquivalent(key(keyCode::enter, "\r")));
  EXPECT_TRUE(window.performKeyEquivalent(key(keyCode::escape, "\x1b")));
  // Shift turns the characters into "C", yet the Command-c button still answers.
  EXPECT_TRUE(window.performKeyEquivalent(key(8, "C", modifierFlag::command | modifierFlag::shift)));
  // Without Command, the c button does not match. The call returns false, so the key can go on as
  // typing.
  EXPECT_FALSE(window.performKeyEquivalent(key(8, "c"))) << "a plain c is typing";
  ok->setEnabled(false);
  // A disabled default button does not take Return, and nothing is appended to clicked.
  EXPECT_FALSE(window.performKeyEquivalent(key(keyCode::returnKey, "\r")));
  EXPECT_EQ(clicked, (std::vector<std::string>{"ok", "ok", "cancel", "copy"}));
}

TEST(TrackingAreas, ThePointerEntersMovesAndExitsAreasOfShownViewsWithinWhatTheirSuperviewsShow) {
  Window window(Size{300, 200});
  std::vector<std::string> heard;
  auto outer = std::make_shared<TrackingView>(Rect(0, 0, 100, 100));
  outer->heard = &heard;
  outer->name = "outer";
  // An empty rect with inVisibleRect makes the area follow the part of the view that shows, here 0
  // to 100 in window coordinates.
  outer->addTrackingArea({Rect(), trackingOption::mouseEnteredAndExited | trackingOption::inVisibleRect});
  // The inner view sticks out of the outer one; only the part the outer one shows tracks.
  auto inner = std::make_shared<TrackingView>(Rect(50, 50, 100, 100));
  inner->heard = &heard;
  inner->name = "inner";
  inner->addTrackingArea({Rect(0, 0, 100, 100), trackingOption::mouseEnteredAndExited | trackingOption::mouseMoved});
  outer->addSubview(inner);
  window.contentView()->addSubview(outer);

  window.mouseMovedTo(Point{10, 10});
  // Entering inner sends a move to inner in the same step. outer asked for no move events.
  window.mouseMovedTo(Point{60, 60});
  // At 120 the point is inside inner's frame but outside outer. inner exits first, then outer.
  window.mouseMovedTo(Point{120, 120});  // outside the outer view: the inner part there is hidden
  window.mouseMovedTo(Point{70, 70});
  window.mouseExitedWindow();
  EXPECT_EQ(heard, (std::vector<std::string>{"outer entered", "inner entered", "inner moved {60, 60}", "inner exited",
                                             "outer exited", "outer entered", "inner entered", "inner moved {70, 70}",
                                             "inner exited", "outer exited"}));

  heard.clear();
  window.mouseMovedTo(Point{60, 60});
  // Hiding outer also hides inner, so the next move sends only exits, inner before outer, and no
  // move.
  outer->setHidden(true);
  window.mouseMovedTo(Point{61, 61});
  EXPECT_EQ(heard, (std::vector<std::string>{"outer entered", "inner entered", "inner moved {60, 60}", "inner exited",
                                             "outer exited"}));
}

TEST(ContextMenus, ARightClickShowsTheViewsMenuAtTheClickOrPassesUp) {
  auto presenter = std::make_shared<RecordingPresenter>();
  MenuPresenter::install(presenter);
  Window window(Size{300, 200});
  auto parent = std::make_shared<View>(Rect(10, 10, 200, 100));
  auto child = std::make_shared<View>(Rect(20, 20, 50, 50));
  parent->addSubview(child);
  window.contentView()->addSubview(parent);
  auto menu = std::make_shared<Menu>();
  parent->setMenu(menu);
  Event click;
  click.type = EventType::rightMouseDown;
  click.locationInWindow = Point{40, 40};
  // child has no menu, so the click passes up to parent. The point 40, 40 in the window becomes
  // 30, 30 in parent, which sits at 10, 10.
  child->rightMouseDown(click);
  MenuPresenter::install(nullptr);
  ASSERT_EQ(presenter->shown.size(), 1u);
  EXPECT_EQ(presenter->shown[0].first, menu.get());
  EXPECT_EQ(presenter->shown[0].second, (Point{30, 30})) << "in the parent's coordinates";
}
