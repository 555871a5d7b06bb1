// The layout validator over small view trees: what each check finds, what it spares, and the two
// report forms on the log.
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/ClipView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "toolkit/bricks/BricksLayoutValidator.h"

using namespace pellora;
using platform::Rect;
using platform::View;
using V = BricksLayoutValidator;

namespace {
// Every test starts from warnings and up, human-readable reports and logging. TearDown puts back
// the same values, because these settings are globals that outlast a single test.
class BricksLayoutValidatorTest : public testing::Test {
 protected:
  void SetUp() override {
    BricksValidation::minimumSeverity = V::Severity::warning;
    BricksValidation::outputMode = BricksValidation::OutputMode::humanReadable;
    BricksValidation::behavior = BricksValidation::Behavior::log;
  }
  void TearDown() override { SetUp(); }

  // A 100 by 100 root at the origin; all bounds and paths below are measured from it.
  std::shared_ptr<View> root = std::make_shared<View>(Rect(0, 0, 100, 100));

  // Adds the view under root unless a parent is given, and returns it so a test can change it
  // afterwards.
  std::shared_ptr<View> add(const Rect& frame, View* parent = nullptr) {
    auto view = std::make_shared<View>(frame);
    (parent ? parent : root.get())->addSubview(view);
    return view;
  }
};

// Reduces issues to their kinds in order, so a test can compare the whole sequence at once.
std::vector<V::IssueKind> kinds(const std::vector<V::Issue>& issues) {
  std::vector<V::IssueKind> result;
  for (const auto& issue : issues) result.push_back(issue.kind);
  return result;
}

// report writes to standard error; capturing it lets a test search the text produced in the
// current output mode.
std::string capturedReport(const std::vector<V::Issue>& issues) {
  testing::internal::CaptureStderr();
  V::report(issues);
  return testing::internal::GetCapturedStderr();
}
}  // namespace

// Validated after layout, a 0 by 0 view still translating its frame yields zero size, then outside
// bounds, in that order. Once the view stops translating its autoresizing mask, validation after
// activation finds nothing.
TEST_F(BricksLayoutValidatorTest, ZeroSizedViewIsAnErrorAfterLayoutOnly) {
  auto empty = add(Rect(10, 10, 0, 0));
  auto issues = V::validate(*root, V::Phase::postLayout);
  // A rectangle without area meets no part of its parent either.
  ASSERT_EQ(kinds(issues), (std::vector{V::IssueKind::zeroSize, V::IssueKind::outsideBounds}));
  const V::Issue& issue = issues[0];
  EXPECT_EQ(issue.kind, V::IssueKind::zeroSize);
  EXPECT_EQ(issue.severity, V::Severity::error);
  // The view has no identifier, so its step in the path is its class alone; compare the bracketed
  // name in the ambiguous-layout test.
  EXPECT_EQ(issue.viewPath, "NSView[0]/NSView");
  EXPECT_EQ(std::get<bool>(issue.details.at("zeroWidth")), true);
  EXPECT_EQ(std::get<bool>(issue.details.at("zeroHeight")), true);
  // There are six hints. The zero-height hint comes first and the zero-width hint fourth.
  ASSERT_EQ(issue.hints.size(), 6u);
  EXPECT_EQ(issue.hints[0], "View has zero height");
  EXPECT_EQ(issue.hints[3], "View has zero width");

  empty->setTranslatesAutoresizingMaskIntoConstraints(false);
  EXPECT_TRUE(V::validate(*root, V::Phase::postActivate).empty());
}

// A view placed 400 points beyond its parent's right edge is a warning, and both its details and
// its last hint give the parent's bounds. The same child under a clip view is not reported.
TEST_F(BricksLayoutValidatorTest, ViewOutsideItsParentIsAWarningExceptInAClipView) {
  add(Rect(500, 0, 10, 10));
  auto issues = V::validate(*root, V::Phase::postLayout);
  ASSERT_EQ(kinds(issues), std::vector{V::IssueKind::outsideBounds});
  EXPECT_EQ(issues[0].severity, V::Severity::warning);
  EXPECT_EQ(std::get<std::string>(issues[0].details.at("parentBounds")), "{{0, 0}, {100, 100}}");
  EXPECT_EQ(issues[0].hints.back(), "Parent bounds: {{0, 0}, {100, 100}}");

  auto clipRoot = std::make_shared<platform::ClipView>(Rect(0, 0, 100, 100));
  clipRoot->addSubview(std::make_shared<View>(Rect(500, 0, 10, 10)));
  EXPECT_TRUE(V::validate(*clipRoot, V::Phase::postLayout).empty());
}

