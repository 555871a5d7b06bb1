/*
 * Tests that a ViewCaptureReference hands back the view captured under its key, whatever container
 * it is asked from, and what happens when nothing was captured. The reference is made from a
 * shared ViewCaptures store and a key. capture stamps the key on the view and records the view,
 * and the resolve methods read it back. With no capture, resolveItem prints a multi-line developer
 * warning and answers null, while subjectItem ends the process.
 */
#include "../core/DebugTraces.h"
#include "toolkit/bricks/ViewCaptureReference.h"

#include <gtest/gtest.h>

#include "LayoutTestViews.h"

using namespace pellora;

TEST(ViewCaptureReference, ResolvesTheCapturedViewWhateverTheAnchor) {
  auto captures = std::make_shared<ViewCaptures>();
  // The store is shared, so every reference made from it with the same key sees the same capture.
  const auto reference = ViewCaptureReference::make(captures, "pinLabel");
  auto container = testing_views::makeContainer();
  auto label = std::make_shared<platform::View>();
  container->addSubview(label);
  // Capturing writes the key into all three identifier fields of the view, as the three checks
  // below show.
  reference->capture(*label);
  EXPECT_EQ(label->identifier(), "pinLabel");
  EXPECT_EQ(label->accessibilityIdentifier(), "pinLabel");
  EXPECT_EQ(label->accessibilityLabel(), "pinLabel");

  auto elsewhere = testing_views::makeContainer();
  // elsewhere holds no captured view, so resolution ignores the container passed in and answers
  // the captured label.
  EXPECT_EQ(reference->resolveItem(*elsewhere), label.get());
  EXPECT_EQ(reference->subjectItem(*elsewhere), label.get());
  // The constraints target is the container the captured view was added to, not the anchor passed
  // in.
  EXPECT_EQ(reference->constraintsTarget(*elsewhere), container.get());
  // The reference only names a view, so it makes no constraints of its own.
  EXPECT_TRUE(reference->createConstraints(*elsewhere).empty());
  EXPECT_EQ(reference->resolverDebugDescription(), "ViewCapture('pinLabel')");

  // A later capture under the same key replaces the earlier view.
  auto other = std::make_shared<platform::View>();
  // other has no superview; capturing it under the same key still replaces label.
  reference->capture(*other);
  EXPECT_EQ(reference->resolveItem(*container), other.get());
}

TEST(ViewCaptureReference, AMissingCaptureWarnsAndThenStopsTheLayout) {
  const auto reference = ViewCaptureReference::make(std::make_shared<ViewCaptures>(), "previousPinButton");
  auto container = testing_views::makeContainer();
  // Without traces switched on, the warning below would not be printed at all.
  const DebugTracesOn traces;  // the warning is a developer trace
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(reference->resolveItem(*container), nullptr);
  const std::string log = ::testing::internal::GetCapturedStderr();
  const std::vector<std::string> lines = {
      "{Tovik} WARNING: ViewCaptureReference.resolveItem() for key 'previousPinButton' returned NIL",
      "{Tovik} This usually means:",
      "{Tovik}   1. The view hasn't been captured yet (did you call .capture(V.previousPinButton)?)",
      "{Tovik}   2. The layout recipe is being applied before .build() completes",
      "{Tovik}   3. You're using a ViewCaptureReference before the directives that create it",
      "{Tovik} TIP: .capture() uses .buildAndLayout phase so captures happen during .build(), not .activate()",
  };
  // from moves past each match, so the lines must appear in this order; each must also be followed
  // by a newline, so it has to end a line of the log.
  std::size_t from = 0;
  for (const auto& line : lines) {
    const std::size_t at = log.find(line + "\n", from);
    ASSERT_NE(at, std::string::npos) << line;
    from = at + line.size();
  }
  // Unlike resolveItem, subjectItem does not answer null and the process dies. The parentheses are
  // escaped because EXPECT_DEATH matches a regular expression.
  EXPECT_DEATH(reference->subjectItem(*container), "could not resolve item: ViewCapture\\('previousPinButton'\\)");
}
