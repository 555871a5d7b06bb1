#include "toolkit/bricks/MapPinIcons.h"

#include <string>

#include "platform/ui/SymbolImages.h"

namespace pellora::mapPinIcons {
namespace {
using platform::Rect;

platform::ImagePtr composite(const std::string& symbol, const Rect& corner) {
  const auto pin = platform::systemSymbolImage("mappin");
  const auto second = platform::systemSymbolImage(symbol);
  auto image = platform::Image::withDrawingHandler(platform::Size{14, 16}, false, [pin, second, corner](const Rect&) {
    if (pin) pin->draw(Rect(0, 0, 13, 16));
    if (second) second->draw(corner);
    return true;
  });
  image->setTemplate(true);
  return image;
}
}  // namespace

platform::ImagePtr dropPin() { return composite("plus", Rect(7, 0, 8, 8)); }
platform::ImagePtr selectPin() { return composite("pointer.arrow.ipad", Rect(8, 0, 8, 8)); }
platform::ImagePtr deletePin() { return composite("minus", Rect(8, 2, 8, 2)); }

}  // namespace pellora::mapPinIcons
