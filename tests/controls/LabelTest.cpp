// Labels: the single-line label's size, deferred redraw, truncation and alignment; the label
// directives' texts, wrapping and bindings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTest>

#include "platform/ui/RecordingDrawingContext.h"
#include "platform/ui/TextMeasurer.h"
#include "toolkit/bricks/BuildDirectivesCore.h"
#include "toolkit/bricks/LabelDirectives.h"
#include "toolkit/variables/StraightReadWriteVariable.h"

using namespace pellora;
using platform::Font;

namespace {
// The text operations of one drawing of the view.
std::vector<std::string> drawnTexts(platform::View& view) {
  // The recording context keeps each drawing call as a text line. The scope makes it current only
  // for draw(), and the inner block ends that scope before the operations are read.
  platform::RecordingDrawingContext context;
  {
    platform::DrawingContext::Scope scope(context);
    view.draw(view.bounds());
  }
  std::vector<std::string> texts;
  for (const auto& operation : context.operations()) {
    // Only text operations are kept; fills and strokes from the same drawing are dropped.
    if (operation.starts_with("drawText")) texts.push_back(operation);
  }
  return texts;
}

// The label sits at the origin with the given width and its own intrinsic height, so truncation
// depends only on the width.
std::shared_ptr<SingleLineLabel> labelOf(std::string text, double width) {
  auto label = std::make_shared<SingleLineLabel>(std::move(text));
  label->setFrame(platform::Rect(0, 0, width, label->intrinsicContentSize().height));
  return label;
}
}  // namespace

// Each control size maps to a label font size. The expected height is that font's bounding box
// plus 4, and the width is noIntrinsicMetric however long the text is.
TEST(Labels, SingleLineLabelHeightComesFromItsFont) {
  for (const auto& [size, points] : {std::pair{platform::ControlSize::regular, 13.0},
                                    std::pair{platform::ControlSize::small, 11.0},
                                    std::pair{platform::ControlSize::mini, 9.0}}) {
    SingleLineLabel label("A long text that never widens the label");
    label.size = size;
    const double box = platform::TextMeasurer::shared().metrics(Font::labelFont(points)).boundingBoxHeight;
    EXPECT_GT(box, points);
    EXPECT_EQ(label.intrinsicContentSize(), (platform::Size{platform::noIntrinsicMetric, box + 4}));
  }
}

// The drawn line's text, its pieces joined.
std::string drawnLine(platform::View& view) {
  std::string line;
  for (const auto& operation : drawnTexts(view)) {
    // "drawText {{x, y}, {w, h}} size r g b a text"
    std::size_t at = operation.find("}} ");
    // From the "}} " the loop steps over six spaces: the one after the rectangle, then those after
    // size, r, g, b and a. The rest of the line is the text, spaces included. In "drawText {{0,
    // 2}, {20, 16}} 13 0 0 0 1 Hi" it yields "Hi".
    for (int field = 0; field < 6; ++field) at = operation.find(' ', at + 1);
    line += operation.substr(at + 1);
  }
  return line;
}

TEST(Labels, SingleLineLabelTruncatesAndAligns) {
  // 80 points is too narrow for the sentence, so the label must truncate; by default it truncates
  // at the tail.
  auto label = labelOf("A very long status line that cannot fit", 80);
  const std::string tail = drawnLine(*label);
  EXPECT_THAT(tail, testing::StartsWith("A very"));
  EXPECT_THAT(tail, testing::EndsWith("…"));
  label->lineBreakMode = platform::LineBreakMode::byTruncatingMiddle;
  const std::string middle = drawnLine(*label);
  EXPECT_THAT(middle, testing::StartsWith("A "));
  EXPECT_THAT(middle, testing::HasSubstr("…"));
  EXPECT_THAT(middle, testing::EndsWith("fit"));

  auto shortLabel = labelOf("Hi", 200);
  const auto left = drawnTexts(*shortLabel);
  shortLabel->textAlignment = platform::TextAlignment::right;
  const auto right = drawnTexts(*shortLabel);
  ASSERT_EQ(left.size(), 1u);
  ASSERT_EQ(right.size(), 1u);
  // A left-aligned short text starts at x 0. The right-aligned one must start anywhere else.
  EXPECT_THAT(left[0], testing::StartsWith("drawText {{0, "));
  EXPECT_THAT(right[0], testing::Not(testing::StartsWith("drawText {{0, "))) << right[0];
}

