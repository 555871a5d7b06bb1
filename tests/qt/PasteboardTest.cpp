// The general pasteboard reaches Qt's clipboard: plain text and HTML side by side.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/core/Pasteboard.h"

using pellora::platform::Pasteboard;

TEST(Pasteboard, PutsPlainTextAndHTMLOnTheClipboard) {
  auto& pasteboard = Pasteboard::general();
  // Clearing first keeps anything already on the clipboard out of the checks.
  pasteboard.clearContents();
  pasteboard.setString("<table>\n</table>\n", Pasteboard::Type::html);
  // Setting the plain text after the HTML must not drop the HTML, since both are read back from
  // the same mime data.
  pasteboard.setString("a\tb\n", Pasteboard::Type::string);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->html(), "<table>\n</table>\n");
  EXPECT_EQ(data->text(), "a\tb\n");
  pasteboard.clearContents();
  const QMimeData* cleared = QGuiApplication::clipboard()->mimeData();
  // After clearing, the clipboard may hold no mime data at all, so a null pointer passes as well
  // as data without HTML.
  EXPECT_TRUE(!cleared || !cleared->hasHtml());
  EXPECT_FALSE(pasteboard.string(Pasteboard::Type::string));
}
