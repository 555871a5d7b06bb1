// Pellora: gives photos, videos and audio files GPS coordinates and IPTC location fields.
#include <cstdio>
#include <memory>

#include "app/AppAddresses.h"
#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "platform/core/SoftwareUpdater.h"
#include "platform/qt/Application.h"
#include "platform/qt/QtApplicationMain.h"

namespace {
// Printed on stdout for --help, while the error messages below go to stderr.
constexpr const char* usage =
    "Usage: pellora [--] [FILE-OR-FOLDER]...\n"
    "Gives photos, videos and audio files GPS coordinates and IPTC location fields.\n"
    "The files and folders named are added to the list; when Pellora is running already, they go\n"
    "to its window. After \"--\" every word is a path, even one that begins with a dash.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";
}  // namespace

int main(int argc, char** argv) {
  pellora::CommandLine commandLine = pellora::CommandLine::parse(argc, argv);
  switch (commandLine.action) {
    case pellora::CommandLine::Action::help:
      std::fputs(usage, stdout);
      return 0;
    case pellora::CommandLine::Action::version:
      std::printf("Pellora %s\n", pellora::appAddresses::version);
      return 0;
    // A wrong option exits with 2 and names the option, and it points a path that begins with a
    // dash to the "--" form.
    case pellora::CommandLine::Action::usageError:
      std::fprintf(stderr, "pellora: unknown option %s\nTry \"pellora --help\"; a path that begins with a dash goes after \"--\".\n",
                   commandLine.unknownOption.c_str());
      return 2;
    case pellora::CommandLine::Action::run:
      break;
  }
  // Without a display the program stops with 1 before any application object is made, and it
  // prints how to start under a virtual display.
  if (!pellora::platform::hasDisplay()) {
    std::fprintf(stderr,
                 "pellora: no display found (DISPLAY and WAYLAND_DISPLAY are unset).\n"
                 "Start it from a desktop session, or under a virtual display:\n"
                 "  xvfb-run -a build/bin/pellora\n");
    return 1;
  }
  // The version is handed to the updater before applicationMain starts the application.
  pellora::platform::SoftwareUpdater::setApplicationVersion(pellora::appAddresses::version);
  // The platform calls this factory to make the delegate, and the parsed paths are moved in
  // because commandLine is not used afterwards.
  return pellora::platform::applicationMain(argv[0], std::move(commandLine.paths), "Pellora",
                                           [] { return std::make_unique<pellora::AppDelegate>(); });
}
