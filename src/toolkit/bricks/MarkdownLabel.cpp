/*
 * Turns a short Markdown text into one attributed string for a wrapped label. The source is split
 * into lines, neighbouring plain lines get hard breaks before parsing, then the parsed text is
 * searched line by line to put back the line breaks the parser dropped, doubled where a blank line
 * followed. The height is measured from that text at the label's current width.
 */
#include "toolkit/bricks/MarkdownLabel.h"

#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/ui/MarkdownText.h"
#include "platform/ui/TextLayout.h"

namespace pellora {

namespace {
// Spaces and tabs removed at both ends; line breaks stay.
std::string_view trimmed(std::string_view text) {
  // Example: "  - a\t" gives "- a"; a line of only spaces and tabs gives an empty view.
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  // Each '\n' ends a line and the remainder is always pushed, so "a\n" yields "a" and "", and
  // empty text yields one empty line.
  for (size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

bool startsBlock(std::string_view line) {
  const auto text = trimmed(line);
  return text.empty() || text.starts_with('-') || text.starts_with('#');
}

// Consecutive plain lines are joined with a hard line break so that each stays on its own line.
std::string parsingSource(const std::vector<std::string_view>& lines) {
  std::string source;
  for (size_t i = 0; i < lines.size(); ++i) {
    source += lines[i];
    if (i + 1 == lines.size()) break;
    // Two trailing spaces make a Markdown hard break. Example: "a","b" become "a  \nb", while
    // "a","- b" become "a\n- b" so that the list still starts.
    source += startsBlock(lines[i]) || startsBlock(lines[i + 1]) ? "\n" : "  \n";
  }
  return source;
}

// The text a line shows once parsed, when it can be found there: list markers and bold markers
// around the whole line are dropped.
std::string_view searchText(std::string_view line) {
  auto text = trimmed(line);
  if (text.starts_with("- ")) text.remove_prefix(2);
  // A lone "**" trims to empty; remove_suffix is capped at what remains, so "***" also gives "".
  if (text.starts_with("**") && text.ends_with("**")) {
    text.remove_prefix(2);
    text.remove_suffix(std::min<size_t>(2, text.size()));
  }
  return text;
}

struct NewlineInsertion {
  size_t position;
  int newlineCount;
};

// Where the parsed text runs a source line into the next, in source order.
std::vector<NewlineInsertion> lineEnds(const std::vector<std::string_view>& lines, const std::string& parsed) {
  std::vector<NewlineInsertion> insertions;
  size_t cursor = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Blank lines get no entry of their own; they only raise the previous line's count to 2.
    if (trimmed(lines[i]).empty()) continue;
    const auto found = parsed.find(searchText(lines[i]), cursor);
    // A line whose text is not found is skipped and the cursor stays, so later lines are still
    // searched from the last match onward.
    if (found == std::string::npos) continue;
    cursor = found + searchText(lines[i]).size();
    const bool blankFollows = i + 1 < lines.size() && trimmed(lines[i + 1]).empty();
    insertions.push_back({cursor, blankFollows ? 2 : 1});
  }
  return insertions;
}
}  // namespace

MarkDownMultiLineLabel::MarkDownMultiLineLabel(const platform::Rect& frame) : View(frame) {
  setTranslatesAutoresizingMaskIntoConstraints(false);
  textView = std::make_shared<platform::TextLabel>();
  textView->setLineBreakMode(platform::LineBreakMode::byWordWrapping);
  textView->setTextColor(textColor);
  addSubview(textView);
}

void MarkDownMultiLineLabel::setMarkdown(const std::string& markdown) {
  // Only spaces and tabs are trimmed, so text opening with a line break does not count as a
  // heading.
  const bool heading = trimmed(markdown).starts_with('#');
  const auto lines = linesOf(markdown);
  const auto font = heading ? platform::Font::boldSystemFont(platform::Font::systemFontSize(controlSize))
                            : platform::Font::systemFont(controlSize);
  textView->setFont(font);
  auto parsed = platform::MarkdownParser::shared().parse(parsingSource(lines));
  if (!parsed) {
    textView->setStringValue(markdown);
    invalidateIntrinsicContentSize();
    return;
  }
  auto text = std::move(*parsed);
  // The last line end is never used, so the text does not end in a line break.
  const auto insertions = lineEnds(lines, text);
  // Walks from the second-to-last insertion back to the first, so an insertion never shifts
  // positions still to be used; with zero or one insertion nothing is inserted.
  for (size_t i = insertions.size(); i-- > 1;) {
    const auto& insertion = insertions[i - 1];
    // A hard line break the parser kept already counts.
    const size_t present = insertion.position < text.size() && text[insertion.position] == '\n' ? 1 : 0;
    // Example: a count of 2 where a '\n' already stands inserts one more; a count of 1 there
    // inserts none.
    text.insert(insertion.position, static_cast<size_t>(insertion.newlineCount) - present, '\n');
  }
  textView->setAttributedStringValue(platform::AttributedString(std::move(text), font));
  invalidateIntrinsicContentSize();
}

platform::Size MarkDownMultiLineLabel::intrinsicContentSize() const {
  const double width = textView->frame().width() > 0 ? textView->frame().width() : platform::TextLayout::unlimited;
  auto height = platform::TextLayout::boundingSize(textView->attributedStringValue(), width).height;
  if (textView->attributedStringValue().isEmpty()) {
    // An empty label still measures one line of its font, so it does not collapse to zero height.
    height = platform::TextMeasurer::shared().metrics(textView->font()).lineHeight();
  }
  // The tiny subtraction keeps a height such as 20.0000000001 from rounding up to 21.
  return {platform::noIntrinsicMetric, std::ceil(height - 1e-9)};
}

void MarkDownMultiLineLabel::layout() { textView->setFrame(bounds()); }

std::shared_ptr<Binding> MarkdownLabelBinding::activate() {
  if (!label || !variable) platform::fatal("MarkdownLabelBinding: label or variable missing");
  // The listener holds the label weakly, so the variable does not keep it alive; changes arriving
  // after the label is freed are dropped.
  variable->addHotListener([weakLabel = std::weak_ptr<MarkDownMultiLineLabel>(label)](const std::string& text) {
    if (auto shown = weakLabel.lock()) shown->setMarkdown(text);
  });
  return shared_from_this();
}

namespace BuildDirectivesNamespace {

BuiltView StaticMarkdownLabel::buildLeaf() {
  auto label = std::make_shared<MarkDownMultiLineLabel>();
  label->setMarkdown(markdown);
  return {nullptr, label};
}

BuiltView DynamicMarkdownLabel::buildLeaf() {
  auto label = std::make_shared<MarkDownMultiLineLabel>();
  // The label is made empty here; its text comes only through the binding.
  return {std::make_shared<MarkdownLabelBinding>(label, markdownVariable), label};
}

}  // namespace BuildDirectivesNamespace
}  // namespace pellora
