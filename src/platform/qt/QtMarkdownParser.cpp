#include "platform/qt/QtMarkdownParser.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

namespace pellora::platform {

namespace {
// Qt starts a new block at a hard line break; a mark before the break keeps it apart from a
// paragraph's end.
const QChar hardBreakMark(0xE000);
}  // namespace

std::optional<std::string> QtMarkdownParser::parse(std::string_view markdown) {
  QString source = QString::fromUtf8(markdown.data(), static_cast<qsizetype>(markdown.size()));
  source.replace(QStringLiteral("  \n"), QString(hardBreakMark) + QStringLiteral("  \n"));
  QTextDocument document;
  document.setMarkdown(source, QTextDocument::MarkdownDialectGitHub);
  // Blocks follow each other without a separator; a hard break inside a block is a line feed.
  QString text;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) text += block.text();
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  // Spaces that end a line before a hard break are no part of its text.
  static const QRegularExpression spacesBeforeBreak(QStringLiteral("[ \\t]+(?=\\x{E000})"));
  text.remove(spacesBeforeBreak);
  text.replace(hardBreakMark, QLatin1Char('\n'));
  return text.toStdString();
}

}  // namespace pellora::platform