// The width and height constants fix the size only, so nothing holds the view's position and it is
// reported as ambiguous, first among its issues.
TEST_F(BricksLayoutValidatorTest, AmbiguousViewNamesTheAxesNothingHolds) {
  auto loose = add(Rect(0, 0, 20, 20));
  loose->setTranslatesAutoresizingMaskIntoConstraints(false);
  loose->addConstraints({loose->widthAnchor().constraintEqualToConstant(20),
                         loose->heightAnchor().constraintEqualToConstant(20)});
  // The identifier appears in brackets in the path and also as a field of the issue.
  loose->setIdentifier("loose");
  auto issues = V::validate(*root, V::Phase::postLayout);
  ASSERT_FALSE(issues.empty());
  EXPECT_EQ(issues[0].kind, V::IssueKind::ambiguousLayout);
  EXPECT_EQ(issues[0].severity, V::Severity::error);
  EXPECT_EQ(issues[0].viewPath, "NSView[0]/NSView[loose]");
  EXPECT_EQ(issues[0].viewIdentifier, "loose");
}

// A view that still translates its autoresizing mask and has a width constraint of its own is
// misuse, and this is found already after activation.
TEST_F(BricksLayoutValidatorTest, TranslatedFrameBesideOwnConstraintsIsFoundBeforeLayout) {
  auto both = add(Rect(0, 0, 20, 20));
  both->addConstraint(both->widthAnchor().constraintEqualToConstant(20));
  EXPECT_EQ(kinds(V::validate(*root, V::Phase::postActivate)), std::vector{V::IssueKind::translatesAutoresizingMaskMisuse});
  // Exemptions spare the geometry checks only, of that view only.
  setValidationExemptions(*both, ValidationExemptions{ValidationExemptions::all});
  both->setFrame(Rect(500, 0, 20, 20));
  // The child is not exempt, so its zero size and outside-bounds issues still appear, while the
  // exempt parent, now outside root, gets only the misuse issue.
  auto child = add(Rect(500, 0, 0, 0), both.get());
  auto issues = V::validate(*root, V::Phase::both);
  ASSERT_EQ(issues.size(), 3u);
  EXPECT_EQ(issues[0].kind, V::IssueKind::translatesAutoresizingMaskMisuse);
  EXPECT_EQ(issues[1].viewPath, "NSView[0]/NSView[0]/NSView");
  EXPECT_EQ(kinds({issues[1], issues[2]}), (std::vector{V::IssueKind::zeroSize, V::IssueKind::outsideBounds}));
}

// The hidden 0 by 0 view outside root is skipped, but its visible 10 by 10 child, outside the
// hidden view's bounds, gives the one issue.
TEST_F(BricksLayoutValidatorTest, HiddenViewsAreSkippedButNotTheirSubviews) {
  auto hidden = add(Rect(500, 0, 0, 0));
  hidden->setHidden(true);
  add(Rect(300, 0, 10, 10), hidden.get());
  auto issues = V::validate(*root, V::Phase::postLayout);
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].viewPath, "NSView[0]/NSView[0]/NSView");

  // That issue is a warning: raising the minimum severity to error drops it, and lowering it to
  // info keeps it.
  BricksValidation::minimumSeverity = V::Severity::error;
  EXPECT_TRUE(V::validate(*root, V::Phase::postLayout).empty());
  BricksValidation::minimumSeverity = V::Severity::info;
  EXPECT_EQ(V::validate(*root, V::Phase::postLayout).size(), 1u);
}

