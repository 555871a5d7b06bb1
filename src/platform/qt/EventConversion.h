#pragma once
// Qt's modifiers and keys in the view tree's terms.
#include <QKeyEvent>
#include <cstdint>

#include "platform/ui/Event.h"

namespace pellora::platform {

// Ctrl is the command key here, as menus' shortcuts use it; Meta is control, Alt is option.
std::uint32_t modifierFlags(Qt::KeyboardModifiers modifiers);
int keyCodeOf(const QKeyEvent& event);
Event keyEvent(const QKeyEvent& event, EventType type);

}  // namespace pellora::platform
