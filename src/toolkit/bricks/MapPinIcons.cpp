#include "toolkit/bricks/MapPinIcons.h"

#include <functional>
#include <string>

#include "platform/ui/DrawingContext.h"
#include "platform/ui/SymbolImages.h"

namespace pellora::mapPinIcons {
namespace {
using platform::Rect;
using SecondSymbol = std::function<void(const Rect& corner)>;

platform::ImagePtr composite(SecondSymbol second, const Rect& corner) {
  const auto pin = platform::systemSymbolImage("mappin");
  auto image = platform::Image::withDrawingHandler(platform::Size{14, 16}, false,
                                                   [pin, second = std::move(second), corner](const Rect&) {
                                                     if (pin) pin->draw(Rect(0, 0, 13, 16));
                                                     second(corner);
                                                     return true;
                                                   });
  image->setTemplate(true);
  return image;
}

SecondSymbol symbol(const std::string& name) {
  return [image = platform::systemSymbolImage(name)](const Rect& corner) {
    if (image) image->draw(corner);
  };
}

// A minus is a bar as wide and high as its rectangle; the square icon of the theme would shrink
// to a dot in a rectangle four times as wide as high.
void minusBar(const Rect& corner) {
  if (auto* context = platform::DrawingContext::current()) {
    context->saveState();
    context->setFillColor(platform::Color::black());
    context->fillRect(corner, platform::CompositingOperation::sourceOver);
    context->restoreState();
  }
}
}  // namespace

platform::ImagePtr dropPin() { return composite(symbol("plus"), Rect(7, 0, 8, 8)); }
platform::ImagePtr selectPin() { return composite(symbol("pointer.arrow.ipad"), Rect(8, 0, 8, 8)); }
platform::ImagePtr deletePin() { return composite(minusBar, Rect(8, 2, 8, 2)); }

}  // namespace pellora::mapPinIcons
