// Pellora: gives photos, videos and audio files GPS coordinates and IPTC location fields.
#include <cstdio>
#include <memory>

#include "platform/qt/Application.h"
#include "platform/ui/Window.h"

int main(int argc, char** argv) {
  if (!pellora::platform::hasDisplay()) {
    std::fprintf(stderr,
                 "pellora: no display found (DISPLAY and WAYLAND_DISPLAY are unset).\n"
                 "Start it from a desktop session, or under a virtual display:\n"
                 "  xvfb-run -a build/bin/pellora\n");
    return 1;
  }
  std::unique_ptr<pellora::platform::Window> window;
  return pellora::platform::runApplication(argc, argv, [&window] {
    window = std::make_unique<pellora::platform::Window>(pellora::platform::Size{1100, 700});
    window->setTitle("Pellora");
    window->makeKeyAndOrderFront();
  });
}
