// The markdown label: the line breaks each kind of line gets, the heading font, plain text when
// there is no parser, the directives and binding, and the label painted in light and dark.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/qt/QtMarkdownParser.h"
#include "platform/qt/Snapshot.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/MarkdownText.h"
#include "platform/ui/Window.h"
#include "toolkit/bricks/MarkdownLabel.h"
#include "toolkit/variables/StraightReadWriteVariable.h"

using namespace pellora;
using platform::Font;

namespace {
// Returns only the plain text the label's text view ends up with, dropping fonts and other
// attributes.
std::string shown(const std::string& markdown) {
  MarkDownMultiLineLabel label;
  label.setMarkdown(markdown);
  return label.textView->stringValue();
}
}  // namespace

TEST(MarkdownLabel, LinesKeepTheirBreaks) {
  // List markers and emphasis marks disappear while line breaks and blank lines stay; trailing
  // spaces and tabs are dropped with their line's break.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"- a\n- b\n\nText", "a\nb\n\nText"},
      {"One line", "One line"},
      {"", ""},
      {"**Note**\nmore", "Note\nmore"},
      {"same\nsame\nend", "same\nsame\nend"},
      {"first\nsecond", "first\nsecond"},
      {"Some *stressed* words\nnext", "Some stressed words\nnext"},
      {"1. one\n2. two", "one\ntwo"},
      // Spaces that end a line go with its break.
      {"a \nb", "a\nb"},
      {"a\t \nb  \nc", "a\nb\nc"},
  };
  // The markdown is printed with a failure so the failing case can be found.
  for (const auto& [markdown, text] : cases) EXPECT_EQ(shown(markdown), text) << markdown;
}

TEST(MarkdownLabel, FontFollowsSizeAndHeading) {
  MarkDownMultiLineLabel label;
  label.setMarkdown("# Title\nbody");
  // The heading and the following line are joined with no break between them, and every run is
  // bold, the body's included.
  EXPECT_EQ(label.textView->stringValue(), "Titlebody");
  for (const auto& run : label.textView->attributedStringValue().runs()) EXPECT_TRUE(run.font.bold);
  // The control size is read when markdown is set, so it must change before setMarkdown for the
  // new font to apply.
  label.controlSize = platform::ControlSize::small;
  label.setMarkdown("plain");
  ASSERT_EQ(label.textView->attributedStringValue().runs().size(), 1u);
  EXPECT_EQ(label.textView->attributedStringValue().runs()[0].font,
            Font::systemFont(platform::ControlSize::small));
}

TEST(MarkdownLabel, WithoutParserTheTextIsShownAsWritten) {
  platform::MarkdownParser::install(nullptr);
  EXPECT_EQ(shown("- a\n- b"), "- a\n- b");
  // Reinstalls the Qt parser for later tests. The EXPECT above is non-fatal, so this line runs
  // even when it fails.
  platform::MarkdownParser::install(std::make_shared<platform::QtMarkdownParser>());
}

TEST(MarkdownLabel, HeightFollowsTextAtItsWidth) {
  // The 400-point width is what the text is laid out against; the 10-point height is only a
  // starting frame.
  MarkDownMultiLineLabel label(platform::Rect(0, 0, 400, 10));
  label.setMarkdown("one");
  const double one = label.intrinsicContentSize().height;
  label.setMarkdown("one\ntwo\nthree");
  // Three lines must be taller than 2.5 single lines, which allows for line spacing while ruling
  // out one line.
  EXPECT_GT(label.intrinsicContentSize().height, 2.5 * one);
  EXPECT_EQ(label.intrinsicContentSize().width, platform::noIntrinsicMetric);
}

TEST(MarkdownLabel, DirectivesAndBinding) {
  auto built = BuildDirectivesNamespace::StaticMarkdownLabel::make("- x\n- y")->buildLeaf();
  // A static label has no binding; its text is set once when it is built.
  EXPECT_EQ(built.binding, nullptr);
  EXPECT_EQ(std::static_pointer_cast<MarkDownMultiLineLabel>(built.view)->textView->stringValue(), "x\ny");

  auto variable = std::make_shared<StraightReadWriteVariable<std::string>>("a\nb");
  auto dynamic = BuildDirectivesNamespace::DynamicMarkdownLabel::make(AnyReadOnlyVariable<std::string>(variable))
                     ->buildLeaf();
  // Activation copies the variable's current value into the label; setWrappedValue later pushes
  // each change through.
  dynamic.binding->activate();
  auto label = std::static_pointer_cast<MarkDownMultiLineLabel>(dynamic.view);
  EXPECT_EQ(label->textView->stringValue(), "a\nb");
  variable->setWrappedValue("**c**");
  EXPECT_EQ(label->textView->stringValue(), "c");
}

TEST(MarkdownLabel, PaintsInLightAndDark) {
  for (const bool dark : {false, true}) {
    platform::Appearance::setDark(dark);
    platform::Window window(platform::Size{320, 160});
    auto label = std::make_shared<MarkDownMultiLineLabel>();
    label->setMarkdown("**Note**\nThe first line\nthe second line\n\n- an item\n- another item");
    label->setTranslatesAutoresizingMaskIntoConstraints(true);
    label->setFrame(platform::Rect(12, 0, 296, 10));
    label->layout();
    const double height = label->intrinsicContentSize().height;
    // A first layout at the final width yields the height. The frame then moves so its top edge
    // sits at y 148, 12 points below the window's 160-point top, with the label growing downward.
    label->setFrame(platform::Rect(12, 148 - height, 296, height));
    label->layout();
    window.contentView()->addSubview(label);
    const auto path = std::filesystem::temp_directory_path() /
                      ("pellora-markdown-" + std::string(dark ? "dark" : "light") + "-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(platform::writePng(window, path));
    const QImage image(QString::fromStdString(path.string()));
    ASSERT_FALSE(image.isNull());
    // Ink (pixels far from the window's background) in each third of the label, where its lines
    // are, and none in the empty band above it.
    const double ratio = image.width() / 320.0;
    const QColor background = image.pixelColor(image.width() - 1, image.height() - 1);
    const auto inked = [&](double top, double bottom) {
      int count = 0;
      for (int y = static_cast<int>(top * ratio); y < static_cast<int>(bottom * ratio); ++y) {
        for (int x = static_cast<int>(12 * ratio); x < static_cast<int>(308 * ratio); ++x) {
          // Ink here is a lightness difference above 80, rather than the colour-sum test the
          // controls screen uses.
          if (std::abs(image.pixelColor(x, y).lightness() - background.lightness()) > 80) ++count;
        }
      }
      return count;
    };
    const double labelTop = 160 - 148;  // in the picture, whose rows run down
    for (int third = 0; third < 3; ++third) {
      // Each third of the label needs 40 ink pixels per point at scale 1. The count scales with
      // area, so at ratio 2 it must exceed 160.
      EXPECT_GT(inked(labelTop + height * third / 3, labelTop + height * (third + 1) / 3), 40 * ratio * ratio)
          << (dark ? "dark" : "light") << ", third " << third;
    }
    // The band from the top of the picture to 2 points above the label must hold no ink, so
    // nothing may draw above its frame.
    EXPECT_EQ(inked(0, labelTop - 2), 0) << (dark ? "dark" : "light");
    if (std::getenv("PELLORA_KEEP_SNAPSHOTS") == nullptr) std::filesystem::remove(path);
  }
  platform::Appearance::setDark(false);
}
