#pragma once
// A view or a window painted into an image, offscreen (see Snapshot.h).
#include <QImage>

namespace pellora::platform {

class View;
class Window;

QImage renderImage(View& view);
QImage renderImage(Window& window);

}  // namespace pellora::platform
