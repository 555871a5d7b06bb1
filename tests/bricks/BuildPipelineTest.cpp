// Directive trees built into view trees: placement, tags, captures, decorators and code blocks in
// their phases, bindings, assemblies, the build's log and its fatal errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/ClipView.h"
#include "../core/DebugTraces.h"
#include "platform/ui/ScrollView.h"
#include "TestDirectives.h"
#include "toolkit/bricks/BuildDirectiveBuilder.h"
#include "toolkit/bricks/BuildDirectivesCore.h"
#include "toolkit/bricks/CoreDirectives.h"
#include "toolkit/bricks/FlippedClipView.h"
#include "toolkit/bricks/LayoutRecipes.h"
#include "toolkit/bricks/LayoutTagManager.h"
#include "toolkit/bricks/RelationshipLayoutDirective.h"
#include "toolkit/bricks/RelationshipWithContainer.h"
#include "toolkit/bricks/SameLayoutDirectives.h"
#include "toolkit/bricks/ViewCaptures.h"

using namespace pellora;
using namespace pellora::testing_directives;
using platform::LayoutAttribute;
using platform::View;
using testing::ElementsAre;
using testing::HasSubstr;
namespace D = BuildDirectivesNamespace;

namespace {
// The log's messages, without their time stamps.
std::vector<std::string> logLines(const std::string& captured) {
  // Splits the captured text at newlines and keeps what follows " pellora: " on each line; the 10
  // skipped characters are that marker's length, so the time stamp and prefix drop. A line without
  // the marker is kept whole. A final newline ends the loop without an empty last entry, and empty
  // input gives no lines.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < captured.size()) {
    std::size_t end = captured.find('\n', start);
    if (end == std::string::npos) end = captured.size();
    const std::string line = captured.substr(start, end - start);
    const std::size_t marker = line.find(" pellora: ");
    lines.push_back(marker == std::string::npos ? line : line.substr(marker + 10));
    start = end + 1;
  }
  return lines;
}

// A view sized by two constraints rather than by its frame, so layout has a fixed size to place.
std::shared_ptr<View> fixed(double width, double height) {
  auto view = std::make_shared<View>();
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  view->addConstraints({view->widthAnchor().constraintEqualToConstant(width),
                        view->heightAnchor().constraintEqualToConstant(height)});
  return view;
}

// Wraps a tag as the item reference that layout directives take.
std::shared_ptr<const LayoutRecipeNamespace::Tag> tagRef(const LayoutTagPtr& tag) {
  return LayoutRecipeNamespace::Tag::make(tag);
}
}  // namespace

// With traces on, building an empty list logs only its start and end. The assembly has no views,
// bindings or code blocks and stays in the build-and-layout phase.
TEST(BuildPipeline, AnEmptyListMakesAnEmptyAssemblyAndLogsOnlyItsStartAndEnd) {
  const DebugTracesOn traces;
  testing::internal::CaptureStderr();
  const auto assembly = build({});
  EXPECT_THAT(logLines(testing::internal::GetCapturedStderr()),
              ElementsAre("[BuildDirective] build [start]", "[BuildDirective] build [end]"));
  EXPECT_TRUE(assembly->views.empty());
  EXPECT_EQ(assembly->bindingsByView.size(), 0u);
  EXPECT_TRUE(assembly->codeBlocks.empty());
  EXPECT_EQ(assembly->currentPhase(), CodeExecutionPhase::buildAndLayout);
}

