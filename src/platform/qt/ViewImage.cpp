#include "platform/qt/ViewImage.h"

#include <QWidget>
#include <memory>

#include "platform/qt/FocusFrame.h"
#include "platform/qt/PeerWidget.h"
#include "platform/qt/Snapshot.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace pellora::platform {

QImage renderImage(View& view) {
  view.layoutSubtreeIfNeeded();
  if (PeerWidget* widget = PeerWidget::of(view)) return widget->grab().toImage();
  // A view not on screen gets peers for as long as it takes to paint it.
  QWidget stage;
  PeerWidget* widget = PeerWidget::attach(view, &stage);
  const QImage image = widget->grab().toImage();
  delete widget;
  return image;
}

QImage renderImage(Window& window) {
  window.layoutIfNeeded();
  if (WindowHost* host = WindowHost::of(window)) {
    // The focus ring is where the view holding the keyboard is now.
    host->focusFrame()->follow();
    return host->grab().toImage();
  }
  return window.contentView() != nullptr ? renderImage(*window.contentView()) : QImage();
}

namespace {
bool write(const QImage& image, const std::filesystem::path& path) {
  return !image.isNull() && image.save(QString::fromStdString(path.string()), "PNG");
}
}  // namespace

bool writePng(View& view, const std::filesystem::path& path) { return write(renderImage(view), path); }

bool writePng(Window& window, const std::filesystem::path& path) { return write(renderImage(window), path); }

}  // namespace pellora::platform
