// Text layout and labels with the deterministic measurer: a character is 0.6 of the font size
// wide (a space 0.3), a line is the font size high (ascent 0.8, descent 0.2).
#include <gtest/gtest.h>

#include "platform/ui/RecordingDrawingContext.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/TextLayout.h"

using namespace pellora::platform;

namespace {
const Font ten = Font::systemFont(10);  // 6 points a character

std::vector<std::string> lineTexts(const std::vector<TextLine>& lines) {
  std::vector<std::string> texts;
  for (const auto& line : lines) texts.push_back(line.string());
  return texts;
}
}  // namespace

TEST(TextLayout, TruncatesAtTheHeadTheMiddleOrTheTail) {
  struct Case {
    LineBreakMode mode;
    double width;
    const char* expected;
  };
  // Ten characters are 60 points; at 36 five characters and the ellipsis fit.
  const Case cases[] = {
      {LineBreakMode::byTruncatingTail, 36, "abcde\u2026"},
      {LineBreakMode::byTruncatingHead, 36, "\u2026fghij"},
      {LineBreakMode::byTruncatingMiddle, 36, "abc\u2026ij"},
      {LineBreakMode::byTruncatingTail, 60, "abcdefghij"},  // fits: as it is
      {LineBreakMode::byTruncatingTail, 5, "\u2026"},       // not even one character
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextLayout::truncated("abcdefghij", ten, c.width, c.mode), c.expected) << c.width;
  }
  // No space is left before the ellipsis; characters, not bytes, are kept.
  EXPECT_EQ(TextLayout::truncated("abcd efgh", ten, 36, LineBreakMode::byTruncatingTail), "abcd\u2026");
  EXPECT_EQ(TextLayout::truncated("\u00e9t\u00e9 \u00e0 Z\u00fcrich", ten, 24, LineBreakMode::byTruncatingTail),
            "\u00e9t\u00e9\u2026");
}

TEST(TextLayout, WrapsAtWordsAndBreaksWordsWiderThanTheLine) {
  ParagraphStyle style;
  const auto lines = TextLayout::lines(AttributedString("one two three fourfivesix\nend", ten), 60, style);
  // "one two " is 8 characters (45 points without the trailing space); "fourfivesix" breaks at 10.
  EXPECT_EQ(lineTexts(lines), (std::vector<std::string>{"one two", "three", "fourfivesi", "x", "end"}));
  EXPECT_EQ(TextLayout::size(lines).height, 50);
  // Unlimited: one line per paragraph.
  EXPECT_EQ(TextLayout::boundingSize("one two\nthree", ten), (Size{39, 20}));
  // The last line allowed takes the rest in its ellipsis.
  style.maximumNumberOfLines = 2;
  EXPECT_EQ(lineTexts(TextLayout::lines(AttributedString("one two three four five", ten), 60, style)),
            (std::vector<std::string>{"one two", "three fou\u2026"}));
}

TEST(TextLayout, DrawsRunsOfSeveralFontsOnOneBaselineWithAlignment) {
  AttributedString text("Ab", Font::systemFont(20));
  text.append(" c", ten, Color{1, 0, 0, 1});
  RecordingDrawingContext context;
  DrawingContext::Scope scope(context);
  ParagraphStyle style;
  style.alignment = TextAlignment::right;
  // 24 + 9 points wide in a 100-point rectangle (y up): right-aligned from x 67; the baseline lies
  // 16 below the top (y 84), so the small run's box starts 8 below the top.
  TextLayout::draw(text, Rect(0, 0, 100, 100), style, Color::black(), false);
  EXPECT_EQ(context.operations(), (std::vector<std::string>{"drawText {{67, 80}, {24, 20}} 20 0 0 0 1 Ab",
                                                           "drawText {{91, 82}, {9, 10}} 10 1 0 0 1  c"}));
}

TEST(TextLabel, IntrinsicSizeFollowsTextAndFont) {
  TextLabel label("Apply");
  EXPECT_EQ(label.intrinsicContentSize(), (Size{39, 13}));  // 5 x 7.8, rounded up
  label.setStringValue("Apply all");
  EXPECT_GT(label.intrinsicContentSize().width, 39);
  double previous = 1e9;
  for (const ControlSize size : {ControlSize::regular, ControlSize::small, ControlSize::mini}) {
    label.setFont(Font::systemFont(size));
    EXPECT_LT(label.intrinsicContentSize().width, previous);
    previous = label.intrinsicContentSize().width;
  }
  label.setFont(Font::boldSystemFont(9));
  EXPECT_GT(label.intrinsicContentSize().width, previous);
  label.setStringValue("");
  EXPECT_EQ(label.intrinsicContentSize(), (Size{0, 9}));  // an empty label keeps its line
}

TEST(TextLabel, WrapsToTheWidthLayoutGivesIt) {
  auto container = std::make_shared<View>(Rect(0, 0, 50, 200));
  auto label = std::make_shared<TextLabel>("one two three four");
  label->setFont(ten);
  label->setLineBreakMode(LineBreakMode::byWordWrapping);
  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  container->addSubview(label);
  container->addConstraints({label->leftAnchor().constraintEqualTo(container->leftAnchor()),
                             label->rightAnchor().constraintEqualTo(container->rightAnchor()),
                             label->topAnchor().constraintEqualTo(container->topAnchor())});
  // Alone it wants one line of 15 letters and 3 spaces (99 points, past the container's 50).
  EXPECT_EQ(label->intrinsicContentSize(), (Size{99, 10}));
  container->layoutSubtreeIfNeeded();
  // Squeezed to 50 points it wraps into "one two" / "three" / "four", three lines high.
  EXPECT_EQ(label->frame().size, (Size{50, 30}));
  RecordingDrawingContext context;
  DrawingContext::Scope scope(context);
  label->draw(label->bounds());
  ASSERT_EQ(context.operations().size(), 3u);
  EXPECT_EQ(context.operations()[2], "drawText {{0, 0}, {24, 10}} 10 0 0 0 0.85 four");
  // A preferred width wraps without layout's help.
  TextLabel fixed("one two three four");
  fixed.setFont(ten);
  fixed.setLineBreakMode(LineBreakMode::byWordWrapping);
  fixed.setPreferredMaxLayoutWidth(45);
  EXPECT_EQ(fixed.intrinsicContentSize(), (Size{45, 30}));
}
