#pragma once
// Qt's Fusion look, with the menus' mnemonics underlined only while the keyboard works the menus, as
// the desktop does: while Alt is held, while the menu bar has the keyboard (Alt, F10), and while a
// menu opened from the keyboard shows. A click on a menu title shows them plain. While the menu bar
// has the keyboard, its current title is highlighted as an open menu's title is.
#include <QProxyStyle>

namespace pellora::platform {

class MnemonicStyle : public QProxyStyle {
 public:
  MnemonicStyle();
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;

  // Makes the application's style this one (once) and follows the keyboard from then on.
  static void install();
  // Whether the menus underline their mnemonics now.
  static bool mnemonicsShown();
};

}  // namespace pellora::platform
