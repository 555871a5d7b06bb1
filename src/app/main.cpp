// Pellora: gives photos, videos and audio files GPS coordinates and IPTC location fields.
#include "platform/qt/Application.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (!pellora::platform::hasDisplay()) {
    std::fprintf(stderr,
                 "pellora: no display found (DISPLAY and WAYLAND_DISPLAY are unset).\n"
                 "Start it from a desktop session, or under a virtual display:\n"
                 "  xvfb-run -a build/bin/pellora\n");
    return 1;
  }
  return pellora::platform::runApplication(argc, argv, "Pellora");
}