// Builds one wall holding a tagged label, a divider and a captured wall, plus a second top-level
// divider. The `order` vector records when each style runs and whether the view had a superview by
// then.
TEST(BuildPipeline, BuildsTheTreeDepthFirstWithTagsCapturesAndStyles) {
  const auto title = LayoutTag::make("title");
  const auto field = LayoutTag::make("field");
  auto captures = std::make_shared<ViewCaptures>();
  auto label = std::make_shared<View>();
  std::vector<std::string> order;
  const auto directives = BuildDirectiveBuilder::buildBlock(
      D::Wall::make([&] {
        return BuildDirectiveBuilder::buildBlock(
            D::EmbeddedControl::make(label)->tag(title)->tag(field)->style([&](View& v) {
              order.push_back("label style, superview set: " + std::to_string(v.superview() != nullptr));
            }),
            D::HorizontalDivider::make(),
            D::Wall::make()->backgroundColor(platform::Color::white())->capture(
                ViewCaptureReference::make(captures, "group")));
      })
          ->style([&](pellora::Wall& wall) {
            order.push_back("wall style, superview set: " + std::to_string(wall.superview() != nullptr));
          })
          ->style([&](pellora::Wall&) { order.push_back("second wall style"); }),
      D::HorizontalDivider::make());

  // Top-level views come back without a superview, and children appear in the order they were
  // listed.
  const auto assembly = build(directives);
  ASSERT_EQ(assembly->views.size(), 2u);
  View& wall = *assembly->views[0];
  EXPECT_EQ(wall.superview(), nullptr) << "the caller places top-level views";
  EXPECT_EQ(assembly->views[1]->superview(), nullptr);
  ASSERT_EQ(wall.subviews().size(), 3u);
  EXPECT_EQ(wall.subviews()[0], label);
  // The divider is built as a view whose class name is NSBox.
  EXPECT_EQ(wall.subviews()[1]->className(), "NSBox");
  // The capture stores the built view under its name and sets that name as the view's
  // accessibility label.
  EXPECT_EQ(wall.subviews()[2], captures->capturedViews.at("group"));
  EXPECT_EQ(static_cast<pellora::Wall&>(*wall.subviews()[2]).backgroundColor(), platform::Color::white());
  EXPECT_EQ(wall.subviews()[2]->accessibilityLabel(), "group");
  // Two tags: both registered in order, the identifier is the last one's, and the naming block of
  // the activate phase never runs (no accessibility label).
  EXPECT_EQ(label->identifier(), "field");
  EXPECT_THAT(*LayoutTagManager::shared().layoutTags(*label), ElementsAre(title, field));
  EXPECT_EQ(label->accessibilityLabel(), "");
  // The wall's two styles run in the order given, before the wall has a superview; the label's
  // style runs after the label is added to the wall.
  EXPECT_THAT(order, ElementsAre("wall style, superview set: 0", "second wall style", "label style, superview set: 1"));
  // Two code blocks are recorded, the first being the label's block for the activate phase.
  ASSERT_EQ(assembly->codeBlocks.size(), 2u);
  EXPECT_EQ(assembly->codeBlocks[0].phase, CodeExecutionPhase::activate);
  EXPECT_EQ(assembly->codeBlocks[0].view, label);
  // Running activate and then finalize still leaves the label without an accessibility label.
  assembly->activate().finalize();
  EXPECT_EQ(label->accessibilityLabel(), "");
}

// A wall directive is copied by a modifier: tag returns a new directive and leaves the original
// untagged, and each tag also adds a decorator. A divider is changed in place and returned, so its
// tag and width pile up as two decorators on one directive. Each tag logs a setTag line.
TEST(BuildPipeline, ModifiersCopyValueDirectivesAndChangeReferenceDirectivesInPlace) {
  const DebugTracesOn traces;
  testing::internal::CaptureStderr();
  const auto wall = D::Wall::make();
  const auto tagged = wall->tag(LayoutTag::make("copied"));
  EXPECT_NE(tagged, wall);
  EXPECT_TRUE(wall->tags.empty());
  EXPECT_EQ(tagged->tags.size(), 1u);
  EXPECT_EQ(tagged->decorators.size(), 1u);

  const auto divider = D::HorizontalDivider::make();
  EXPECT_EQ(divider->tag(LayoutTag::make("divider"))->width(10), divider);
  EXPECT_EQ(divider->tags.size(), 1u);
  EXPECT_EQ(divider->decorators.size(), 2u);
  EXPECT_THAT(logLines(testing::internal::GetCapturedStderr()),
              ElementsAre("setTag 'copied'", "setTag 'divider'"));
}

