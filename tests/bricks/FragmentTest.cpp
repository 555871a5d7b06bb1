// Fragments in their stacks: installation while building, visibility from a variable, from a
// stored setting and from observed defaults keys; the core directives' views and grid code blocks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/core/PumpedMainExecutor.h"
#include "../core/DebugTraces.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/RecordingDrawingContext.h"
#include "TestDirectives.h"
#include "toolkit/bricks/BuildDirectiveBuilder.h"
#include "toolkit/bricks/BuildDirectivesCore.h"
#include "toolkit/bricks/CoreDirectives.h"
#include "toolkit/bricks/FragmentStackView.h"
#include "toolkit/bricks/GridWall.h"
#include "toolkit/bricks/HideableFragmentWall.h"
#include "toolkit/variables/StraightVariable.h"
#include "toolkit/variables/UserDefaultsVariable.h"
#include "../core/TempDir.h"

using namespace pellora;
using namespace pellora::testing_directives;
using platform::View;
using ::testing::ElementsAre;
namespace D = BuildDirectivesNamespace;
namespace visibility = platform::stackViewVisibilityPriority;

namespace {
// This program's user defaults live in a temporary folder, removed at exit.
const std::filesystem::path defaultsFolder = [] {
  // Runs during static initialisation, before any test reaches the standard defaults.
  std::filesystem::path folder = pellora::testing::temporaryFolderRemovedAtExit("pellora-fragments");
  ::setenv("PELLORA_DEFAULTS", (folder / "defaults.json").c_str(), 1);
  return folder;
}();

// A 200 by 300 vertical stack with 2-point gaps and no insets; the gaps enter the height sums
// below.
std::shared_ptr<FragmentStackView> column() {
  auto stack = std::make_shared<FragmentStackView>(platform::Rect(0, 0, 200, 300));
  stack->setOrientation(platform::Orientation::vertical);
  stack->setSpacing(2);
  stack->setEdgeInsets(platform::EdgeInsets{});
  return stack;
}

// A fragment stack as a container directive, so fragments are built inside it.
std::shared_ptr<Container<FragmentStackView>> stackOf(ContainerCreatingBuildDirective::ChildDirectives children) {
  // The container makes the stack with column() and builds the children from the closure inside
  // it.
  return std::make_shared<Container<FragmentStackView>>(column, std::move(children));
}

// Replaces the real installation, recording only the stack passed in each time.
class CountingFragment : public pellora::FragmentWall {
 public:
  void install(FragmentStackView& stack) override { installedIn.push_back(&stack); }
  std::vector<FragmentStackView*> installedIn;
};
}  // namespace

TEST(Fragments, AFragmentBuiltInAStackIsInstalledThereAsWideAsTheStack) {
  // The width and height decorators join the installation decorator, which makes three.
  const auto fragment = D::FragmentWall::make()->width(400)->height(30);
  ASSERT_EQ(fragment->decorators.size(), 3u);
  EXPECT_NE(dynamic_cast<CodeBlockDecorator*>(fragment->decorators[0].get()), nullptr) << "installation stays first";
  const auto assembly = build({stackOf([&] { return BuildDirectiveBuilder::buildBlock(fragment); })});
  auto& stack = static_cast<FragmentStackView&>(*assembly->views[0]);
  ASSERT_EQ(stack.arrangedSubviews().size(), 1u);
  View& wall = *stack.arrangedSubviews()[0];
  EXPECT_EQ(wall.className(), "FragmentWall");
  const auto& installed = stack.constraints();
  // Exactly one constraint ties the wall's width to the stack's, so the installed wall spans the
  // stack.
  EXPECT_EQ(std::count_if(installed.begin(), installed.end(),
                          [&](const platform::LayoutConstraintPtr& c) {
                            return c->firstItem() == &wall && c->firstAttribute() == platform::LayoutAttribute::width &&
                                   c->secondItem() == &stack && c->secondAttribute() == platform::LayoutAttribute::width;
                          }),
            1);

  // install is called with the stack, once.
  auto counting = std::make_shared<CountingFragment>();
  auto stack2 = column();
  stack2->addSubview(counting);
  // The fragment was only added as a subview; run directly with no binding or assembly, the
  // executable finds that stack, calls install once and leaves the fragment among the arranged
  // subviews.
  D::FragmentInstallationExecutable().execute(*counting, nullptr, nullptr);
  EXPECT_THAT(counting->installedIn, ElementsAre(stack2.get()));
  EXPECT_EQ(stack2->arrangedSubviews().size(), 1u);
  // Outside a fragment stack (at the top level of a build, for one) nothing happens.
  const auto topLevel = build({D::FragmentWall::make()});
  // A top-level fragment has no stack to join and stays without a superview.
  EXPECT_EQ(topLevel->views[0]->superview(), nullptr);
}

