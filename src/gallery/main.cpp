// Shows every control of the view layer at each size. With --dark, in dark colours; with
// --png FILE, writes the window to FILE offscreen and quits.
#include <cstdio>
#include <cstring>
#include <string>

#include "gallery/ControlGallery.h"
#include "platform/qt/Application.h"
#include "platform/ui/Appearance.h"
#include "platform/qt/Snapshot.h"

int main(int argc, char** argv) {
  bool dark = false;
  std::string png;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--dark") == 0) dark = true;
    if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) png = argv[++i];
  }
  if (!png.empty()) ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!pellora::platform::hasDisplay()) {
    std::fprintf(stderr, "pellora_gallery: no display found; use --png FILE to draw offscreen.\n");
    return 1;
  }
  pellora::gallery::ControlGallery gallery;
  int code = 0;
  const int status = pellora::platform::runApplication(argc, argv, [&] {
    pellora::platform::Appearance::setDark(dark);
    gallery = pellora::gallery::makeControlGallery();
    gallery.window->makeKeyAndOrderFront();
    if (png.empty()) return;
    if (!pellora::platform::writePng(*gallery.window, png)) {
      std::fprintf(stderr, "pellora_gallery: could not write %s\n", png.c_str());
      code = 1;
    }
    pellora::platform::terminateApplication(code);
  });
  return status != 0 ? status : code;
}