// A wall with a tagged child and a nested wall. Build runs only style decorators. Prepare blocks
// run at activation, parent before child, and the layout constraint is made then. Finalize does
// nothing before activation and runs its blocks once.
TEST(BuildPipeline, LayoutIsMadeAtActivationAfterEveryBuildDecoratorParentsFirst) {
  const auto a = LayoutTag::make("A");
  const auto b = LayoutTag::make("B");
  std::vector<std::string> order;
  const auto tree = D::Wall::make([&] {
                      return BuildDirectiveBuilder::buildBlock(
                          D::EmbeddedControl::make(fixed(40, 20))->tag(a),
                          D::Wall::make([&] { return BuildDirectiveBuilder::buildBlock(D::EmbeddedControl::make(fixed(10, 10))->tag(b)); })
                              ->code(CodeExecutionPhase::prepare,
                                     [&](pellora::Wall&, NullBinding*, Assembly* assembly) {
                                       order.push_back("child prepare, assembly given: " + std::to_string(assembly != nullptr));
                                     })
                              ->style([&](pellora::Wall&) { order.push_back("child style"); })
                              ->code(CodeExecutionPhase::finalize,
                                     [&](pellora::Wall&, NullBinding*, Assembly*) { order.push_back("child finalize"); }));
                    })
                        ->layout({std::make_shared<RelationshipWithContainer>(tagRef(a), 8, SmartLayoutDirectionsType::left,
                                                                               SmartLayoutDirectionsType::left, 750)})
                        ->code(CodeExecutionPhase::prepare,
                               [&](pellora::Wall&, NullBinding*, Assembly*) { order.push_back("parent prepare"); })
                        ->width(200)
                        ->height(100);
  const auto assembly = build({tree});
  View& wall = *assembly->views[0];
  // After build only the style has run; no code block has run yet.
  EXPECT_THAT(order, ElementsAre("child style"));
  // width and height are on the wall itself at once; the layout's constraint is not made yet.
  ASSERT_EQ(wall.constraints().size(), 2u);
  // The width comes first and is required.
  EXPECT_EQ(wall.constraints()[0]->firstAttribute(), LayoutAttribute::width);
  EXPECT_EQ(wall.constraints()[0]->priority(), platform::layoutPriority::required);

  assembly->finalize();
  EXPECT_EQ(assembly->currentPhase(), CodeExecutionPhase::buildAndLayout) << "finalize before activation does nothing";
  assembly->activate();
  EXPECT_EQ(assembly->currentPhase(), CodeExecutionPhase::prepare);
  // Prepare runs the parent's block before the child's, and the child's block is handed the
  // assembly.
  EXPECT_THAT(order, ElementsAre("child style", "parent prepare", "child prepare, assembly given: 1"));
  ASSERT_EQ(wall.constraints().size(), 3u);
  // The layout's constraint is added third and is named after the tag and the edge.
  EXPECT_EQ(wall.constraints()[2]->identifier(), "A.left()");
  wall.layoutSubtreeIfNeeded();
  // Once laid out, the tagged child sits at the 8-point inset.
  EXPECT_EQ(wall.subviews()[0]->frame().minX(), 8);

  // A second activation adds no constraint, and finalizing twice runs the child's finalize block
  // only once.
  assembly->activate();
  EXPECT_EQ(wall.constraints().size(), 3u) << "a second activation runs no block";
  assembly->finalize().finalize();
  EXPECT_EQ(assembly->currentPhase(), CodeExecutionPhase::finalize);
  EXPECT_EQ(std::count(order.begin(), order.end(), "child finalize"), 1);
}

// `bound` has two tags: bindings by tag use only the first, while the view's identifier is the
// last.
TEST(BuildPipeline, BindingsAreRecordedByViewAndFirstTagAndActivatedOnce) {
  const auto first = LayoutTag::make("first");
  const auto second = LayoutTag::make("second");
  const auto bound = BoundLeaf::make()->tag(first)->tag(second);
  const auto unbindable = BoundLeaf::make(true);
  const auto plain = D::EmbeddedControl::make(std::make_shared<View>())->tag(LayoutTag::make("plain"));
  const auto assembly = build(BuildDirectiveBuilder::buildBlock(bound, unbindable, plain));
  // `unbindable`'s binding is recorded by view too, since only `plain` is missing, but it has no
  // tag and so is not in bindingsByTag.
  ASSERT_EQ(assembly->bindingsByView.size(), 2u) << "a view without binding is not recorded";
  EXPECT_EQ(assembly->bindingsByView.find(*assembly->views[0]), bound->binding);
  EXPECT_EQ(assembly->bindingsByView.find(*assembly->views[2]), nullptr);
  ASSERT_EQ(assembly->bindingsByTag.size(), 1u);
  EXPECT_EQ(assembly->bindingsByTag.at(first), bound->binding);
  EXPECT_EQ(assembly->views[0]->identifier(), "second");

  EXPECT_EQ(bound->binding->activations, 0);
  // Activation runs each binding once. The unbindable's binding is also kept in unbindables, as
  // the same object.
  assembly->activate();
  EXPECT_EQ(bound->binding->activations, 1);
  EXPECT_EQ(unbindable->binding->activations, 1);
  ASSERT_EQ(assembly->unbindables.size(), 1u);
  EXPECT_EQ(dynamic_cast<CountingBinding*>(assembly->unbindables[0].get()), unbindable->binding.get());
}