TEST(Fragments, ADynamicFragmentFollowsItsVariableAndGivesItsSpaceBack) {
  auto paths = std::make_shared<StraightVariable<std::vector<std::string>>>(std::vector<std::string>());
  const DebugTracesOn traces;
  ::testing::internal::CaptureStderr();
  const auto preview = D::DynamicFragmentWall<std::vector<std::string>>::showWhen(
      paths, [](const std::vector<std::string>& p) { return !p.empty(); }, nullptr);
  const auto assembly = build({stackOf([&] {
    return BuildDirectiveBuilder::buildBlock(D::FragmentWall::make()->height(100), preview->height(50),
                                             D::FragmentWall::make()->height(20));
  })});
  const std::string log = ::testing::internal::GetCapturedStderr();
  for (const char* line : {"first", "second", "DynamicFragmentWall building container", "frag wall bind - init 1",
                           "frag wall bind - init 3"}) {
    // Each line must appear with the " pellora: " prefix and a newline; their order isn't checked.
    EXPECT_NE(log.find(std::string(" pellora: ") + line + "\n"), std::string::npos) << line;
  }
  auto& stack = static_cast<FragmentStackView&>(*assembly->views[0]);
  View& fragment = *stack.arrangedSubviews()[1];
  // Only the dynamic fragment gets a binding, looked up by its view.
  ASSERT_EQ(assembly->bindingsByView.size(), 1u);
  EXPECT_NE(dynamic_cast<FragmentWallBinding<std::vector<std::string>>*>(assembly->bindingsByView.find(fragment).get()),
            nullptr);
  // Before activation the predicate hasn't been applied, so all three fragments count toward the
  // height.
  EXPECT_EQ(stack.visibilityPriority(fragment), visibility::mustHold) << "nothing before activation";
  const double shownHeight = stack.fittingSize().height;
  // Three fragments and two 2-point gaps: 174.
  EXPECT_EQ(shownHeight, 100 + 2 + 50 + 2 + 20);

  assembly->activate();
  EXPECT_EQ(stack.visibilityPriority(fragment), visibility::notVisible);
  // The hidden fragment gives back its 50 points and one gap: 174 − 52 = 122.
  EXPECT_EQ(stack.fittingSize().height, shownHeight - 52);
  stack.layoutSubtreeIfNeeded();
  EXPECT_EQ(fragment.superview(), &stack) << "a hidden fragment stays a subview";
  // Setting the variable changes the fragment's visibility at once, before any layout pass.
  paths->setValue({"/photos/a.jpg"});
  EXPECT_EQ(stack.visibilityPriority(fragment), visibility::mustHold);
  stack.layoutSubtreeIfNeeded();
  EXPECT_EQ(fragment.frame().height(), 50);
  paths->setValue({});
  EXPECT_EQ(stack.visibilityPriority(fragment), visibility::notVisible);
}

TEST(Fragments, ABindingOutsideAStackWaitsUntilTheFragmentIsInOne) {
  auto hidden = std::make_shared<StraightVariable<bool>>(true);
  const auto assembly = build({D::DynamicFragmentWall<bool>::hideWhen(hidden, [](bool h) { return h; }, nullptr)});
  assembly->activate();
  View& fragment = *assembly->views[0];
  auto stack = column();
  stack->addArrangedSubview(fragment.shared_from_this());
  // Joining a stack doesn't apply the predicate, so the fragment stays shown until the variable
  // reports again.
  EXPECT_EQ(stack->visibilityPriority(fragment), visibility::mustHold);
  // The value was already true, yet assigning it again notifies the binding, which now finds the
  // stack and hides the fragment.
  hidden->setValue(true);
  EXPECT_EQ(stack->visibilityPriority(fragment), visibility::notVisible);
}

