/*
 * Turns an attributed text into lines of run pieces and draws them. Flat joins the runs into one
 * byte string, so byte ranges from grapheme ends or line-break opportunities can be cut back into
 * pieces that keep each run's font and colour. lines walks the paragraphs between '\n's, asks
 * lineEnd where each wrapped line ends and truncatedPieces for an ellipsis, and makeLine sizes
 * each line from its pieces. Every width comes from the shared TextMeasurer, and drawLines puts
 * each line's pieces on one baseline.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

#include "platform/core/UnicodeText.h"
#include "platform/ui/DrawingContext.h"

namespace pellora::platform {

namespace {
constexpr std::string_view ellipsis = "\u2026";

bool isSpace(char c) { return c == ' ' || c == '\t'; }

// The text with its runs flattened: byte ranges of the whole text name parts of runs.
class Flat {
 public:
  // Holds pointers into the text's runs, so the AttributedString must outlive the Flat; runs "ab"
  // and "cde" give starts 0 and 2.
  explicit Flat(const AttributedString& text) {
    for (const auto& run : text.runs()) {
      starts_.push_back(text_.size());
      text_ += run.text;
      runs_.push_back(&run);
    }
  }

  const std::string& text() const { return text_; }
  bool isEmpty() const { return runs_.empty(); }

  // The run that holds the byte (the last one for the end).
  const TextRun& runAt(std::size_t position) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), position);
    // Takes the last run that starts at or before the byte: with starts 0 and 2, byte 1 is in run
    // 0 and bytes 2 to 5 are in run 1. Needs at least one run.
    const std::size_t index = after == starts_.begin() ? 0 : static_cast<std::size_t>(after - starts_.begin()) - 1;
    return *runs_[std::min(index, runs_.size() - 1)];
  }

  // The pieces of runs between the two bytes.
  void appendPieces(std::size_t from, std::size_t to, std::vector<TextRun>& pieces) const {
    for (std::size_t index = 0; index < runs_.size() && from < to; ++index) {
      const std::size_t start = starts_[index];
      const std::size_t end = start + runs_[index]->text.size();
      if (end <= from || start >= to) continue;
      // Each overlapping run is cut to its overlap: [1, 4) over "ab" and "cde" gives "b" and "cd".
      const std::size_t a = std::max(from, start);
      const std::size_t b = std::min(to, end);
      pieces.push_back(TextRun{text_.substr(a, b - a), runs_[index]->font, runs_[index]->color});
    }
  }

 private:
  std::string text_;
  std::vector<std::size_t> starts_;
  std::vector<const TextRun*> runs_;
};

double widthOf(const std::vector<TextRun>& pieces, TextMeasurer& measurer) {
  double width = 0;
  for (const auto& piece : pieces) width += measurer.advance(piece.text, piece.font);
  return width;
}

TextLine makeLine(std::vector<TextRun> pieces, const Font& emptyFont, TextMeasurer& measurer) {
  TextLine line;
  line.width = widthOf(pieces, measurer);
  // An empty line takes its height from the given font; otherwise the line takes the largest
  // metrics of its pieces, so mixed fonts fit around one shared baseline.
  if (pieces.empty()) {
    const FontMetrics m = measurer.metrics(emptyFont);
    line.ascent = m.ascent, line.descent = m.descent, line.leading = m.leading;
  }
  for (const auto& piece : pieces) {
    const FontMetrics m = measurer.metrics(piece.font);
    line.ascent = std::max(line.ascent, m.ascent);
    line.descent = std::max(line.descent, m.descent);
    line.leading = std::max(line.leading, m.leading);
  }
  line.pieces = std::move(pieces);
  return line;
}

std::size_t trimmedEnd(const std::string& text, std::size_t from, std::size_t to) {
  while (to > from && isSpace(text[to - 1])) --to;
  return to;
}

// The pieces of [from, to) cut to fit `width` with an ellipsis where the mode puts it.
std::vector<TextRun> truncatedPieces(const Flat& flat, std::size_t from, std::size_t to, double width,
                                     LineBreakMode mode, TextMeasurer& measurer) {
  std::vector<TextRun> whole;
  flat.appendPieces(from, to, whole);
  if (widthOf(whole, measurer) <= width) return whole;
  const std::string_view part = std::string_view(flat.text()).substr(from, to - from);
  std::vector<std::size_t> ends = graphemeEnds(part);
  // graphemeEnds counts from the part's start; shifting them by from makes them bytes of the whole
  // text, as appendPieces needs.
  for (auto& end : ends) end += from;
  const std::size_t count = ends.size();
  // The boundary after the first `n` graphemes, and before the last `n`.
  const auto headEnd = [&](std::size_t n) { return n == 0 ? from : ends[n - 1]; };
  const auto tailStart = [&](std::size_t n) { return n == 0 ? to : n >= count ? from : ends[count - n - 1]; };
  const auto candidate = [&](std::size_t kept) {
    std::vector<TextRun> pieces;
    std::size_t cut = from;
    std::size_t resume = to;
    switch (mode) {
      case LineBreakMode::byTruncatingHead: cut = from, resume = tailStart(kept); break;
      // Middle truncation keeps the odd grapheme at the head: kept 5 keeps 3 before the ellipsis
      // and 2 after it.
      case LineBreakMode::byTruncatingMiddle: cut = headEnd((kept + 1) / 2), resume = tailStart(kept / 2); break;
      // Tail truncation, and any other mode, keeps the head and drops the spaces before the
      // ellipsis.
      default: cut = trimmedEnd(flat.text(), from, headEnd(kept)), resume = to; break;
    }
    flat.appendPieces(from, cut, pieces);
    // The ellipsis takes the style of the kept grapheme beside it: the one after it for head
    // truncation, else the one before it, or the part's first grapheme when none is kept.
    const TextRun& style = flat.runAt(mode == LineBreakMode::byTruncatingHead ? resume : cut > from ? cut - 1 : from);
    pieces.push_back(TextRun{std::string(ellipsis), style.font, style.color});
    flat.appendPieces(resume, to, pieces);
    return pieces;
  };
  // The most graphemes that still fit with the ellipsis.
  std::size_t low = 0;
  std::size_t high = count;
  // Finds the most graphemes that fit, rounding the middle up so that low always moves. When none
  // fit, the ellipsis alone is returned, even if it is wider than width.
  while (low < high) {
    const std::size_t middle = (low + high + 1) / 2;
    if (widthOf(candidate(middle), measurer) <= width) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return candidate(low);
}

// Where the line that starts at `from` ends: the furthest break whose text (trailing spaces
// left out) fits, else as many characters as fit, at least one.
std::size_t lineEnd(const Flat& flat, std::size_t from, std::size_t paragraphEnd, const std::vector<std::size_t>& breaks,
                    double width, TextMeasurer& measurer) {
  const auto fits = [&](std::size_t end) {
    std::vector<TextRun> pieces;
    // Trailing spaces are not measured, so spaces at a break may hang past the width.
    flat.appendPieces(from, trimmedEnd(flat.text(), from, end), pieces);
    return widthOf(pieces, measurer) <= width;
  };
  const auto first = std::upper_bound(breaks.begin(), breaks.end(), from);
  // The candidates are the breaks strictly after from and before the paragraph's end, then that
  // end; an empty paragraph has only its end, which fits at width 0.
  const auto last = std::lower_bound(first, breaks.end(), paragraphEnd);
  std::vector<std::size_t> candidates(first, last);
  candidates.push_back(paragraphEnd);
  if (fits(candidates.front())) {
    std::size_t low = 0;
    std::size_t high = candidates.size() - 1;
    while (low < high) {
      const std::size_t middle = (low + high + 1) / 2;
      if (fits(candidates[middle])) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    return candidates[low];
  }
  // A word wider than the line is broken between characters.
  const std::string_view word = std::string_view(flat.text()).substr(from, candidates.front() - from);
  std::vector<std::size_t> ends = graphemeEnds(word);
  // At least one grapheme is taken even when it is too wide, so each line advances and the loop in
  // lines ends.
  std::size_t best = from + ends.front();
  for (const std::size_t end : ends) {
    if (!fits(from + end)) break;
    best = from + end;
  }
  return best;
}
}  // namespace

std::string TextLine::string() const {
  std::string text;
  for (const auto& piece : pieces) text += piece.text;
  return text;
}

std::vector<TextLine> TextLayout::lines(const AttributedString& text, double width, const ParagraphStyle& style,
                                        double height) {
  TextMeasurer& measurer = TextMeasurer::shared();
  std::vector<TextLine> result;
  const Flat flat(text);
  const Font emptyFont = flat.isEmpty() ? Font::systemFont(Font::systemFontSize()) : text.runs().front().font;
  if (flat.isEmpty()) return result;
  // A width that is not positive, or is infinite, turns off wrapping and truncation.
  const bool limited = width > 0 && width < unlimited;
  const LineBreakMode mode = style.lineBreakMode;
  const bool wraps = limited && (mode == LineBreakMode::byWordWrapping || mode == LineBreakMode::byCharWrapping);
  const std::string& all = flat.text();
  const std::vector<std::size_t> breaks =
      !wraps ? std::vector<std::size_t>{}
             : mode == LineBreakMode::byWordWrapping ? lineBreakOpportunities(all) : graphemeEnds(all);
  const std::size_t maximum = style.maximumNumberOfLines > 0 ? static_cast<std::size_t>(style.maximumNumberOfLines)
                                                             : static_cast<std::size_t>(-1);
  double used = 0;
  std::size_t start = 0;
  bool more = true;
  while (more) {
    std::size_t paragraphEnd = all.find('\n', start);
    if (paragraphEnd == std::string::npos) paragraphEnd = all.size();
    std::size_t lineStart = start;
    do {
      std::size_t end = wraps ? lineEnd(flat, lineStart, paragraphEnd, breaks, width, measurer) : paragraphEnd;
      // The last line allowed, or the last that fits the height, takes the rest in its ellipsis.
      const bool textLeft = end < all.size();
      bool last = result.size() + 1 == maximum;
      if (!last && style.truncatesLastVisibleLine && textLeft) {
        // With truncatesLastVisibleLine, this line is the last when the next one would pass
        // height, judged from empty lines in the fonts at both starts. For example, 10-point
        // fixed-measurer lines in a height of 25 make the second line last, since 10 + 10 + 10 >
        // 25. Text left includes later paragraphs.
        const TextLine probe = makeLine({}, flat.runAt(end).font, measurer);
        const TextLine here = makeLine({}, flat.runAt(lineStart).font, measurer);
        last = used + here.height() + probe.height() > height;
      }
      std::vector<TextRun> pieces;
      if (last && textLeft && limited) {
        const std::size_t rest = wraps ? all.size() : paragraphEnd;
        pieces = truncatedPieces(flat, lineStart, rest, width, LineBreakMode::byTruncatingTail, measurer);
        // Wrapped text is truncated over all the rest of the text, later paragraphs too, so its
        // line breaks become spaces.
        for (auto& piece : pieces) std::replace(piece.text.begin(), piece.text.end(), '\n', ' ');
      } else if (!wraps && limited && mode != LineBreakMode::byClipping && mode != LineBreakMode::byWordWrapping &&
                 mode != LineBreakMode::byCharWrapping) {
        // Truncating modes cut an unwrapped line at its paragraph's end; clipping, or an unlimited
        // width, keeps the whole paragraph.
        pieces = truncatedPieces(flat, lineStart, paragraphEnd, width, mode, measurer);
      } else {
        // The next line still starts at end, after the trailing spaces dropped here.
        flat.appendPieces(lineStart, wraps ? trimmedEnd(all, lineStart, end) : end, pieces);
      }
      result.push_back(makeLine(std::move(pieces), flat.runAt(lineStart).font, measurer));
      used += result.back().height();
      if (last) return result;
      lineStart = end;
    } while (lineStart < paragraphEnd);
    more = paragraphEnd < all.size();
    start = paragraphEnd + 1;
    // A final '\n' adds an empty line, so "ab\n" lays out as "ab" and then an empty line.
    if (more && start == all.size()) {
      // A text that ends in a line break has an empty last line.
      result.push_back(makeLine({}, flat.runAt(paragraphEnd).font, measurer));
      more = false;
    }
  }
  return result;
}

Size TextLayout::size(const std::vector<TextLine>& lines) {
  Size total;
  for (const auto& line : lines) {
    total.width = std::max(total.width, line.width);
    total.height += line.height();
  }
  return total;
}

Size TextLayout::boundingSize(const AttributedString& text, double width, const ParagraphStyle& style) {
  return size(lines(text, width, style));
}

Size TextLayout::boundingSize(std::string_view text, const Font& font, double width) {
  return boundingSize(AttributedString(std::string(text), font), width);
}

std::string TextLayout::truncated(std::string_view text, const Font& font, double width, LineBreakMode mode) {
  const AttributedString attributed(std::string(text), font);
  const Flat flat(attributed);
  // Empty text gives an empty string; otherwise the whole text is cut as one line, line breaks
  // included.
  if (flat.isEmpty()) return {};
  std::string result;
  for (const auto& piece : truncatedPieces(flat, 0, text.size(), width, mode, TextMeasurer::shared())) {
    result += piece.text;
  }
  return result;
}

void TextLayout::draw(const AttributedString& text, const Rect& rect, const ParagraphStyle& style, const Color& color,
                      bool flipped) {
  // The rectangle's height counts only when the style truncates the last visible line.
  drawLines(lines(text, rect.width(), style, rect.height()), rect, style.alignment, color, flipped);
}

void TextLayout::drawLines(const std::vector<TextLine>& lines, const Rect& rect, TextAlignment alignment,
                           const Color& color, bool flipped) {
  DrawingContext* context = DrawingContext::current();
  if (context == nullptr) return;
  TextMeasurer& measurer = TextMeasurer::shared();
  // Natural alignment lays out as left. A line wider than the rectangle starts at its left edge,
  // and a 40-wide line centred in 100 starts 30 in.
  const double share = alignment == TextAlignment::right ? 1 : alignment == TextAlignment::center ? 0.5 : 0;
  double fromTop = 0;
  for (const auto& line : lines) {
    double x = rect.minX() + std::max(0.0, rect.width() - line.width) * share;
    for (const auto& piece : line.pieces) {
      const FontMetrics m = measurer.metrics(piece.font);
      const double width = measurer.advance(piece.text, piece.font);
      // Every piece on the line's baseline.
      const double top = fromTop + line.ascent - m.ascent;
      // A 13-point line (ascent 10.4) draws an 8-point piece (ascent 6.4) 4 below the line's top.
      const double height = m.ascent + m.descent;
      const Rect box = flipped ? Rect(x, rect.minY() + top, width, height)
                               : Rect(x, rect.maxY() - top - height, width, height);
      context->drawText(piece.text, box, piece.font, piece.color.value_or(color));
      x += width;
    }
    fromTop += line.height();
  }
}

}  // namespace pellora::platform