// A container with no view of its own adds its children directly to the enclosing wall, so the
// wall gets both dividers.
TEST(BuildPipeline, AContainerWithoutViewBuildsItsChildrenIntoItsParent) {
  const auto assembly = build({D::Wall::make([] {
    return BuildDirectiveBuilder::buildBlock(Container<View>::none([] {
      return BuildDirectiveBuilder::buildBlock(D::HorizontalDivider::make(), D::HorizontalDivider::make());
    }));
  })});
  ASSERT_EQ(assembly->views.size(), 1u);
  EXPECT_EQ(assembly->views[0]->subviews().size(), 2u);

  // At top level such a container has no parent to give its children, and build stops the program.
  // A directive that is neither leaf nor container also stops it.
  const auto orphans = Container<View>::none([] { return BuildDirectiveBuilder::buildBlock(D::HorizontalDivider::make()); });
  EXPECT_DEATH(build({orphans}), "\\[BuildDirective\\].buildNode child views have no parent! \\(BuildDirectivesCore\\)");
  EXPECT_DEATH(build({std::make_shared<Neither>()}),
               "cannot build view because directive is neither leaf nor container creating");
}

// A scroll view with a flipped clip view as its content view and a 500-high wall as its document.
// The test checks the scroller settings, the scroll view's four edge constraints and the clip
// view's left, right and top.
TEST(BuildPipeline, ScrollClipAndDocumentAreWiredTogether) {
  const auto assembly = build({Container<platform::ScrollView>::make([] {
    return BuildDirectiveBuilder::buildBlock(Container<FlippedClipView>::make(
        [] { return BuildDirectiveBuilder::buildBlock(D::Wall::make()->height(500)); }));
  })});
  auto& scroll = static_cast<platform::ScrollView&>(*assembly->views[0]);
  auto* clip = scroll.contentView();
  ASSERT_EQ(clip->className(), "FlippedClipView");
  ASSERT_NE(scroll.documentView(), nullptr);
  EXPECT_EQ(scroll.documentView()->className(), "Wall");
  EXPECT_FALSE(scroll.translatesAutoresizingMaskIntoConstraints());
  EXPECT_FALSE(clip->translatesAutoresizingMaskIntoConstraints());
  EXPECT_TRUE(scroll.hasVerticalScroller());
  EXPECT_TRUE(scroll.autohidesScrollers());
  EXPECT_FALSE(scroll.drawsBackground());
  EXPECT_EQ(scroll.borderType(), platform::BorderType::noBorder);
  const auto attributes = [](const std::vector<platform::LayoutConstraintPtr>& constraints) {
    std::vector<LayoutAttribute> made;
    for (const auto& c : constraints) made.push_back(c->firstAttribute());
    return made;
  };
  EXPECT_THAT(attributes(scroll.constraints()),
              ElementsAre(LayoutAttribute::left, LayoutAttribute::right, LayoutAttribute::top, LayoutAttribute::bottom));
  EXPECT_THAT(attributes(clip->constraints()),
              ElementsAre(LayoutAttribute::left, LayoutAttribute::right, LayoutAttribute::top));

  // Laid out at 200 by 100, the document becomes 200 wide and keeps its own 500 height.
  scroll.addConstraints({scroll.widthAnchor().constraintEqualToConstant(200),
                         scroll.heightAnchor().constraintEqualToConstant(100)});
  scroll.layoutSubtreeIfNeeded();
  EXPECT_EQ(scroll.documentView()->frame().size, (platform::Size{200, 500}));

  // A scroll view whose first child is not a clip view stops the program, and so does a clip view
  // outside any scroll view.
  EXPECT_DEATH(build({Container<platform::ScrollView>::make(
                   [] { return BuildDirectiveBuilder::buildBlock(D::Wall::make()); })}),
               "ScrollView Directive needs to have ClipView Directive as first child");
  EXPECT_DEATH(build({Container<platform::ClipView>::make(
                   [] { return BuildDirectiveBuilder::buildBlock(D::Wall::make()); })}),
               "clip view is not inside of scroll view! ");
}