TEST(Fragments, AFragmentFollowsAStoredSetting) {
  platform::UserDefaults::standard().remove("test.showsPreview");
  // The key was removed first, so the variable starts from its fallback false and the fragment
  // starts hidden.
  auto shows = UserDefaultsVariable<bool>::make("test.showsPreview", false);
  const auto assembly = build({stackOf([&] {
    return BuildDirectiveBuilder::buildBlock(D::DynamicFragmentWall<bool>::showWhen(shows, [](bool s) { return s; }, nullptr));
  })});
  assembly->activate();
  auto& stack = static_cast<FragmentStackView&>(*assembly->views[0]);
  View& fragment = *stack.arrangedSubviews()[0];
  EXPECT_EQ(stack.visibilityPriority(fragment), visibility::notVisible);
  // Writing the key straight into the standard defaults reaches the fragment through the variable.
  platform::UserDefaults::standard().set("test.showsPreview", true);
  EXPECT_EQ(stack.visibilityPriority(fragment), visibility::mustHold);
}

TEST(Fragments, AHideableFragmentRegistersItsDefaultsAndObservesItsKeys) {
  auto& defaults = platform::UserDefaults::standard();
  for (const char* key : {"test.hideA", "test.hideB"}) defaults.remove(key);
  auto stack = column();
  auto never = std::make_shared<HideableFragmentWall>();
  never->storageKeys = {"test.hideA", "test.hideB"};
  // Initial values pair with keys by position: hideA is registered as true, and hideB, paired with
  // none, isn't registered.
  never->initialValues = {true, std::nullopt};
  stack->addArrangedSubview(never);
  never->install(*stack);
  EXPECT_EQ(defaults.object("test.hideA"), platform::DefaultsValue(true));
  EXPECT_FALSE(defaults.object("test.hideB"));
  // One key-value responder for each storage key.
  EXPECT_EQ(never->kvoResponders().size(), 2u);
  EXPECT_EQ(never->parentStackView(), stack.get());
  defaults.set("test.hideB", true);
  // With no shouldHideExpression set, this fragment stays shown after hideB changes.
  EXPECT_EQ(stack->visibilityPriority(*never), visibility::mustHold);

  auto byB = std::make_shared<HideableFragmentWall>();
  byB->storageKeys = {"test.hideB"};
  byB->initialValues = {std::nullopt};
  byB->shouldHideExpression = [](const std::vector<std::string>& keys) {
    return platform::UserDefaults::standard().boolValue(keys[0]);
  };
  stack->addArrangedSubview(byB);
  byB->install(*stack);
  // hideB is already true from above, so installing applies the expression right away.
  EXPECT_EQ(stack->visibilityPriority(*byB), visibility::notVisible) << "hidden at once";
  defaults.set("test.hideB", false);
  EXPECT_EQ(stack->visibilityPriority(*byB), visibility::mustHold);
  defaults.set("test.hideB", true);
  EXPECT_EQ(stack->visibilityPriority(*byB), visibility::notVisible);

  auto short_ = std::make_shared<HideableFragmentWall>();
  short_->storageKeys = {"test.hideA"};
  // One key but no initial values: install stops the process with a message mentioning "initial
  // value".
  EXPECT_DEATH(short_->install(*stack), "initial value");
}

TEST(Fragments, TheStackPaintsItsBackgroundClosureInsteadOfItsColour) {
  auto stack = column();
  platform::RecordingDrawingContext context;
  // The scope makes the recording context current, so the stack's drawing is recorded there.
  platform::DrawingContext::Scope scope(context);
  stack->backgroundColor = platform::Color::white();
  stack->draw(stack->bounds());
  EXPECT_EQ(context.operations().size(), 2u) << "colour and fill";
  context.clear();
  std::vector<platform::Rect> drawn;
  stack->backgroundDrawingFunc = [&](const platform::Rect& rect) { drawn.push_back(rect); };
  stack->draw(stack->bounds());
  // With a background closure set, the closure gets the drawn rect and nothing reaches the
  // context, even though backgroundColor is still white.
  EXPECT_TRUE(context.operations().empty());
  EXPECT_THAT(drawn, ElementsAre(stack->bounds()));
  EXPECT_FALSE(stack->isFlipped());
  EXPECT_FALSE(stack->translatesAutoresizingMaskIntoConstraints());
}

