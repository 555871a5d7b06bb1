#pragma once
// Images between the view core and Qt: pixels to QImage and back, and the renderer that decodes
// picture files, renders drawn images and finds icons of the desktop's theme.
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <initializer_list>

#include "platform/ui/Image.h"

namespace pellora::platform {

QImage toQImage(const PixelBuffer& pixels);
PixelBuffer toPixelBuffer(const QImage& image);
// An image of the picture at `scale` pixels a point.
ImagePtr imageFromQImage(const QImage& image, double scale = 1);
// The image's pixels at `scale` (rendered when it is drawn), tinted when a colour is given; null
// image when it has none.
QImage qImageOf(const Image& image, double scale, const std::optional<Color>& tint = std::nullopt);

// The image as a pixmap for a widget at its device pixel ratio (its logical size the image's size
// in points), tinted as tintWhenShown(viewTint) says: for icons of real controls.
QPixmap pixmapOf(const Image& image, double devicePixelRatio, const std::optional<Color>& viewTint = std::nullopt);

// The desktop theme's icon of the first name it has, or a null icon. Qt's icon loader is shared and
// not thread-safe: every theme lookup goes through here, under one lock, so any thread may ask.
QIcon themeQIcon(std::initializer_list<QString> names);

class QtImageRenderer : public ImageRenderer {
 public:
  std::optional<PixelBuffer> decode(const std::filesystem::path& path, double scale) override;
  std::optional<PixelBuffer> render(Size size, double scale, bool flipped, const std::function<void()>& draw) override;
  std::optional<PixelBuffer> themeIcon(const std::string& iconName, int pixels) override;
};

}  // namespace pellora::platform
