/*
 * Converts Qt's key and modifier state into the view tree's Event fields. modifierFlags maps the
 * modifier bits, keyCodeOf looks the Qt key up in a fixed table, and keyEvent combines both with
 * the typed text and a character that ignores modifiers into one Event.
 */
#include "platform/qt/EventConversion.h"

#include <unordered_map>

namespace pellora::platform {

std::uint32_t modifierFlags(Qt::KeyboardModifiers modifiers) {
  std::uint32_t flags = 0;
  if (modifiers & Qt::ShiftModifier) flags |= modifierFlag::shift;
  if (modifiers & Qt::ControlModifier) flags |= modifierFlag::command;
  if (modifiers & Qt::MetaModifier) flags |= modifierFlag::control;
  if (modifiers & Qt::AltModifier) flags |= modifierFlag::option;
  return flags;
}

int keyCodeOf(const QKeyEvent& event) {
  // The table is built once, on the first call. Backtab maps to the same code as Tab.
  static const std::unordered_map<int, int> codes = {
      {Qt::Key_Return, keyCode::returnKey},   {Qt::Key_Enter, keyCode::enter},
      {Qt::Key_Tab, keyCode::tab},            {Qt::Key_Backtab, keyCode::tab},
      {Qt::Key_Space, keyCode::space},        {Qt::Key_Backspace, keyCode::deleteBackward},
      {Qt::Key_Escape, keyCode::escape},      {Qt::Key_Home, keyCode::home},
      {Qt::Key_PageUp, keyCode::pageUp},      {Qt::Key_Delete, keyCode::deleteForward},
      {Qt::Key_End, keyCode::end},            {Qt::Key_PageDown, keyCode::pageDown},
      {Qt::Key_Left, keyCode::leftArrow},     {Qt::Key_Right, keyCode::rightArrow},
      {Qt::Key_Down, keyCode::downArrow},     {Qt::Key_Up, keyCode::upArrow},
      // Letters and digits as the US layout places them.
      {Qt::Key_A, 0}, {Qt::Key_S, 1}, {Qt::Key_D, 2}, {Qt::Key_F, 3}, {Qt::Key_H, 4}, {Qt::Key_G, 5},
      {Qt::Key_Z, 6}, {Qt::Key_X, 7}, {Qt::Key_C, 8}, {Qt::Key_V, 9}, {Qt::Key_B, 11}, {Qt::Key_Q, 12},
      {Qt::Key_W, 13}, {Qt::Key_E, 14}, {Qt::Key_R, 15}, {Qt::Key_Y, 16}, {Qt::Key_T, 17}, {Qt::Key_1, 18},
      {Qt::Key_2, 19}, {Qt::Key_3, 20}, {Qt::Key_4, 21}, {Qt::Key_6, 22}, {Qt::Key_5, 23}, {Qt::Key_9, 25},
      {Qt::Key_7, 26}, {Qt::Key_8, 28}, {Qt::Key_0, 29}, {Qt::Key_O, 31}, {Qt::Key_U, 32}, {Qt::Key_I, 34},
      {Qt::Key_P, 35}, {Qt::Key_L, 37}, {Qt::Key_J, 38}, {Qt::Key_K, 40}, {Qt::Key_N, 45}, {Qt::Key_M, 46},
  };
  const auto found = codes.find(event.key());
  // Any key not in the table, a function key for instance, yields keyCode::unknown.
  return found == codes.end() ? keyCode::unknown : found->second;
}

Event keyEvent(const QKeyEvent& event, EventType type) {
  Event converted;
  converted.type = type;
  converted.modifierFlags = modifierFlags(event.modifiers());
  converted.characters = event.text().toStdString();
  converted.keyCode = keyCodeOf(event);
  const int key = event.key();
  // Qt's letter keys equal the upper-case ASCII letters. With Shift, the key itself is the
  // character; without it, the offset from Key_A gives the lower case, so Key_C becomes 'c'. Ctrl,
  // Alt and Meta are ignored here, so Ctrl+C still gives 'c'.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) {
    const char letter = static_cast<char>((event.modifiers() & Qt::ShiftModifier) ? key : key - Qt::Key_A + 'a');
    converted.charactersIgnoringModifiers = std::string(1, letter);
  } else if (key >= Qt::Key_Space && key < 0x7f) {
    converted.charactersIgnoringModifiers = std::string(1, static_cast<char>(key));
  } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    converted.charactersIgnoringModifiers = "\r";
  } else if (key == Qt::Key_Escape) {
    converted.charactersIgnoringModifiers = "\x1b";
  } else {
    // Keys outside these ranges fall back to the typed text, which may be empty.
    converted.charactersIgnoringModifiers = converted.characters;
  }
  return converted;
}

}  // namespace pellora::platform