// The first log line comes from buildBlock while the list is being made, before build starts. The
// rest traces each node, in depth-first order, through the fragment wall and its divider.
TEST(BuildPipeline, LogsEveryNodeOfTheBuild) {
  const DebugTracesOn traces;
  testing::internal::CaptureStderr();
  const auto list = BuildDirectiveBuilder::buildBlock(
      D::FragmentWall::make([] { return BuildDirectiveBuilder::buildBlock(D::HorizontalDivider::make()); }));
  build(list);
  const auto lines = logLines(testing::internal::GetCapturedStderr());
  EXPECT_EQ(lines.front(), "results builder - buildBlock( values )");
  EXPECT_THAT(std::vector<std::string>(lines.begin() + 1, lines.end()),
              ElementsAre("[BuildDirective] build [start]", "[BuildDirective] buildNode FragmentWall",
                          "trying to build container", "FragmentWall buildContainer",
                          HasSubstr("built container: FragmentWall"), "bindings by view", "tags and decorators applied",
                          "new build drirectives for FragmentWall", "results builder - buildBlock( values )",
                          "child directives", "[BuildDirective] buildNode HorizontalDivider",
                          "trying to build leaf HorizontalDivider", "leaf built", "buildnode [end]",
                          "[BuildDirective] build [end]"));
}

// References in a layout are resolved at activation, not at build. A tag with no view, or a
// capture name never filled, stops the program with a message naming the reference.
TEST(BuildPipeline, UnresolvableTagsAndCapturesInALayoutStopTheProgramAtActivation) {
  const auto missing = LayoutTag::make("missing");
  const auto assembly = build({D::Wall::make()->layout(
      {std::make_shared<RelationshipWithContainer>(tagRef(missing), 0, SmartLayoutDirectionsType::top,
                                                   SmartLayoutDirectionsType::top, 750)})});
  EXPECT_DEATH(assembly->activate(), "could not resolve item: LayoutTag\\(missing\\)");

  auto captures = std::make_shared<ViewCaptures>();
  const auto uncaptured = build({D::Wall::make()->layout(
      {std::make_shared<RelationshipWithContainer>(ViewCaptureReference::make(captures, "pinLabel"), 0,
                                                   SmartLayoutDirectionsType::top, SmartLayoutDirectionsType::top, 750)})});
  EXPECT_DEATH(uncaptured->activate(), "could not resolve item: ViewCapture\\('pinLabel'\\)");
}

// sameFlushLeft relates each further item to the first: left to left, inset 0, priority 750, so
// three items give two relations.
TEST(BuildPipeline, SameLinesItemsUpWithTheSubject) {
  const auto a = tagRef(LayoutTag::make("a"));
  const auto list = sameFlushLeft(a, tagRef(LayoutTag::make("b")), tagRef(LayoutTag::make("c")));
  ASSERT_EQ(list->array.size(), 2u);
  for (const auto& directive : list->array) {
    const auto& relation = dynamic_cast<const RelationshipLayoutDirective&>(*directive);
    EXPECT_EQ(relation.subject, a);
    EXPECT_EQ(relation.inset, 0);
    EXPECT_EQ(relation.subjectDirection, SmartLayoutDirectionsType::left);
    EXPECT_EQ(relation.objectDirection, SmartLayoutDirectionsType::left);
    EXPECT_EQ(relation.priority, 750);
  }
  // Passing the subject itself as the other item still gives one relation.
  EXPECT_EQ(sameCenterY(a, a)->array.size(), 1u);
}

namespace {
// A view with control sizes of its own.
class SizedBrick : public pellora::Wall, public BrickType {
 public:
  void small() override { sizes.push_back("small"); }
  void mini() override { sizes.push_back("mini"); }
  std::vector<std::string> sizes;
};
}  // namespace

TEST(BuildPipeline, SizeAndHuggingModifiersActWhileBuilding) {
  // small and mini run while building, in the order given.
  const auto assembly = build({Container<SizedBrick>::make()->small()->mini()->horizontalContentHuggingPriority(750)});
  const auto& brick = static_cast<SizedBrick&>(*assembly->views[0]);
  EXPECT_THAT(brick.sizes, ElementsAre("small", "mini"));
  // Hugging is set on the horizontal axis only; the vertical one keeps the default low priority,
  // and none of these modifiers leaves a code block.
  EXPECT_EQ(brick.contentHuggingPriority(platform::Orientation::horizontal), 750);
  EXPECT_EQ(brick.contentHuggingPriority(platform::Orientation::vertical), platform::layoutPriority::defaultLow);
  EXPECT_TRUE(assembly->codeBlocks.empty());
}
