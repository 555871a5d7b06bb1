// Thumbnails of 100 JPEGs of 24 megapixels (6000 × 4000, made here by ffmpeg: ten distinct
// pictures, each under ten names) at the image preview's size (400 × 200 points at one pixel a
// point) through the thumbnail generator, one at a time as the popover's generator works, beside a
// full decode of the same files with Qt's image reader alone, in one run after a warm-up. Also shows the
// generator at the preview's eight at a time. The last line is ratio=<ours / full decode>; the goal
// is at most 0.25.
#include <stdlib.h>

#include <QImage>
#include <QImageReader>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "platform/core/MainQueue.h"
#include "platform/core/Process.h"
#include "platform/core/PumpedMainExecutor.h"
#include "platform/qt/Application.h"
#include "platform/ui/Screen.h"
#include "views/imagepreview/ThumbnailGenerator.h"

using namespace pellora;

namespace {
constexpr int distinctPictures = 10;
constexpr int namesEach = 10;
const platform::Size previewSize{400, 200};

std::vector<std::string> makePictures(const std::string& folder) {
  std::vector<std::string> paths;
  for (int picture = 0; picture < distinctPictures; ++picture) {
    const std::string first = folder + "/picture-" + std::to_string(picture) + "-0.jpg";
    bench::makeCameraJpeg(first, picture + 1);
    paths.push_back(first);
    for (int name = 1; name < namesEach; ++name) {
      const std::string link = folder + "/picture-" + std::to_string(picture) + "-" + std::to_string(name) + ".jpg";
      std::filesystem::create_hard_link(first, link);
      paths.push_back(link);
    }
  }
  return paths;
}

// The reference: Qt's reader alone, as a program that shows the whole picture reads it.
double fullDecodes(const std::vector<std::string>& paths) {
  return bench::secondsTaken([&] {
    for (const std::string& path : paths) {
      QImageReader reader(QString::fromStdString(path));
      reader.setAutoTransform(true);
      const QImage image = reader.read();
      if (image.width() != 6000) {
        std::fprintf(stderr, "full decode failed: %s\n", path.c_str());
        std::exit(1);
      }
    }
  });
}

class Counter : public views::ThumbnailGeneratorDelegate {
 public:
  void thumbnailGenerator(views::ThumbnailGenerator&, const views::ThumbnailResult& result) override {
    ++delivered;
    if (!result.image || result.image->size().width != 300) failed = true;
  }
  size_t delivered = 0;
  bool failed = false;
};

double thumbnails(const std::vector<std::string>& paths, int concurrency, platform::PumpedMainExecutor& main) {
  auto counter = std::make_shared<Counter>();
  auto generator = views::ThumbnailGenerator::create(concurrency, 6);
  generator->setDelegate(counter);
  const double seconds = bench::secondsTaken([&] {
    for (size_t i = 0; i < paths.size(); ++i) {
      generator->requestThumbnail(views::ImagePreviewItem(paths[i]), static_cast<long>(i), previewSize);
    }
    main.runUntil([&] { return counter->delivered == paths.size(); }, 600);
  });
  if (counter->delivered != paths.size() || counter->failed) {
    std::fprintf(stderr, "thumbnails failed (%zu delivered)\n", counter->delivered);
    std::exit(1);
  }
  return seconds;
}

void run() {
  auto main = platform::PumpedMainExecutor::install();
  platform::Screen::installMainScaleProvider([] { return std::optional<double>(1.0); });
  std::string pattern = (std::filesystem::temp_directory_path() / "pellora-thumbnail-bench-XXXXXX").string();
  const std::string folder = ::mkdtemp(pattern.data());
  std::printf("making %d JPEGs of 6000 x 4000...\n", distinctPictures * namesEach);
  const auto paths = makePictures(folder);

  fullDecodes({paths.begin(), paths.begin() + distinctPictures});  // warm-up: every distinct file read once
  const double full = fullDecodes(paths);
  const double ours = thumbnails(paths, 1, *main);
  const double oursEight = thumbnails(paths, 8, *main);
  std::filesystem::remove_all(folder);

  std::printf("full decode (QImageReader), one at a time: %.2f s (%.1f ms a file)\n", full, full * 10);
  std::printf("thumbnails at 400 x 200, one at a time:    %.2f s (%.1f ms a file)\n", ours, ours * 10);
  std::printf("thumbnails at 400 x 200, eight at a time:  %.2f s (%.1f ms a file)\n", oursEight, oursEight * 10);
  std::printf("ratio=%.3f\n", ours / full);
}

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return platform::runApplication(argc, argv, [] {
    run();
    platform::terminateApplication(0);
  });
}
