// The menus underline their mnemonics only while the keyboard works them: while Alt is held and
// while a menu opened from the keyboard shows, not for a menu opened by a click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "platform/qt/MnemonicStyle.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/Window.h"

using namespace pellora::platform;

namespace {
// The pixels of the widget's picture darker than its commonest colour by a clear margin: the text
// and, when shown, the underlines.
int inkOf(QWidget& widget) {
  const QImage picture = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
  QHash<QRgb, int> counts;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) ++counts[picture.pixel(x, y)];
  }
  QRgb background = 0;
  int most = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > most) background = it.key(), most = it.value();
  }
  int ink = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) ink += qGray(picture.pixel(x, y)) + 60 < qGray(background) ? 1 : 0;
  }
  return ink;
}
}  // namespace

TEST(MenuMnemonics, AreUnderlinedOnlyWhileTheKeyboardWorksTheMenus) {
  Window window(Size{300, 200});
  window.makeKeyAndOrderFront();
  WindowHost* host = WindowHost::of(window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(host));
  auto* bar = new QMenuBar();
  QMenu* file = bar->addMenu("&File");
  file->addAction("&Open");
  file->addAction("&Close");
  host->setMenuBar(bar);
  const int plain = inkOf(*bar);
  EXPECT_FALSE(MnemonicStyle::mnemonicsShown());

  QTest::keyPress(host, Qt::Key_Alt);
  EXPECT_TRUE(MnemonicStyle::mnemonicsShown());
  EXPECT_GT(inkOf(*bar), plain);
  QTest::keyRelease(host, Qt::Key_Alt, Qt::AltModifier);
  QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : host, Qt::Key_Escape);
  EXPECT_FALSE(MnemonicStyle::mnemonicsShown());
  EXPECT_EQ(inkOf(*bar), plain);

  // A click on the title opens the menu plain.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }));
  EXPECT_FALSE(MnemonicStyle::mnemonicsShown());
  const int clicked = inkOf(*file);
  file->close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr; }));

  // Opened from the keyboard, the same menu shows them while it stays open.
  QTest::keyClick(host, Qt::Key_F, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }));
  EXPECT_TRUE(MnemonicStyle::mnemonicsShown());
  EXPECT_GT(inkOf(*file), clicked);
  file->close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !MnemonicStyle::mnemonicsShown(); }));
  host->setMenuBar(nullptr);
}
