/*
 * Renders the listed files as an HTML page: a fixed head, then a table whose optional header row
 * names the columns and whose body has one row per listed file. render drives it, taking the
 * opening tags from htmlHeader, the cells from headerCell and formatOneItem, and the closing tags
 * from htmlFooter. All of them indent through tabs, so a subclass that raises disIndentBy shifts
 * every line left. A cell's value is the node's own field when it has one, else the metadata value
 * as the HTML item formatter writes it. Every text placed in the page passes through
 * escapingHTMLEntities.
 */
#include "filelist/HTMLOutputFormat.h"

#include "filelist/ItemOutputFormatter.h"
#include "filelist/OutputText.h"

namespace pellora {

// Works byte by byte. Each of the five markup characters is replaced, and the loop moves on.
// Otherwise the rest of the text is matched against the symbols' byte sequences, and a match skips
// the symbol's remaining bytes. Any other byte, including those of other multi-byte characters, is
// copied unchanged.
std::string escapingHTMLEntities(std::string_view text) {
  std::string escaped;
  // The result is at least as long as the input, so this reserve is only a lower bound; each
  // entity grows the string further.
  escaped.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '&': escaped += "&amp;"; continue;
      case '>': escaped += "&gt;"; continue;
      case '"': escaped += "&quot;"; continue;
      case '\'': escaped += "&#39;"; continue;
      case '<': escaped += "&lt;"; continue;
      default: break;
    }
    // The symbols, by their UTF-8 bytes: U+00A2, U+00A3, U+00A5, U+00A9, U+00AE and U+20AC.
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("\xC2\xA2")) {
      escaped += "&cent;";
    } else if (rest.starts_with("\xC2\xA3")) {
      escaped += "&pound;";
    } else if (rest.starts_with("\xC2\xA5")) {
      escaped += "&yen;";
    } else if (rest.starts_with("\xC2\xA9")) {
      escaped += "&copy;";
    } else if (rest.starts_with("\xC2\xAE")) {
      escaped += "&reg;";
    } else if (rest.starts_with("\xE2\x82\xAC")) {
      escaped += "&euro;";
      // The euro sign is three bytes long. This extra step, the one below and the loop's own step
      // together pass over all three, where the two-byte signs need only the last two.
      ++i;
    } else {
      escaped += c;
      continue;
    }
    ++i;  // the second byte of the symbol
  }
  return escaped;
}

// The HTML item formatter writes dates by dateFormatMode, and missing values and booleans by the
// snapshot's options. The indentation unit and line break are fixed here, so a later change of
// those options needs a new operation.
HTMLOutputOperation::HTMLOutputOperation(OutputEngine& outputEngine, const DataModelSnapshot& dataModelSnapshot,
                                         std::shared_ptr<const FlatFileList> flatFileList)
    : RenderingOperation(outputEngine, dataModelSnapshot, std::move(flatFileList),
                         std::make_unique<HTMLItemOutputFormatter>(dataModelSnapshot)),
      unit(indentationUnit(dataModelSnapshot.htmlIndentationMode)),
      lineBreak(pellora::lineBreak(dataModelSnapshot.linebreaksMode)) {}

// With disIndentBy returning 1, tabs(4) gives three units and tabs(1) gives none.
std::string HTMLOutputOperation::tabs(std::int64_t level) const { return indentation(unit, level - disIndentBy()); }

std::string HTMLOutputOperation::htmlHeader() {
  std::string header;
  // Every line is followed by the line break, so the page's opening ends after the body tag and
  // the table starts on a fresh line.
  for (const auto& line : {std::string("<!DOCTYPE html>"), std::string("<html>"), tabs(1) + "<head>",
                           tabs(2) + "<title>File List</title>", tabs(2) + "<meta charset=\"UTF-8\">",
                           tabs(1) + "</head>", tabs(1) + "<body>"}) {
    header += line;
    header += lineBreak;
  }
  return header;
}

