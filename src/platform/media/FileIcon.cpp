/*
 * Builds a file's icon as a lazily drawn 32 × 32 image. iconNamesForFile turns the file's media
 * type into theme icon names, from the most specific to the most generic. iconForFile computes
 * that list once and captures it in the image's maker. Each time a representation is made at some
 * scale, the maker asks the installed renderer for each name in turn, and falls back to drawing a
 * folded page with drawPage when no name is found.
 */
#include "platform/media/FileIcon.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/media/ContentType.h"
#include "platform/ui/BezierPath.h"
#include "platform/ui/DrawingContext.h"

namespace pellora::platform {
namespace {

// The icon's side in points; drawPage measures every offset in 32nds of its bounds.
constexpr double iconSide = 32;

// A sheet of paper with its upper-right corner folded, drawn y down.
bool drawPage(const Rect& bounds) {
  DrawingContext* context = DrawingContext::current();
  // With no current drawing context nothing is drawn and the result is false.
  if (context == nullptr) return false;
  // For a 32-point rect the unit is 1, so the page spans x 6 to 26 and y 2 to 30, with an 8-point
  // fold.
  const double unit = bounds.width() / iconSide;
  const double left = bounds.minX() + 6 * unit;
  const double right = bounds.maxX() - 6 * unit;
  const double top = bounds.minY() + 2 * unit;
  const double bottom = bounds.maxY() - 2 * unit;
  const double fold = 8 * unit;
  BezierPath page;
  page.moveTo({left, top});
  page.lineTo({right - fold, top});
  page.lineTo({right, top + fold});
  page.lineTo({right, bottom});
  page.lineTo({left, bottom});
  page.close();
  context->setFillColor(Color::white());
  context->fillPath(page, WindingRule::nonZero);
  context->setStrokeColor(Color{0.55, 0.55, 0.55, 1});
  context->setLineWidth(unit);
  context->strokePath(page);
  // The crease is only stroked, from the fold's top edge down and across to the right side, over
  // the already filled page.
  BezierPath corner;
  corner.moveTo({right - fold, top});
  corner.lineTo({right - fold, top + fold});
  corner.lineTo({right, top + fold});
  context->strokePath(corner);
  return true;
}

}  // namespace

std::vector<std::string> iconNamesForFile(const std::string& path) {
  std::error_code error;
  // The error_code form never throws: an unreadable path counts as not a directory and goes on to
  // the media-type lookup.
  if (std::filesystem::is_directory(path, error)) return {"folder", "inode-directory"};
  std::vector<std::string> names;
  // An unknown type falls back to octet-stream, which gives the name "application-octet-stream".
  const std::string mime = mimeTypeOf(path).value_or("application/octet-stream");
  std::string specific = mime;
  for (char& c : specific) {
    if (c == '/') c = '-';
  }
  names.push_back(specific);
  // For "image/jpeg" the list is "image-jpeg", "image-x-generic", "application-x-generic". Groups
  // other than these five get no middle entry.
  const std::string group = mime.substr(0, mime.find('/'));
  if (group == "image" || group == "video" || group == "audio" || group == "text" || group == "font") {
    names.push_back(group + "-x-generic");
  }
  names.push_back("application-x-generic");
  return names;
}

ImagePtr iconForFile(const std::string& path) {
  const std::vector<std::string> names = iconNamesForFile(path);
  return Image::withMaker(Size{iconSide, iconSide}, [names](double scale) -> std::optional<PixelBuffer> {
    ImageRenderer* renderer = ImageRenderer::installed();
    if (renderer == nullptr) return std::nullopt;
    // The theme icon is asked in device pixels, for example 64 at scale 2, and never below 1.
    const int pixels = std::max(1, static_cast<int>(std::lround(iconSide * scale)));
    for (const std::string& name : names) {
      if (auto icon = renderer->themeIcon(name, pixels)) return icon;
    }
    // Reached only when no theme name matched; the page is drawn in point coordinates at the asked
    // scale.
    return renderer->render(Size{iconSide, iconSide}, scale, true, [] { drawPage(Rect(0, 0, iconSide, iconSide)); });
  });
}

}  // namespace pellora::platform
