// Pellora: gives photos, videos and audio files GPS coordinates and IPTC location fields.
#include <cstdio>
#include <memory>

#include "app/AppAddresses.h"
#include "app/AppDelegate.h"
#include "platform/core/SoftwareUpdater.h"
#include "platform/qt/Application.h"
#include "platform/qt/QtApplicationMain.h"

int main(int argc, char** argv) {
  if (!pellora::platform::hasDisplay()) {
    std::fprintf(stderr,
                 "pellora: no display found (DISPLAY and WAYLAND_DISPLAY are unset).\n"
                 "Start it from a desktop session, or under a virtual display:\n"
                 "  xvfb-run -a build/bin/pellora\n");
    return 1;
  }
  pellora::platform::SoftwareUpdater::setApplicationVersion(pellora::appAddresses::version);
  return pellora::platform::applicationMain(argc, argv, "Pellora", [] { return std::make_unique<pellora::AppDelegate>(); });
}