TEST_F(BricksLayoutValidatorTest, PathsNameIdentifiersAndIndexes) {
  // The scroll view lies outside root; its path step shows its class and identifier. With info
  // allowed, the first issue is its own.
  auto scroll = std::make_shared<platform::ScrollView>(Rect(500, 0, 10, 10));
  scroll->setIdentifier("list");
  root->addSubview(scroll);
  BricksValidation::minimumSeverity = V::Severity::info;
  std::vector<std::string> paths;
  for (const auto& issue : V::validate(*root, V::Phase::postLayout)) paths.push_back(issue.viewPath);
  ASSERT_FALSE(paths.empty());
  EXPECT_EQ(paths[0], "NSView[0]/NSScrollView[list]");
}

// An empty list reports nothing. The far view gives outside bounds, and the empty one gives zero
// size and outside bounds: three issues, one error and two warnings.
TEST_F(BricksLayoutValidatorTest, ReportsWriteJsonLinesAndAFramedBlock) {
  EXPECT_EQ(capturedReport({}), "");
  add(Rect(500, 0, 10, 10))->setIdentifier("far");
  add(Rect(10, 10, 0, 0));
  const auto issues = V::validate(*root, V::Phase::postLayout);
  ASSERT_EQ(issues.size(), 3u);

  // JSON mode writes kinds, view identifiers, detail values and the tool name as fields, and no
  // framed block.
  BricksValidation::outputMode = BricksValidation::OutputMode::json;
  const std::string json = capturedReport(issues);
  EXPECT_NE(json.find(R"("kind":"outside_bounds")"), std::string::npos);
  EXPECT_NE(json.find(R"("viewId":"far")"), std::string::npos);
  EXPECT_NE(json.find(R"("zeroWidth":true)"), std::string::npos);
  EXPECT_NE(json.find(R"("tool":"BricksLayoutValidator")"), std::string::npos);
  EXPECT_EQ(json.find("╔"), std::string::npos);

  // Human-readable mode frames the issues with counts by severity, one line per issue with its
  // identifier and hints, and leaves out raw detail keys.
  BricksValidation::outputMode = BricksValidation::OutputMode::humanReadable;
  const std::string human = capturedReport(issues);
  EXPECT_NE(human.find("║ BricksLayoutValidator found 3 issue(s)"), std::string::npos);
  EXPECT_NE(human.find("║ Errors: 1, Warnings: 2, Info: 0"), std::string::npos);
  EXPECT_NE(human.find("║ ❌ ERROR: zero_size"), std::string::npos);
  EXPECT_NE(human.find("║ ⚠️ WARNING: outside_bounds"), std::string::npos);
  EXPECT_NE(human.find("║   ID: far"), std::string::npos);
  EXPECT_NE(human.find("║   → View has zero height"), std::string::npos);
  EXPECT_EQ(human.find("zeroWidth"), std::string::npos);

  // In both mode the JSON comes before the framed block.
  BricksValidation::outputMode = BricksValidation::OutputMode::both;
  const std::string both = capturedReport(issues);
  EXPECT_LT(both.find("\"tool\""), both.find("╔"));
}

// With fatalOnError, one zero-sized view is enough to stop the process, with a message counting
// its errors. This test has no fixture, so it puts the behaviour back itself.
TEST(BricksLayoutValidatorDeathTest, FatalBehaviourStopsOnErrors) {
  auto root = std::make_shared<View>(Rect(0, 0, 100, 100));
  root->addSubview(std::make_shared<View>(Rect(0, 0, 0, 0)));
  BricksValidation::behavior = BricksValidation::Behavior::fatalOnError;
  EXPECT_DEATH(V::validateAndReport(*root, V::Phase::postLayout), "Found 1 layout error\\(s\\)");
  BricksValidation::behavior = BricksValidation::Behavior::log;
}

// Issue kinds map to and from their raw strings. An unknown string gives nullopt, and so does
// severity 3.
TEST(BricksLayoutValidatorKinds, RawValuesRoundTrip) {
  EXPECT_EQ(V::issueKind("translates_misuse"), V::IssueKind::translatesAutoresizingMaskMisuse);
  EXPECT_EQ(V::rawValue(V::IssueKind::excessiveSize), "excessive_size");
  EXPECT_EQ(V::issueKind("nothing"), std::nullopt);
  EXPECT_EQ(V::severity(3), std::nullopt);
}
