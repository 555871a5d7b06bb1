#include "platform/qt/QtAppearance.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>
#include <cstdlib>
#include <cstring>

#include "platform/qt/QtConversions.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Color.h"

namespace pellora::platform {

namespace {
// Translucent colours are laid over the window background, as the palette wants them opaque.
QColor over(const Color& color, const Color& background) {
  const Color c = color.resolved();
  const Color b = background.resolved();
  const double a = c.alpha;
  return toQColor(Color{c.red * a + b.red * (1 - a), c.green * a + b.green * (1 - a), c.blue * a + b.blue * (1 - a), 1});
}
}  // namespace

QPalette paletteOfAppearance() {
  const Color window = Color::windowBackgroundColor();
  const Color base = Color::textBackgroundColor();
  QPalette palette;
  palette.setColor(QPalette::Window, toQColor(window));
  palette.setColor(QPalette::WindowText, over(Color::labelColor(), window));
  palette.setColor(QPalette::Base, toQColor(base));
  palette.setColor(QPalette::AlternateBase, over(Color::gray(0.5, 0.08), base));
  palette.setColor(QPalette::Text, toQColor(Color::textColor()));
  // A placeholder is lighter than the text, yet reads on the field at 4.5:1 at least.
  static const Color placeholder = Color::dynamic("qtPlaceholderText", Color::gray(0, 0.55), Color::gray(1, 0.55));
  palette.setColor(QPalette::PlaceholderText, over(placeholder, base));
  palette.setColor(QPalette::Button, over(Color::controlColor(), window));
  palette.setColor(QPalette::ButtonText, over(Color::controlTextColor(), window));
  palette.setColor(QPalette::Highlight, toQColor(Color::selectedContentBackgroundColor()));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::Link, toQColor(Color::systemBlueColor()));
  palette.setColor(QPalette::ToolTipBase, toQColor(base));
  palette.setColor(QPalette::ToolTipText, toQColor(Color::textColor()));
  palette.setColor(QPalette::Mid, over(Color::separatorColor(), window));
  // Disabled text stays readable (3:1 at least against what it stands on), a disabled bezel
  // lies nearer the window so the two still tell apart from their enabled forms.
  static const Color disabledText = Color::dynamic("qtDisabledText", Color::gray(0, 0.5), Color::gray(1, 0.62));
  palette.setColor(QPalette::Disabled, QPalette::Text, over(disabledText, base));
  palette.setColor(QPalette::Disabled, QPalette::WindowText, over(disabledText, window));
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, over(disabledText, window));
  static const Color disabledBezel = Color::dynamic("qtDisabledBezel", Color::gray(1, 0.7), Color::gray(1, 0.05));
  palette.setColor(QPalette::Disabled, QPalette::Button, over(disabledBezel, window));
  return palette;
}

namespace {
void follow() {
  QApplication::setPalette(paletteOfAppearance());
  for (QWidget* window : QApplication::topLevelWidgets()) {
    window->update();
    for (QWidget* child : window->findChildren<QWidget*>()) child->update();
  }
}
}  // namespace

void installQtAppearance() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  const char* chosen = std::getenv("PELLORA_APPEARANCE");
  if (chosen != nullptr && std::strcmp(chosen, "dark") == 0) Appearance::setDark(true);
  Appearance::addListener([](bool) { follow(); });
  follow();
}

}  // namespace pellora::platform
