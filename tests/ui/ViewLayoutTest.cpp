/*
 * Exercises constraint-based layout of views. Anchors build constraints, activation installs them,
 * and an engine per tree solves them when layoutSubtreeIfNeeded or a window's layoutIfNeeded runs.
 * The tests cover priorities, hugging and compression resistance, first baselines and fitting
 * sizes. They also cover the breaking and logging of contradicting required constraints,
 * ambiguity, and separate engines for windows, loose trees and rows that lay out independently,
 * plus stacks, layout guides and point conversion. The shared fixture gives an unflipped 400 x 300
 * root, so a view pinned to its top ends at y = 300 - top - height. Views from autoLayoutView or
 * ContentView drop translated frames and are placed by constraints alone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/LayoutEngine.h"
#include "platform/ui/StackView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using namespace pellora::platform;

namespace pellora::platform {
// These are defined in the library's namespace so googletest finds them by argument-dependent
// lookup and prints a failing Rect, Size or Point through toString.
void PrintTo(const Rect& rect, std::ostream* out) { *out << toString(rect); }
void PrintTo(const Size& size, std::ostream* out) { *out << toString(size); }
void PrintTo(const Point& point, std::ostream* out) { *out << toString(point); }
}  // namespace pellora::platform

namespace {
// A leaf with content: an intrinsic size and, like a text control, a first baseline.
class ContentView : public View {
 public:
  // Turns off translated autoresizing so the view is placed by constraints alone. Its intrinsic
  // size then feeds the hugging and compression-resistance constraints the tests inspect.
  explicit ContentView(Size size, std::optional<double> baseline = std::nullopt) : size_(size), baseline_(baseline) {
    setTranslatesAutoresizingMaskIntoConstraints(false);
  }
  Size intrinsicContentSize() const override { return size_; }
  // An empty optional means no baseline, and a baseline constraint then uses the bottom edge, as
  // AlignsFirstBaselines expects.
  std::optional<double> firstBaselineOffsetFromTop() const override { return baseline_; }
  void setSize(Size size) {
    size_ = size;
    invalidateIntrinsicContentSize();
  }
  // Goes through the same invalidation as a size change, so the next layout rebuilds baseline
  // constraints, which read the baseline only when built.
  void setBaseline(std::optional<double> baseline) {
    baseline_ = baseline;
    invalidateIntrinsicContentSize();
  }

 private:
  Size size_;
  std::optional<double> baseline_;
};

// Reports itself flipped: y grows downward from the top, so its children's frames read top-down.
class FlippedView : public View {
 public:
  using View::View;
  bool isFlipped() const override { return true; }
};

std::shared_ptr<View> autoLayoutView() {
  auto view = std::make_shared<View>();
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  return view;
}

// A label and a 100-wide field after it at the top of a flipped view, on one first baseline.
std::vector<LayoutConstraintPtr> labelAndFieldOnOneBaseline(View& flipped, View& label, View& field) {
  // The label gets no vertical constraint of its own, so its top follows only from matching the
  // field's baseline.
  return {field.topAnchor().constraintEqualTo(flipped.topAnchor(), 10),
          field.leadingAnchor().constraintEqualTo(label.trailingAnchor(), 8),
          field.widthAnchor().constraintEqualToConstant(100),
          label.leadingAnchor().constraintEqualTo(flipped.leadingAnchor()),
          label.firstBaselineAnchor().constraintEqualTo(field.firstBaselineAnchor())};
}

// The root keeps a translated frame, so its 400 x 300 is fixed for the solver. add puts a view
// into root unless a parent is given, and returns it for chaining.
struct Fixture : testing::Test {
  std::shared_ptr<View> root = std::make_shared<View>(Rect(0, 0, 400, 300));
  std::shared_ptr<View> add(std::shared_ptr<View> view, View* parent = nullptr) {
    (parent ? parent : root.get())->addSubview(view);
    return view;
  }
};
using ViewLayout = Fixture;
}  // namespace

TEST_F(ViewLayout, PinsToTheSuperviewInUnflippedAndFlippedCoordinates) {
  auto child = add(autoLayoutView());
  LayoutConstraint::activate({
      child->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 10),
      child->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -10),
      child->topAnchor().constraintEqualTo(root->topAnchor(), 20),
      child->heightAnchor().constraintEqualToConstant(30),
  });
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(child->frame(), Rect(10, 250, 380, 30));  // y up: 300 - 20 - 30
  // A constrained frame set by hand goes back at the next layout; a lower root moves it down.
  child->setFrame(Rect(0, 0, 1, 1));
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(child->frame(), Rect(10, 250, 380, 30));
  // The root's frame goes into the solver, so the pinned child follows: 200 - 20 - 30 = 150.
  root->setFrameSize(Size{400, 200});
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(child->frame(), Rect(10, 150, 380, 30));
  root->setFrameSize(Size{400, 300});
  root->layoutSubtreeIfNeeded();

  // In the flipped view y runs down. Top is 20, height is 100 - 20 - 10 = 70, and width is 0.5 x
  // 200 = 100.
  auto flipped = std::make_shared<FlippedView>(Rect(0, 0, 200, 100));
  auto inner = add(autoLayoutView(), flipped.get());
  LayoutConstraint::activate({
      inner->leftAnchor().constraintEqualTo(flipped->leftAnchor(), 5),
      inner->topAnchor().constraintEqualTo(flipped->topAnchor(), 20),
      inner->widthAnchor().constraintEqualTo(flipped->widthAnchor(), 0.5, 0),
      inner->bottomAnchor().constraintEqualTo(flipped->bottomAnchor(), -10),
  });
  flipped->layoutSubtreeIfNeeded();
  EXPECT_EQ(inner->frame(), Rect(5, 20, 100, 70));
  // Frames set by hand follow: the root's width moves the pinned edge.
  flipped->setFrameSize(Size{300, 100});
  flipped->layoutSubtreeIfNeeded();
  EXPECT_EQ(inner->frame(), Rect(5, 20, 150, 70));
}

TEST_F(ViewLayout, CentresAndSharesWidthsAcrossSiblings) {
  auto centred = add(autoLayoutView());
  LayoutConstraint::activate({
      centred->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      centred->centerYAnchor().constraintEqualTo(root->centerYAnchor()),
      centred->widthAnchor().constraintEqualToConstant(100),
      centred->heightAnchor().constraintEqualToConstant(50),
  });
  auto a = add(autoLayoutView());
  auto b = add(autoLayoutView());
  LayoutConstraint::activate({
      a->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 10),
      b->leadingAnchor().constraintEqualTo(a->trailingAnchor(), 10),
      b->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -10),
      a->widthAnchor().constraintEqualTo(b->widthAnchor()),
      a->topAnchor().constraintEqualTo(root->topAnchor()),
      b->topAnchor().constraintEqualTo(a->bottomAnchor(), 4),
      a->heightAnchor().constraintEqualToConstant(10),
      b->heightAnchor().constraintEqualTo(a->heightAnchor()),
  });
  root->layoutSubtreeIfNeeded();
  // Centred: (400 - 100) / 2 = 150 and (300 - 50) / 2 = 125. a and b share 400 - 3 x 10 = 370
  // equally, 185 each, so b starts at 10 + 185 + 10 = 205. a's top is at root's top, y = 300 - 10
  // = 290, and b sits 4 below it at 290 - 4 - 10 = 276.
  EXPECT_EQ(centred->frame(), Rect(150, 125, 100, 50));
  EXPECT_EQ(a->frame(), Rect(10, 290, 185, 10));
  EXPECT_EQ(b->frame(), Rect(205, 276, 185, 10));
}

TEST_F(ViewLayout, PrioritiesRankLevelByLevel) {
  auto view = add(autoLayoutView());
  LayoutConstraint::activate({view->leftAnchor().constraintEqualTo(root->leftAnchor()),
                              view->topAnchor().constraintEqualTo(root->topAnchor()),
                              view->heightAnchor().constraintEqualToConstant(10)});
  auto atLeast = view->widthAnchor().constraintGreaterThanOrEqualToConstant(100);
  auto want = view->widthAnchor().constraintEqualToConstant(50);
  // A required floor of 100 against an optional wish for 50: the required one holds, giving 100.
  want->setPriority(750);
  LayoutConstraint::activate({atLeast, want});
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(view->frame().width(), 100);

  atLeast->setActive(false);
  auto atMost = view->widthAnchor().constraintLessThanOrEqualToConstant(300);
  atMost->setPriority(500);
  LayoutConstraint::activate({atMost});
  // Priorities compare level by level and are not summed. The single 750 wish for 350 outranks
  // both the 500 ceiling of 300 and the ten 749 wishes for 20.
  want->setConstant(350);  // 750 beats the 500 ceiling
  std::vector<LayoutConstraintPtr> many;
  for (int i = 0; i < 10; ++i) {
    many.push_back(view->widthAnchor().constraintEqualToConstant(20));
    many.back()->setPriority(749);  // ten of them still lose to one at 750
  }
  LayoutConstraint::activate(many);
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(view->frame().width(), 350);
  want->setPriority(400);  // now the ceiling wins, then the ten
  root->layoutSubtreeIfNeeded();
  // 20 meets the ceiling and every 749 constraint, leaving want's 350 unmet.
  EXPECT_EQ(view->frame().width(), 20);
}

TEST_F(ViewLayout, HuggingAndCompressionResistanceAgainstOtherConstraints) {
  auto label = std::make_shared<ContentView>(Size{80, 20});
  add(label);
  auto stretch = label->trailingAnchor().constraintEqualTo(root->trailingAnchor());
  stretch->setPriority(500);
  LayoutConstraint::activate({label->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                              label->topAnchor().constraintEqualTo(root->topAnchor()), stretch});
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(label->frame(), Rect(0, 280, 400, 20));  // hugging 250 gives in to 500
  // Hugging at 750 now outranks the 500 stretch, so the width returns to the intrinsic 80.
  label->setContentHuggingPriority(750, Orientation::horizontal);
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(label->frame().width(), 80);

  stretch->setActive(false);
  auto squeeze = label->widthAnchor().constraintLessThanOrEqualToConstant(50);
  squeeze->setPriority(500);
  squeeze->setActive(true);
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(label->frame().width(), 80);  // compression resistance 750 holds
  // Below the ceiling's 500, resistance gives way and the width drops to the ceiling's 50.
  label->setContentCompressionResistancePriority(250, Orientation::horizontal);
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(label->frame().width(), 50);
  // A new intrinsic size is picked up once invalidated.
  label->setSize(Size{40, 30});
  // 40 is under the 50 ceiling, so it holds exactly. A height of 30 from the top gives y = 300 -
  // 30 = 270.
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(label->frame(), Rect(0, 270, 40, 30));
}

TEST_F(ViewLayout, AlignsFirstBaselines) {
  auto flipped = std::make_shared<FlippedView>(Rect(0, 0, 300, 100));
  auto label = std::make_shared<ContentView>(Size{80, 20}, 15);
  auto field = std::make_shared<ContentView>(Size{noIntrinsicMetric, 22}, 17);
  auto plain = autoLayoutView();  // no baseline: its bottom stands in
  flipped->addSubview(label);
  flipped->addSubview(field);
  flipped->addSubview(plain);
  LayoutConstraint::activate(labelAndFieldOnOneBaseline(*flipped, *label, *field));
  LayoutConstraint::activate({
      plain->firstBaselineAnchor().constraintEqualTo(field->firstBaselineAnchor()),
      plain->leftAnchor().constraintEqualTo(flipped->leftAnchor()),
      plain->widthAnchor().constraintEqualToConstant(5),
      plain->heightAnchor().constraintEqualToConstant(7),
  });
  flipped->layoutSubtreeIfNeeded();
  // The field's top is 10 and its baseline 17 below that, so the shared baseline lies 27 from the
  // top. The label, with baseline 15, starts at 12, and the field's x is 80 + 8 = 88. plain has no
  // baseline, so its bottom goes to 27 and its top to 27 - 7 = 20.
  EXPECT_EQ(field->frame(), Rect(88, 10, 100, 22));
  EXPECT_EQ(label->frame(), Rect(0, 12, 80, 20));
  EXPECT_EQ(plain->frame(), Rect(0, 20, 5, 7));
}

// Baseline constraints read the baseline when they are built; a view whose baseline moves has
// them rebuilt at the next layout, also those built before another one was added with the new
// baseline, while a view whose baseline stays has nothing rebuilt.
TEST_F(ViewLayout, FollowsBaselinesThatMoveAfterTheirConstraintsWereBuilt) {
  auto flipped = std::make_shared<FlippedView>(Rect(0, 0, 300, 100));
  auto label = std::make_shared<ContentView>(Size{80, 20}, 15);
  auto field = std::make_shared<ContentView>(Size{noIntrinsicMetric, 22}, 17);
  auto note = std::make_shared<ContentView>(Size{40, 20}, 15);
  for (const auto& view : {label, field, note}) flipped->addSubview(view);
  LayoutConstraint::activate(labelAndFieldOnOneBaseline(*flipped, *label, *field));
  flipped->layoutSubtreeIfNeeded();
  EXPECT_EQ(label->frame().minY(), 12);  // 10 + 17 - 15

  // The baseline moved without touching any constraint, and the layout rebuilds them: 27 - 11 =
  // 16.
  label->setBaseline(11);
  flipped->layoutSubtreeIfNeeded();
  EXPECT_EQ(label->frame().minY(), 16);
  field->setSize(Size{noIntrinsicMetric, 22});  // asks for an update, baseline as it was
  flipped->layoutSubtreeIfNeeded();
  EXPECT_EQ(label->frame().minY(), 16);

  // The baseline moves, then a second constraint on it is built before the next layout.
  label->setBaseline(5);
  // This is built while the label's older baseline constraint still holds the stale 11. The layout
  // must rebuild that older one too, not only the new one.
  LayoutConstraint::activate({note->firstBaselineAnchor().constraintEqualTo(label->firstBaselineAnchor()),
                              note->leadingAnchor().constraintEqualTo(field->trailingAnchor())});
  flipped->layoutSubtreeIfNeeded();
  EXPECT_EQ(label->frame().minY(), 22);  // 10 + 17 - 5
  EXPECT_EQ(note->frame().minY(), 12);   // its baseline (15) on the label's (27)
}

// Only constraints inside the container count. The label with 8 on each side gives 80 + 16 = 96 by
// 20 + 16 = 36, and the width and bottom tied to root are left out.
TEST_F(ViewLayout, FittingSizeCountsOnlyTheSubtree) {
  auto container = add(autoLayoutView());
  auto label = std::make_shared<ContentView>(Size{80, 20});
  container->addSubview(label);
  auto hidden = std::make_shared<View>(Rect(0, 0, 30, 200));  // a translated frame counts too
  container->addSubview(hidden);
  LayoutConstraint::activate({
      label->leadingAnchor().constraintEqualTo(container->leadingAnchor(), 8),
      label->trailingAnchor().constraintEqualTo(container->trailingAnchor(), -8),
      label->topAnchor().constraintEqualTo(container->topAnchor(), 8),
      label->bottomAnchor().constraintEqualTo(container->bottomAnchor(), -8),
      // Ties to the superview are left out of the measure.
      container->widthAnchor().constraintEqualTo(root->widthAnchor()),
      container->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
  });
  // The 200-high translated frame has no constraint to the container yet, so it leaves the height
  // at 36.
  EXPECT_EQ(container->fittingSize(), (Size{96, 36}));
  hidden->setFrame(Rect(0, 0, 30, 20));
  container->addConstraint(hidden->rightAnchor().constraintLessThanOrEqualTo(container->rightAnchor()));
  // The frame set after the constraint was added still counts. Its right edge at 200 + 30 = 230
  // must fit, so the width grows from 96 to 230.
  hidden->setFrame(Rect(200, 0, 30, 20));
  EXPECT_EQ(container->fittingSize(), (Size{230, 36}));
  auto leaf = std::make_shared<ContentView>(Size{12, 34});
  // A leaf's fitting size is its intrinsic size, and a view with neither content nor constraints
  // fits 0 x 0.
  EXPECT_EQ(leaf->fittingSize(), (Size{12, 34}));
  EXPECT_EQ(autoLayoutView()->fittingSize(), (Size{0, 0}));
}

// Two required widths, 100 and 200, cannot both hold. The one activated last is broken and logged,
// while the first keeps the frame at 100.
TEST_F(ViewLayout, AContradictingRequiredConstraintIsBrokenAndLogged) {
  auto view = add(autoLayoutView());
  view->setIdentifier("box");
  auto first = view->widthAnchor().constraintEqualToConstant(100);
  auto second = view->widthAnchor().constraintEqualToConstant(200);
  LayoutConstraint::activate({first, view->leftAnchor().constraintEqualTo(root->leftAnchor())});
  testing::internal::CaptureStderr();
  // Breaking happens at activation, not at the next layout, which is why stderr is captured around
  // setActive.
  second->setActive(true);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Unable to simultaneously satisfy constraints; breaking NSView[box].width == 200"),
            std::string::npos)
      << log;
  // A broken constraint stays active and waits to be retried when the constraint set changes.
  EXPECT_TRUE(second->isActive());
  EXPECT_TRUE(second->isBroken());
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(view->frame().width(), 100);
  // Once the other goes, the broken one takes effect; a constant that contradicts breaks it again.
  first->setActive(false);
  // Deactivating the rival is enough to unbreak it, before any layout runs.
  EXPECT_FALSE(second->isBroken());
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(view->frame().width(), 200);
  auto ceiling = view->widthAnchor().constraintLessThanOrEqualToConstant(300);
  ceiling->setActive(true);
  testing::internal::CaptureStderr();
  // 350 contradicts the required ceiling of 300, so changing the constant breaks it again. 250
  // fits and unbreaks it at once.
  second->setConstant(350);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(second->isBroken());
  second->setConstant(250);
  EXPECT_FALSE(second->isBroken());
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(view->frame().width(), 250);
}

// Content-size constraints break and come back like any other: a required compression resistance
// that contradicts a fixed width is logged and waits, takes effect once the width goes or the
// content fits, and a view that leaves while one waits leaves nothing behind.
TEST_F(ViewLayout, ARequiredContentSizeConstraintIsBrokenAndRetried) {
  // The label is 80 wide by content but held at 50 by a required width, which the default
  // compression resistance allows.
  auto label = std::make_shared<ContentView>(Size{80, 20});
  label->setIdentifier("label");
  add(label);
  auto narrow = label->widthAnchor().constraintEqualToConstant(50);
  LayoutConstraint::activate({narrow, label->leftAnchor().constraintEqualTo(root->leftAnchor()),
                              label->topAnchor().constraintEqualTo(root->topAnchor())});
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(label->frame().width(), 50);
  // Collects only content-size constraints, sorted so the check does not depend on the order the
  // view returns them in.
  auto reported = [&](Orientation orientation) {
    std::vector<std::string> descriptions;
    for (const auto& constraint : label->constraintsAffectingLayout(orientation)) {
      if (constraint->kind() == LayoutConstraint::Kind::contentSize) descriptions.push_back(constraint->description());
    }
    std::sort(descriptions.begin(), descriptions.end());
    return descriptions;
  };
  // Hugging is the <= 80 at 250 and resistance the >= 80 at 750, both derived from the 80-wide
  // intrinsic size.
  EXPECT_EQ(reported(Orientation::horizontal),
            (std::vector<std::string>{"NSView[label].width <= 80 @250", "NSView[label].width >= 80 @750"}));

  // Required resistance now contradicts the required 50. The layout breaks it and logs it without
  // a priority suffix, and it is no longer reported.
  label->setContentCompressionResistancePriority(layoutPriority::required, Orientation::horizontal);
  testing::internal::CaptureStderr();
  root->layoutSubtreeIfNeeded();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Unable to simultaneously satisfy constraints; breaking NSView[label].width >= 80\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(label->frame().width(), 50);
  EXPECT_EQ(reported(Orientation::horizontal), std::vector<std::string>{"NSView[label].width <= 80 @250"});
  narrow->setActive(false);
  root->layoutSubtreeIfNeeded();
  // With the rival gone, the resistance takes effect and reads back as required, with no @ suffix.
  EXPECT_EQ(label->frame().width(), 80);
  EXPECT_EQ(reported(Orientation::horizontal),
            (std::vector<std::string>{"NSView[label].width <= 80 @250", "NSView[label].width >= 80"}));

  // Content that outgrows a ceiling breaks it again; content that fits takes it back at once.
  auto ceiling = label->widthAnchor().constraintLessThanOrEqualToConstant(100);
  ceiling->setActive(true);
  // 120 outgrows the required ceiling of 100, so the rebuilt resistance of >= 120 is broken, while
  // hugging follows the new size as <= 120 @250.
  label->setSize(Size{120, 20});
  testing::internal::CaptureStderr();
  root->layoutSubtreeIfNeeded();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("breaking NSView[label].width >= 120\n"), std::string::npos);
  EXPECT_EQ(reported(Orientation::horizontal), std::vector<std::string>{"NSView[label].width <= 120 @250"});
  EXPECT_LE(label->frame().width(), 100);
  label->setSize(Size{60, 20});
  root->layoutSubtreeIfNeeded();
  // 60 fits under 100, so resistance comes back in the same layout. Both constraints are reported
  // and the width is 60.
  EXPECT_EQ(reported(Orientation::horizontal).size(), 2u);
  EXPECT_EQ(label->frame().width(), 60);

  // It leaves while broken; later removals retry what is left.
  label->setSize(Size{110, 20});
  testing::internal::CaptureStderr();
  root->layoutSubtreeIfNeeded();
  testing::internal::GetCapturedStderr();
  // The label leaves with its resistance still broken, and the resets drop the test's last
  // references to it and its constraints.
  label->removeFromSuperview();
  label.reset();
  narrow.reset();
  ceiling.reset();
  auto other = add(autoLayoutView());
  auto gone = other->widthAnchor().constraintEqualToConstant(10);
  // Activating and deactivating another constraint makes root's engine retry what it holds. None
  // of the label's constraints may remain, so root fits 0 x 0.
  gone->setActive(true);
  gone->setActive(false);
  EXPECT_EQ(root->fittingSize(), (Size{0, 0}));
}

// Hugging that becomes required, and then optional again, on a view already laid out.
TEST_F(ViewLayout, HuggingPriorityCrossesRequiredOnALaidOutView) {
  auto label = std::make_shared<ContentView>(Size{80, 20});
  add(label);
  auto stretch = label->widthAnchor().constraintEqualToConstant(300);
  stretch->setPriority(999);
  LayoutConstraint::activate({stretch, label->leftAnchor().constraintEqualTo(root->leftAnchor()),
                              label->topAnchor().constraintEqualTo(root->topAnchor())});
  root->layoutSubtreeIfNeeded();
  // The 999 wish for 300 beats the default hugging of 250.
  EXPECT_EQ(label->frame().width(), 300);
  EXPECT_FALSE(label->hasAmbiguousLayout());
  label->setContentHuggingPriority(layoutPriority::required, Orientation::horizontal);
  root->layoutSubtreeIfNeeded();
  // Required hugging forbids growing past the 80 content width, so the 999 wish loses.
  EXPECT_EQ(label->frame().width(), 80);
  EXPECT_EQ(label->fittingSize(), (Size{80, 20}));
  // The engine's own measure with true reports 0 x 0 while only hugging is required. It reports 80
  // wide once compression resistance is required as well.
  EXPECT_EQ(LayoutEngine::existing(*root)->fittingSize(*label, true), (Size{0, 0}));
  label->setContentHuggingPriority(layoutPriority::required, Orientation::vertical);
  EXPECT_EQ(LayoutEngine::existing(*root)->fittingSize(*label, true), (Size{0, 0}));
  label->setContentCompressionResistancePriority(layoutPriority::required, Orientation::horizontal);
  EXPECT_EQ(LayoutEngine::existing(*root)->fittingSize(*label, true), (Size{80, 0}));
  label->setContentHuggingPriority(700, Orientation::horizontal);
  label->setContentCompressionResistancePriority(750, Orientation::horizontal);
  root->layoutSubtreeIfNeeded();
  // Both content priorities are back below 999, so the wish for 300 wins again. The four
  // horizontal constraints include hugging and resistance alongside left and stretch.
  EXPECT_EQ(label->frame().width(), 300);
  EXPECT_EQ(label->constraintsAffectingLayout(Orientation::horizontal).size(), 4u);
  // An axis that loses its metric loses its constraints.
  label->setSize(Size{noIntrinsicMetric, 20});
  root->layoutSubtreeIfNeeded();
  // Without a width metric, the hugging and resistance constraints are dropped, leaving left and
  // stretch.
  EXPECT_EQ(label->constraintsAffectingLayout(Orientation::horizontal).size(), 2u);
}

// A frame is as firm as a required constraint: one that cannot fit beside it is broken and logged,
// and a window's content needs at least what its required constraints ask.
TEST_F(ViewLayout, RequiredConstraintsThatCannotFitAFrameAreBrokenAndLogged) {
  auto b = add(autoLayoutView());
  b->setIdentifier("b");
  LayoutConstraint::activate({b->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 130),
                              b->trailingAnchor().constraintLessThanOrEqualTo(root->trailingAnchor()),
                              b->topAnchor().constraintEqualTo(root->topAnchor()),
                              b->heightAnchor().constraintEqualToConstant(10)});
  // Leading 130, with trailing at most root's trailing, caps b at 400 - 130 = 270. A required 400
  // cannot fit beside root's frame, so it is broken on activation.
  auto wide = b->widthAnchor().constraintEqualToConstant(400);
  testing::internal::CaptureStderr();
  wide->setActive(true);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("breaking NSView[b].width == 400"), std::string::npos) << log;
  EXPECT_TRUE(wide->isBroken());
  root->layoutSubtreeIfNeeded();
  EXPECT_LE(b->frame().maxX(), 400);

  Window window(Size{300, 200});
  auto field = std::make_shared<ContentView>(Size{noIntrinsicMetric, 22});
  window.contentView()->addSubview(field);
  View& content = *window.contentView();
  LayoutConstraint::activate({field->leadingAnchor().constraintEqualTo(content.leadingAnchor(), 20),
                              field->trailingAnchor().constraintEqualTo(content.trailingAnchor(), -20),
                              field->widthAnchor().constraintGreaterThanOrEqualToConstant(100),
                              field->heightAnchor().constraintEqualToConstant(22),
                              field->topAnchor().constraintEqualTo(content.topAnchor(), 10),
                              field->bottomAnchor().constraintLessThanOrEqualTo(content.bottomAnchor(), -10)});
  // The window's minimum comes from the required constraints: 20 + 100 + 20 = 140 wide and 10 + 22
  // + 10 = 42 high.
  EXPECT_EQ(window.contentMinSize(), (Size{140, 42}));
  field->widthAnchor().constraintGreaterThanOrEqualToConstant(160)->setActive(true);
  // The larger floor wins: 20 + 160 + 20 = 200.
  EXPECT_EQ(window.contentMinSize(), (Size{200, 42}));
}

TEST_F(ViewLayout, ReportsAmbiguityAndTheConstraintsPerAxis) {
  auto view = add(autoLayoutView());
  auto left = view->leftAnchor().constraintEqualTo(root->leftAnchor(), 4);
  auto width = view->widthAnchor().constraintGreaterThanOrEqualToConstant(10);
  LayoutConstraint::activate({left, width});
  // A left edge with only a lower bound on width leaves the width free, so the layout is
  // ambiguous.
  EXPECT_TRUE(view->hasAmbiguousLayout());
  EXPECT_EQ(view->constraintsAffectingLayout(Orientation::horizontal).size(), 2u);
  EXPECT_TRUE(view->constraintsAffectingLayout(Orientation::vertical).empty());
  auto fixed = view->widthAnchor().constraintEqualToConstant(40);
  fixed->setPriority(10);
  LayoutConstraint::activate({fixed, view->topAnchor().constraintEqualTo(root->topAnchor()),
                              view->heightAnchor().constraintEqualTo(root->heightAnchor(), 0.5, 0)});
  // Even a priority-10 width pins the free value, so the ambiguity is gone.
  EXPECT_FALSE(view->hasAmbiguousLayout());
  EXPECT_EQ(view->constraintsAffectingLayout(Orientation::vertical).size(), 2u);
  // Two siblings that may trade space at the same priority are ambiguous.
  auto a = add(std::make_shared<ContentView>(Size{50, 10}));
  auto b = add(std::make_shared<ContentView>(Size{50, 10}));
  LayoutConstraint::activate({a->leftAnchor().constraintEqualTo(root->leftAnchor()),
                              b->leftAnchor().constraintEqualTo(a->rightAnchor()),
                              b->rightAnchor().constraintEqualTo(root->rightAnchor()),
                              a->topAnchor().constraintEqualTo(root->topAnchor()),
                              b->topAnchor().constraintEqualTo(root->topAnchor())});
  // Both 50-wide views hug at 250 in 400 points, so how the spare 300 splits is open. b's 251
  // makes b keep its 50 and a take the rest.
  EXPECT_TRUE(a->hasAmbiguousLayout());
  b->setContentHuggingPriority(251, Orientation::horizontal);
  EXPECT_FALSE(a->hasAmbiguousLayout());
  EXPECT_FALSE(root->hasAmbiguousLayout());  // its frame is its own
  // A translated frame stands for constraints on both axes, in the solver or not.
  auto standalone = std::make_shared<View>(Rect(0, 0, 400, 300));
  const auto frameWidth = standalone->constraintsAffectingLayout(Orientation::horizontal);
  ASSERT_EQ(frameWidth.size(), 1u);
  EXPECT_EQ(frameWidth[0]->kind(), LayoutConstraint::Kind::autoresizingMask);
  EXPECT_EQ(frameWidth[0]->description(), "NSView.width == 400 @999.99");
  auto placed = std::make_shared<View>(Rect(1, 2, 3, 4));
  root->addSubview(placed);
  EXPECT_EQ(placed->constraintsAffectingLayout(Orientation::vertical).size(), 2u);
  const auto rootWidth = root->constraintsAffectingLayout(Orientation::horizontal);
  EXPECT_EQ(std::count_if(rootWidth.begin(), rootWidth.end(),
                          [](const auto& c) { return c->kind() == LayoutConstraint::Kind::autoresizingMask; }),
            1);
}

TEST_F(ViewLayout, RemovingASubtreeDropsTheConstraintsThatCrossTheCut) {
  auto group = add(autoLayoutView());
  auto inner = add(autoLayoutView(), group.get());
  auto outside = add(autoLayoutView());
  auto crossing = inner->leftAnchor().constraintEqualTo(outside->rightAnchor());
  auto within = inner->widthAnchor().constraintEqualTo(group->widthAnchor());
  auto toParent = group->topAnchor().constraintEqualTo(root->topAnchor());
  LayoutConstraint::activate({crossing, within, toParent});
  // A constraint between inner and outside is installed on their nearest common ancestor, root.
  EXPECT_EQ(crossing->installedView(), root.get());
  root->addSubview(group);  // moving to the front keeps constraints
  EXPECT_EQ(root->subviews().back(), group);
  EXPECT_TRUE(crossing->isActive());
  EXPECT_EQ(within->installedView(), group.get());
  // Removal cuts crossing, from inner to outside, and toParent, from group to root, leaving root
  // with none. within lies wholly inside group and stays active there.
  group->removeFromSuperview();
  EXPECT_FALSE(crossing->isActive());
  EXPECT_FALSE(toParent->isActive());
  EXPECT_TRUE(within->isActive());
  EXPECT_EQ(root->constraints().size(), 0u);
  EXPECT_EQ(group->constraints().size(), 1u);
  // A constraint whose item goes away is deactivated and forgets the item.
  auto lonely = outside->widthAnchor().constraintEqualTo(inner->widthAnchor());
  outside->removeFromSuperview();
  outside.reset();
  // The constraint does not keep its item alive: once outside is released, firstItem reads
  // nullptr.
  EXPECT_EQ(lonely->firstItem(), nullptr);
  EXPECT_FALSE(lonely->isActive());
}

TEST_F(ViewLayout, FrameManagedContainersSetChildFramesUntilNothingChanges) {
  // Like a tab page or the window's content: lays its one child out inset by 5.
  class Inset : public View {
   public:
    // Inset places its child by frame, not by constraints. The constraints inside the flipped page
    // then solve against whatever frame Inset gave it.
    void layout() override {
      ++layouts;
      // Subtracting 10 from each dimension keeps an inset of 5 on all four sides.
      if (!subviews().empty()) subviews().front()->setFrame(Rect(5, 5, frame().width() - 10, frame().height() - 10));
    }
    int layouts = 0;
  };
  Window window(Size{200, 100});
  auto container = std::make_shared<Inset>();
  window.setContentView(container);
  auto page = std::make_shared<FlippedView>();
  container->addSubview(page);
  auto content = add(autoLayoutView(), page.get());
  LayoutConstraint::activate({
      content->leftAnchor().constraintEqualTo(page->leftAnchor()),
      content->rightAnchor().constraintEqualTo(page->rightAnchor()),
      content->topAnchor().constraintEqualTo(page->topAnchor(), 3),
      content->bottomAnchor().constraintEqualTo(page->bottomAnchor()),
  });
  window.layoutIfNeeded();
  EXPECT_EQ(page->frame(), Rect(5, 5, 190, 90));
  // The page is flipped, so content starts 3 down and is 90 - 3 = 87 high.
  EXPECT_EQ(content->frame(), Rect(0, 3, 190, 87));
  EXPECT_EQ(content->window(), &window);
  window.setContentSize(Size{300, 120});
  window.layoutIfNeeded();
  // Content of 300 x 120 gives a page of 290 x 110, and content 110 - 3 = 107 high.
  EXPECT_EQ(content->frame(), Rect(0, 3, 290, 107));
  // Inset ran once per layoutIfNeeded, so the frame it set did not send it into further passes.
  EXPECT_EQ(container->layouts, 2);
}

// A row stack inside a leading-aligned column keeps the width its content asks for.
TEST_F(ViewLayout, NestedStacksKeepTheirFittingSize) {
  auto column = std::make_shared<StackView>();
  column->setTranslatesAutoresizingMaskIntoConstraints(false);
  column->setOrientation(Orientation::vertical);
  column->setAlignment(LayoutAttribute::leading);
  add(column);
  LayoutConstraint::activate({column->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                              column->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
                              column->topAnchor().constraintEqualTo(root->topAnchor())});
  auto row = std::make_shared<StackView>();
  row->addArrangedSubview(std::make_shared<ContentView>(Size{30, 10}));
  row->addArrangedSubview(std::make_shared<ContentView>(Size{46, 12}));
  column->addArrangedSubview(row);
  column->addArrangedSubview(std::make_shared<ContentView>(Size{200, 20}));
  root->layoutSubtreeIfNeeded();
  // 30 + 46 with the stack's 8 between gives 84. Leading alignment keeps the row at x 0 instead of
  // stretching it to the column's 400.
  EXPECT_EQ(row->frame().width(), 84);
  EXPECT_EQ(row->frame().minX(), 0);
  EXPECT_FALSE(row->hasAmbiguousLayout());
  EXPECT_EQ(column->frame().width(), 400);
}

// Adding, hiding and removing arranged views changes only the constraints next to them.
TEST_F(ViewLayout, StackChangesTouchOnlyTheirNeighbours) {
  auto column = std::make_shared<StackView>();
  column->setTranslatesAutoresizingMaskIntoConstraints(false);
  column->setOrientation(Orientation::vertical);
  add(column);
  LayoutConstraint::activate({column->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                              column->topAnchor().constraintEqualTo(root->topAnchor())});
  std::vector<std::shared_ptr<View>> views;
  for (int i = 0; i < 20; ++i) {
    views.push_back(std::make_shared<ContentView>(Size{50, 10}));
    column->addArrangedSubview(views.back());
  }
  auto kept = [&](const std::vector<LayoutConstraintPtr>& before) {
    return std::count_if(before.begin(), before.end(), [](const auto& c) { return c->isActive(); });
  };
  const std::vector<LayoutConstraintPtr> before = column->constraints();
  views[10]->setHidden(true);
  // Hiding one view may replace at most 8 of the column's constraints, and the rest must stay
  // active.
  EXPECT_GE(kept(before), static_cast<long>(before.size()) - 8);
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(views[11]->frame().minY(), views[9]->frame().minY() - 18);  // y up: 10 high, 8 apart
  const std::vector<LayoutConstraintPtr> again = column->constraints();
  column->addArrangedSubview(std::make_shared<ContentView>(Size{50, 10}));
  // Appending may touch at most 4 constraints, those at the end of the column.
  EXPECT_GE(kept(again), static_cast<long>(again.size()) - 4);
  root->layoutSubtreeIfNeeded();
  // 21 arranged views with one hidden leave 20 visible, each 10 high, with 19 gaps of 8: 352.
  EXPECT_EQ(column->frame().height(), 20 * 10 + 19 * 8);
}

TEST_F(ViewLayout, LayoutGuidesTakePartLikeViews) {
  auto guide = std::make_shared<LayoutGuide>();
  root->addLayoutGuide(guide);
  auto view = add(autoLayoutView());
  LayoutConstraint::activate({
      guide->leftAnchor().constraintEqualTo(root->leftAnchor(), 20),
      guide->widthAnchor().constraintEqualToConstant(60),
      guide->topAnchor().constraintEqualTo(root->topAnchor(), 10),
      guide->heightAnchor().constraintEqualToConstant(40),
      view->leftAnchor().constraintEqualTo(guide->rightAnchor()),
      view->topAnchor().constraintEqualTo(guide->bottomAnchor()),
      view->widthAnchor().constraintEqualToConstant(1),
      view->heightAnchor().constraintEqualToConstant(1),
  });
  root->layoutSubtreeIfNeeded();
  // The guide is at left 20 and 10 from the top, so y = 300 - 10 - 40 = 250. The view sits at its
  // right edge, x 80, and just below its bottom, 250 - 1 = 249.
  EXPECT_EQ(guide->layoutFrame(), Rect(20, 250, 60, 40));
  EXPECT_EQ(view->frame(), Rect(80, 249, 1, 1));
  root->removeLayoutGuide(guide.get());
  // Each constraint installed on root mentioned the guide, so removing the guide empties root. The
  // view's own width and height stay on the view.
  EXPECT_TRUE(root->constraints().empty());
  EXPECT_EQ(view->constraints().size(), 2u);
}

TEST_F(ViewLayout, ConvertsBetweenFlippedAndUnflippedViews) {
  auto flipped = std::make_shared<FlippedView>(Rect(10, 20, 100, 50));
  root->addSubview(flipped);
  auto inner = std::make_shared<View>(Rect(5, 5, 20, 10));
  flipped->addSubview(inner);
  // inner's bottom-left corner: 5 down in the flipped view means 15 + 20 up in the root.
  EXPECT_EQ(inner->convertPointToView(Point{0, 0}, root.get()), (Point{15, 55}));
  // 0,10 is inner's top-left, which lands on its origin 5,5 in the flipped view.
  EXPECT_EQ(inner->convertPointToView(Point{0, 10}, flipped.get()), (Point{5, 5}));
  EXPECT_EQ(root->convertPointToView(Point{15, 55}, inner.get()), (Point{0, 0}));
  EXPECT_EQ(inner->convertRectToView(inner->bounds(), nullptr), Rect(15, 55, 20, 10));
  EXPECT_EQ(inner->convertRectFromView(Rect(15, 55, 20, 10), root.get()), inner->bounds());
}

TEST_F(ViewLayout, DescribesConstraints) {
  auto a = add(autoLayoutView());
  auto b = add(autoLayoutView());
  a->setIdentifier("A");
  b->setIdentifier("B");
  auto gap = a->rightAnchor().constraintEqualTo(b->leftAnchor(), -8);
  gap->setPriority(750);
  gap->setIdentifier("A.right(B)");
  // The identifier leads the description. A negative constant reads as minus 8, and an optional
  // priority is appended after @.
  EXPECT_EQ(gap->description(), "A.right(B): NSView[A].right == NSView[B].left - 8 @750");
  gap->setIdentifier("");
  EXPECT_EQ(gap->identifier(), "");
  EXPECT_EQ(gap->description(), "NSView[A].right == NSView[B].left - 8 @750");
  // A multiplier reads as 2 * and a positive constant as + 1. A required priority adds no suffix.
  EXPECT_EQ(a->widthAnchor().constraintEqualTo(b->widthAnchor(), 2, 1)->description(),
            "NSView[A].width == 2 * NSView[B].width + 1");
  EXPECT_EQ(a->heightAnchor().constraintGreaterThanOrEqualToConstant(20)->description(), "NSView[A].height >= 20");
}

namespace {
std::size_t constraintsIn(const View& view) {
  const LayoutEngine* engine = LayoutEngine::existing(view);
  // Counts what the tree's engine solver holds, or 0 when no engine has been made for that tree.
  return engine != nullptr ? engine->solver().constraintCount() : 0;
}

// A group 20 high holding a box pinned 10 from its leading edge and 10 from its trailing one.
std::shared_ptr<View> makeGroup(std::shared_ptr<View>& box) {
  // box is an out parameter filled with the inner view. The group gets no width of its own, so
  // whoever pins or frames it decides the box's width.
  auto group = autoLayoutView();
  box = autoLayoutView();
  group->addSubview(box);
  LayoutConstraint::activate({box->leadingAnchor().constraintEqualTo(group->leadingAnchor(), 10),
                              box->trailingAnchor().constraintEqualTo(group->trailingAnchor(), -10),
                              box->topAnchor().constraintEqualTo(group->topAnchor()),
                              box->bottomAnchor().constraintEqualTo(group->bottomAnchor()),
                              group->heightAnchor().constraintEqualToConstant(20)});
  return group;
}

void pinAcrossTop(View& group, View& content) {
  // No bottom constraint is added: the group's required height of 20 sets its vertical size.
  LayoutConstraint::activate({group.leadingAnchor().constraintEqualTo(content.leadingAnchor()),
                              group.trailingAnchor().constraintEqualTo(content.trailingAnchor()),
                              group.topAnchor().constraintEqualTo(content.topAnchor())});
}
}  // namespace

// Each window, and each tree that is in none, solves in an engine of its own; a subtree that
// moves takes its constraints along, and the tree it left keeps none of them.
TEST(ViewLayoutEngines, WindowsAndLooseTreesSolveApart) {
  Window narrow(Size{200, 100});
  Window wide(Size{500, 100});
  std::shared_ptr<View> box;
  auto group = makeGroup(box);
  group->setFrame(Rect(0, 0, 120, 20));
  group->setTranslatesAutoresizingMaskIntoConstraints(true);
  group->layoutSubtreeIfNeeded();  // a loose tree lays out in its own engine
  // With a translated frame 120 wide, the box is 120 - 10 - 10 = 100.
  EXPECT_EQ(box->frame(), Rect(10, 0, 100, 20));
  EXPECT_NE(LayoutEngine::existing(*group), nullptr);

  narrow.layoutIfNeeded();
  wide.layoutIfNeeded();
  EXPECT_NE(LayoutEngine::existing(*narrow.contentView()), LayoutEngine::existing(*wide.contentView()));
  const std::size_t narrowAlone = constraintsIn(*narrow.contentView());
  const std::size_t wideAlone = constraintsIn(*wide.contentView());
  // Switched off before joining, so the 120 frame does not enter narrow's engine. The pins decide
  // instead, giving the box 200 - 20 = 180.
  group->setTranslatesAutoresizingMaskIntoConstraints(false);
  narrow.contentView()->addSubview(group);
  pinAcrossTop(*group, *narrow.contentView());
  narrow.layoutIfNeeded();
  EXPECT_EQ(box->frame(), Rect(10, 0, 180, 20));
  EXPECT_GT(constraintsIn(*narrow.contentView()), narrowAlone);
  // The group's constraints went into narrow's engine only, so wide's count is unchanged.
  EXPECT_EQ(constraintsIn(*wide.contentView()), wideAlone);

  // A contradiction in one window is broken there and leaves the other as it was.
  auto tooWide = box->widthAnchor().constraintEqualToConstant(300);
  testing::internal::CaptureStderr();
  // 300 cannot fit in the 180 that narrow leaves, so it breaks there.
  tooWide->setActive(true);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(tooWide->isBroken());
  tooWide->setActive(false);

  wide.contentView()->addSubview(group);
  // Moving the group takes its constraints out of narrow, which drops back to its own count.
  // Pinned in wide, the box becomes 500 - 20 = 480.
  EXPECT_EQ(constraintsIn(*narrow.contentView()), narrowAlone);
  pinAcrossTop(*group, *wide.contentView());
  wide.layoutIfNeeded();
  EXPECT_EQ(box->frame(), Rect(10, 0, 480, 20));
  group->removeFromSuperview();
  EXPECT_EQ(constraintsIn(*wide.contentView()), wideAlone);
  group->setTranslatesAutoresizingMaskIntoConstraints(true);
  group->setFrame(Rect(0, 0, 400, 20));
  // Loose again with a translated 400 frame, it solves in its own engine: 400 - 20 = 380, with
  // nothing ambiguous.
  group->layoutSubtreeIfNeeded();
  EXPECT_EQ(box->frame().width(), 380);
  EXPECT_FALSE(box->hasAmbiguousLayout());
}

// A row that lays out independently is solved by an engine of its own within the frame its owner
// gives it: adding and removing rows leaves the window's engine as it was.
TEST(ViewLayoutEngines, RowsLayOutOnTheirOwn) {
  Window window(Size{300, 200});
  View& content = *window.contentView();
  auto header = std::make_shared<ContentView>(Size{80, 17});
  content.addSubview(header);
  LayoutConstraint::activate({header->leadingAnchor().constraintEqualTo(content.leadingAnchor(), 8),
                              header->topAnchor().constraintEqualTo(content.topAnchor(), 8)});
  window.layoutIfNeeded();
  const std::size_t windowAlone = constraintsIn(content);

  std::vector<std::shared_ptr<View>> rows;
  std::vector<std::shared_ptr<View>> fields;
  for (int i = 0; i < 3; ++i) {
    // Each row gets a frame from its owner, 24 high and stacked from y 30 in the window's
    // flipped-or-not content coordinates.
    auto row = std::make_shared<FlippedView>(Rect(0, 30 + 24 * i, 300, 24));
    row->setLaysOutIndependently(true);
    content.addSubview(row);
    auto label = std::make_shared<ContentView>(Size{50, 17}, 13.0);
    auto field = std::make_shared<ContentView>(Size{noIntrinsicMetric, 22}, 15.0);
    row->addSubview(label);
    row->addSubview(field);
    LayoutConstraint::activate({label->leadingAnchor().constraintEqualTo(row->leadingAnchor(), 4),
                                field->leadingAnchor().constraintEqualTo(label->trailingAnchor(), 8),
                                field->trailingAnchor().constraintEqualTo(row->trailingAnchor(), -4),
                                field->centerYAnchor().constraintEqualTo(row->centerYAnchor()),
                                label->firstBaselineAnchor().constraintEqualTo(field->firstBaselineAnchor())});
    rows.push_back(row);
    fields.push_back(field);
  }
  // Constraints inside the independent rows never reach the window's engine.
  EXPECT_EQ(constraintsIn(content), windowAlone);
  window.layoutIfNeeded();
  // x = 4 + 50 + 8 = 62, width 300 - 62 - 4 = 234, and centred in the 24-high row at (24 - 22) / 2
  // = 1.
  EXPECT_EQ(fields[2]->frame(), Rect(62, 1, 234, 22));
  EXPECT_EQ(rows[2]->frame(), Rect(0, 78, 300, 24));
  EXPECT_FALSE(fields[1]->hasAmbiguousLayout());

  // The owner resizes a row: it lays out again within its new frame.
  rows[1]->setFrame(Rect(0, 54, 200, 30));
  window.layoutIfNeeded();
  // With the new 200 x 30 frame, the width is 200 - 62 - 4 = 134 and y is (30 - 22) / 2 = 4.
  EXPECT_EQ(fields[1]->frame(), Rect(62, 4, 134, 22));
  rows[0]->removeFromSuperview();
  EXPECT_EQ(constraintsIn(content), windowAlone);
  // A removed row keeps the frames last solved for it.
  EXPECT_EQ(fields[0]->frame().width(), 234);

  // A row that does not translate its frame takes its size from its content.
  auto sized = std::make_shared<View>();
  sized->setLaysOutIndependently(true);
  sized->setTranslatesAutoresizingMaskIntoConstraints(false);
  content.addSubview(sized);
  auto text = std::make_shared<ContentView>(Size{120, 17});
  sized->addSubview(text);
  LayoutConstraint::activate({text->leadingAnchor().constraintEqualTo(sized->leadingAnchor(), 6),
                              text->trailingAnchor().constraintEqualTo(sized->trailingAnchor(), -6),
                              text->topAnchor().constraintEqualTo(sized->topAnchor(), 2),
                              text->bottomAnchor().constraintEqualTo(sized->bottomAnchor(), -2)});
  window.layoutIfNeeded();
  // With no translated frame, the row sizes to its content: 120 + 6 + 6 = 132 by 17 + 2 + 2 = 21.
  EXPECT_EQ(sized->frame().size, (Size{132, 21}));
  EXPECT_EQ(constraintsIn(content), windowAlone);

  // Made independent after the fact, a group leaves the window's engine with all it holds.
  std::shared_ptr<View> box;
  auto group = makeGroup(box);
  content.addSubview(group);
  pinAcrossTop(*group, content);
  window.layoutIfNeeded();
  group->setLaysOutIndependently(true);
  // The window's count is back to what it held alone, so the pins to content left along with the
  // group's inner constraints.
  EXPECT_EQ(constraintsIn(content), windowAlone);
  group->setTranslatesAutoresizingMaskIntoConstraints(true);
  group->setFrame(Rect(0, 0, 100, 20));
  window.layoutIfNeeded();
  // Now placed by a translated 100 frame, the box is 100 - 20 = 80.
  EXPECT_EQ(box->frame(), Rect(10, 0, 80, 20));
  group->setLaysOutIndependently(false);
  // Back in the window's engine, the group's constraints count there again.
  EXPECT_GT(constraintsIn(content), windowAlone);
}

TEST(ViewLayoutDeathTest, NoConstraintReachesIntoARowThatLaysOutOnItsOwn) {
  auto root = std::make_shared<View>(Rect(0, 0, 100, 100));
  auto row = std::make_shared<View>(Rect(0, 0, 100, 20));
  row->setLaysOutIndependently(true);
  root->addSubview(row);
  auto inner = autoLayoutView();
  row->addSubview(inner);
  auto reaching = inner->leftAnchor().constraintEqualTo(root->leftAnchor());
  // Activating a constraint from inside an independent row to a view outside it aborts with this
  // message.
  EXPECT_DEATH(reaching->setActive(true), "lays out independently");
}

TEST(ViewLayoutDeathTest, ProgrammingErrorsStop) {
  auto a = std::make_shared<View>();
  auto b = std::make_shared<View>();
  auto unrelated = a->leftAnchor().constraintEqualTo(b->leftAnchor());
  // Two views with no common ancestor leave the constraint nowhere to be installed.
  EXPECT_DEATH(unrelated->setActive(true), "have no common ancestor");
  auto width = a->widthAnchor().constraintEqualToConstant(3);
  width->setActive(true);
  // Lowering an active required priority to an optional one aborts.
  EXPECT_DEATH(width->setPriority(500), "Mutating a priority from required to not");
  // Adding a view as its own subview aborts.
  EXPECT_DEATH(a->addSubview(a), "inside itself");
}
