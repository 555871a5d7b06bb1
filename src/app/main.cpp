// Pellora: gives photos, videos and audio files GPS coordinates and IPTC location fields.
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/AppAddresses.h"
#include "app/AppDelegate.h"
#include "platform/core/SoftwareUpdater.h"
#include "platform/qt/Application.h"
#include "platform/qt/QtApplicationMain.h"

namespace {
constexpr const char* usage =
    "Usage: pellora [FILE-OR-FOLDER]...\n"
    "Gives photos, videos and audio files GPS coordinates and IPTC location fields.\n"
    "The files and folders named are added to the list; when Pellora is running already, they go\n"
    "to its window.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

// --help and --version answer on standard output and end the start; after "--" every word is a path.
bool answeredOption(int argc, char** argv) {
  for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(usage, stdout);
      return true;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("Pellora %s\n", pellora::appAddresses::version);
      return true;
    }
  }
  return false;
}
}  // namespace

int main(int argc, char** argv) {
  if (answeredOption(argc, argv)) return 0;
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