// Three values are set within one turn of the event loop. The value is current at once, while the
// redraw waits and then shows only the last value.
TEST(Labels, NewTextIsDrawnAtALaterTurn) {
  auto label = labelOf("", 200);
  // Clearing the flag first means any later true comes from the string changes alone.
  label->setNeedsDisplay(false);
  label->setStringValue("one");
  label->setStringValue("two");
  label->setStringValue("three");
  EXPECT_EQ(label->stringValue(), "three");
  EXPECT_FALSE(label->needsDisplay()) << "the redraw waits for the main queue";
  // qWaitFor runs the event loop until the predicate holds or its default five-second timeout
  // ends.
  EXPECT_TRUE(QTest::qWaitFor([&] { return label->needsDisplay(); }));
  EXPECT_EQ(drawnLine(*label), "three");
}

TEST(Labels, DirectivesShowTheirTexts) {
  namespace D = BuildDirectivesNamespace;
  auto status = std::make_shared<StraightReadWriteVariable<std::string>>("Ready");
  auto coordinate = std::make_shared<StraightReadWriteVariable<std::string>>("48.85° N");
  // build keeps the directives' order, so views[i] below is the view of the i-th directive; the
  // casts rely on that order.
  const auto assembly =
      build({D::StaticLabel::make("A title nobody translated"), D::RightAlignedStaticLabel::make("Right"),
             D::MultilineText::make("An explanation long enough to wrap over several lines of the column."),
             rightAligned(D::DynamicSingleLineLabel::make(status)), D::DynamicLabel::make(coordinate)});
  ASSERT_EQ(assembly->views.size(), 5u);
  auto& title = static_cast<platform::TextField&>(*assembly->views[0]);
  EXPECT_EQ(title.stringValue(), "A title nobody translated");
  EXPECT_TRUE(title.isLabel());
  EXPECT_TRUE(title.usesSingleLineMode());
  EXPECT_EQ(static_cast<platform::TextField&>(*assembly->views[1]).alignment(), platform::TextAlignment::right);
  auto& explanation = static_cast<platform::TextField&>(*assembly->views[2]);
  EXPECT_FALSE(explanation.usesSingleLineMode());
  // A horizontal compression resistance of 250 lets the multiline text be narrowed by layout and
  // wrap.
  EXPECT_EQ(explanation.contentCompressionResistancePriority(platform::Orientation::horizontal), 250);
  auto& statusLabel = static_cast<SingleLineLabel&>(*assembly->views[3]);
  EXPECT_EQ(statusLabel.textAlignment, platform::TextAlignment::right);
  auto& coordinateLabel = static_cast<platform::TextField&>(*assembly->views[4]);

  assembly->activate();
  EXPECT_EQ(statusLabel.stringValue(), "Ready");
  // The value is copied on activate, before any change to the variable.
  EXPECT_EQ(coordinateLabel.stringValue(), "48.85° N") << "set at once";
  status->setValue("Writing <b>3</b> files");
  coordinate->setValue("2.35° E");
  // Markup in the variable is not parsed by this label; the tags show as written.
  EXPECT_EQ(statusLabel.stringValue(), "Writing <b>3</b> files") << "shown as the variable holds it";
  EXPECT_EQ(coordinateLabel.stringValue(), "2.35° E");
}

TEST(LabelsDeathTest, BindingWithoutVariableStops) {
  auto binding = std::make_shared<SingleLineLabelBinding>(
      nullptr, AnyReadOnlyVariable<std::string>(std::make_shared<StraightReadWriteVariable<std::string>>("")));
  // activate must stop the process when the label is null. EXPECT_DEATH runs it in a child process
  // and matches the message.
  EXPECT_DEATH(binding->activate(), "label or variable missing");
}
