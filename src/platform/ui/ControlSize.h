#pragma once
// The sizes controls are drawn at; each has its system font size (Font.h).
namespace pellora::platform {

enum class ControlSize { regular = 0, small = 1, mini = 2, large = 3 };

}  // namespace pellora::platform