// No line break follows the closing html tag, so the page ends without one.
std::string HTMLOutputOperation::htmlFooter() {
  std::string footer = tabs(1) + "</body>";
  footer += lineBreak;
  footer += "</html>";
  return footer;
}

std::string HTMLOutputOperation::formatOneItem(std::string_view item, const std::string& columnId,
                                               std::int64_t counter) const {
  const std::string escaped = escapingHTMLEntities(item);
  std::string cell;
  switch (dataModelSnapshot.htmlColumnClassMode) {
    // The class number is one-based: the first column, counter 0, gets qfl_td_1, matching the
    // qfl_th_ numbers that render gives the header cells.
    case 1: cell = "<td class =\"qfl_td_" + std::to_string(counter + 1) + "\">" + escaped + "</td>"; break;
    case 2: cell = "<td class =\"qfl_td_" + escapingHTMLEntities(columnId) + "\">" + escaped + "</td>"; break;
    default: cell = "<td>" + escaped + "</td>"; break;
  }
  std::string line = tabs(4) + cell;
  line += lineBreak;
  return line;
}

std::string HTMLOutputOperation::headerCell(const std::string& columnId, std::int64_t number) const {
  const std::string title = escapingHTMLEntities(columnTitle(columnId, false));
  switch (dataModelSnapshot.htmlColumnIdHeaderMode) {
    case 1: return tabs(4) + "<th>" + title + "</th>";
    case 2: return tabs(4) + "<th id=\"qfl_th_" + std::to_string(number) + "\">" + title + "</th>";
    case 3: return tabs(4) + "<th id=\"qfl_th_" + escapingHTMLEntities(columnId) + "\">" + title + "</th>";
    // Mode 0 never reaches here, since render writes no header row then. Any other unknown mode
    // gives an empty string, which render still follows with a line break.
    default: return "";
  }
}

void HTMLOutputOperation::render() {
  const auto& columns = dataModelSnapshot.columnList;
  const auto appendLine = [&](const std::string& line) {
    outputString_ += line;
    outputString_ += lineBreak;
  };
  outputString_ = htmlHeader();
  appendLine(tabs(2) + "<table>");
  // The header row is written only when a header mode is set; without one, the table holds data
  // rows only.
  if (dataModelSnapshot.htmlColumnIdHeaderMode != 0) {
    appendLine(tabs(3) + "<tr>");
    for (size_t column = 0; column < columns.size(); ++column) {
      appendLine(headerCell(columns[column], static_cast<std::int64_t>(column) + 1));
    }
    appendLine(tabs(3) + "</tr>");
  }
  const std::string rowStart = tabs(3) + "<tr>";
  const std::string rowEnd = tabs(3) + "</tr>";
  forEachListedRow(columns, [&](Node& node, std::vector<WrappedMetaDataValue>& values) {
    appendLine(rowStart);
    for (size_t column = 0; column < columns.size(); ++column) {
      const std::string& columnId = columns[column];
      // A value the node holds itself is preferred. Only otherwise is the column's metadata value
      // made into text by the item formatter, and it is moved out because each value is used once.
      const auto* field = nodeFieldValue(node, columnId);
      // formatOneItem ends its line with the break itself, so its result is appended directly
      // rather than through appendLine.
      outputString_ += formatOneItem(field ? *field : textOf(std::move(values[column]), columnId, *itemFormatter),
                                     columnId, static_cast<std::int64_t>(column));
    }
    appendLine(rowEnd);
  });
  appendLine(tabs(2) + "</table>");
  outputString_ += htmlFooter();
}

std::shared_ptr<OutputFormatOperation> HTMLOutputFormat::getOutputOperation(
    const DataModelSnapshot& dataModelSnapshot, OutputEngine& outputEngine,
    std::shared_ptr<const FlatFileList> flatFileList) const {
  // Each request builds a new operation over the given list and snapshot.
  return std::make_shared<HTMLOutputOperation>(outputEngine, dataModelSnapshot, std::move(flatFileList));
}

}  // namespace pellora
