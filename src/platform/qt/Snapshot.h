#pragma once
// Pictures of what views show, made offscreen: a window's content or any view with its subtree,
// laid out first and painted by the same code as on screen. Needs the Qt application.
#include <filesystem>

namespace pellora::platform {

class View;
class Window;

// Writes a PNG file; false when it could not be written or there is nothing to paint.
bool writePng(View& view, const std::filesystem::path& path);
bool writePng(Window& window, const std::filesystem::path& path);

}  // namespace pellora::platform