TEST(CoreDirectives, DividerAndEmbeddedControlMakeTheirViews) {
  const auto control = std::make_shared<View>();
  const auto assembly = build({D::HorizontalDivider::make(), D::EmbeddedControl::make(control)});
  auto& box = dynamic_cast<platform::Box&>(*assembly->views[0]);
  EXPECT_EQ(box.boxType(), platform::BoxType::separator);
  EXPECT_FALSE(box.translatesAutoresizingMaskIntoConstraints());
  // A separator box is one point high.
  EXPECT_EQ(box.intrinsicContentSize().height, 1);
  EXPECT_EQ(assembly->views[1], control);
  // Neither directive creates a binding.
  EXPECT_EQ(assembly->bindingsByView.size(), 0u);
}

TEST(CoreDirectives, GridCodeBlocksMakeRowsAndSetRowHeights) {
  // Work queued for the main queue runs only when drain() is called, so the test can look at the
  // grid before and after the deferred row measurement.
  const auto executor = platform::PumpedMainExecutor::install();
  using Row = D::GridRowInstallationExecutable;
  // Each row is a wall holding a 30 by 12 wall and a 50 by 20 wall, with a prepare-phase block
  // that turns it into a grid row.
  const auto row = [](std::map<int, Row::Placements> placements) {
    return D::Wall::make([] {
             return BuildDirectiveBuilder::buildBlock(D::Wall::make()->width(30)->height(12), D::Wall::make()->width(50)->height(20));
           })
        // Once the row's own views are built: its decorators run before its children exist.
        ->code(CodeExecutionPhase::prepare, [placements](pellora::Wall& wall, NullBinding*, Assembly*) {
          Row(placements).execute(wall, nullptr, nullptr);
        });
  };
  const auto assembly = build({std::make_shared<Container<GridWall>>(
                                   [] { return std::make_shared<GridWall>(); },
                                   [&] {
                                     return BuildDirectiveBuilder::buildBlock(
                                         row({{1, {platform::GridCellPlacement::trailing, std::nullopt}}, {7, {}}}),
                                         row({}));
                                   })
                                   ->code(CodeExecutionPhase::finalize, [](GridWall& grid, NullBinding*, Assembly*) {
                                     // Row 0 is aligned to the bottom; row 0's height 0 is
                                     // measured later from its content, and row 1 is given 40.
                                     D::GridWallInstallationExecutable({{{0, 2}, {1, 1}}},
                                                                       {{0, platform::GridCellPlacement::bottom}},
                                                                       {{0, 0}, {1, 40}, {5, 10}})
                                         .execute(grid, nullptr, nullptr);
                                   })});
  auto& grid = static_cast<GridWall&>(*assembly->views[0]);
  assembly->activate();
  ASSERT_EQ(grid.numberOfRows(), 2u);
  // Two rows of two views: the row walls are gone and their four children are now cells.
  EXPECT_EQ(grid.subviews().size(), 4u) << "the row views went, their subviews stayed";
  EXPECT_EQ(grid.cell(1, 0).xPlacement, platform::GridCellPlacement::trailing);
  EXPECT_EQ(grid.cell(0, 0).xPlacement, platform::GridCellPlacement::inherited);
  assembly->finalize();
  EXPECT_EQ(grid.row(0).yPlacement, platform::GridCellPlacement::bottom);
  EXPECT_EQ(grid.cell(1, 1).contentView, nullptr) << "merged into the row's first cell";
  // Merging the cell at (1, 1) into the row's first cell leaves three subviews.
  EXPECT_EQ(grid.subviews().size(), 3u);
  EXPECT_EQ(grid.row(0).height, 0) << "measured later, on the main queue";
  executor->drain();
  // Row 0 takes the height of its tallest content, the 20-point wall rather than the 12-point one.
  EXPECT_EQ(grid.row(0).height, 20);
  EXPECT_EQ(grid.row(1).height, 40);

  // A row without content views keeps its height.
  auto empty = std::make_shared<GridWall>();
  empty->addRow({nullptr, nullptr});
  D::GridWallInstallationExecutable({}, {}, {{0, 0}}).execute(*empty, nullptr, nullptr);
  executor->drain();
  // Both cells are empty, so there is nothing to measure and the height stays 0.
  EXPECT_EQ(empty->row(0).height, 0);
}
