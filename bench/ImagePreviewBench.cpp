// A selection of seven camera JPEGs of 24 megapixels (6000 × 4000, made here by ffmpeg) shown by
// the image preview as the sidebar places it (400 × 200 points, the automatic layout), timed from
// the selection until all seven pictures are shown (six on the first page, then the seventh on the
// second, as the user pages), beside the thumbnail generator alone making the same seven at the
// same size and concurrency, in one run after a warm-up. Medians of five rounds. The last line is
// ratio=<shown in the view / generator alone>; the goal is at most 1.2.
#include <stdlib.h>

#include <algorithm>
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
#include "platform/ui/Window.h"
#include "views/imagepreview/ImagePreviewView.h"

using namespace pellora;

namespace {
constexpr int pictures = 7;
constexpr int rounds = 5;
const views::ImagePreviewConfiguration sidebar{views::ImagePreviewLayoutPolicy::automaticSelectionCount, 3, 2, 8, true,
                                               600, 400};

std::vector<std::string> makePictures(const std::string& folder) {
  std::vector<std::string> paths;
  for (int picture = 0; picture < pictures; ++picture) {
    const std::string path = folder + "/camera-" + std::to_string(picture) + ".jpg";
    bench::makeCameraJpeg(path, picture + 1);
    paths.push_back(path);
  }
  return paths;
}

bool allShown(const views::ImagePreviewView& view) {
  const auto shown = view.imageViews();
  return !shown.empty() && std::all_of(shown.begin(), shown.end(), [&](const views::NonExpandingImageView* imageView) {
    return view.items()[static_cast<std::size_t>(imageView->previewIndex)].thumbnail != nullptr;
  });
}

double inTheView(const std::vector<std::string>& paths, platform::PumpedMainExecutor& main) {
  platform::Window window(platform::Size{400, 200});
  auto view = views::ImagePreviewView::make(sidebar);
  view->setFrame(platform::Rect(0, 0, 400, 200));
  window.contentView()->addSubview(view);
  window.contentView()->layoutSubtreeIfNeeded();
  const double seconds = bench::secondsTaken([&] {
    view->setFilePaths(paths);
    main.runUntil([&] { return allShown(*view); }, 600);
    view->navigateForward();
    main.runUntil([&] { return allShown(*view); }, 600);
  });
  if (!allShown(*view) || view->gridPageIndex() != 1) {
    std::fprintf(stderr, "the view did not show every picture\n");
    std::exit(1);
  }
  return seconds;
}

class Counter : public views::ThumbnailGeneratorDelegate {
 public:
  void thumbnailGenerator(views::ThumbnailGenerator&, const views::ThumbnailResult& result) override {
    ++delivered;
    if (!result.image) failed = true;
  }
  size_t delivered = 0;
  bool failed = false;
};

double generatorAlone(const std::vector<std::string>& paths, platform::PumpedMainExecutor& main) {
  auto counter = std::make_shared<Counter>();
  auto generator = views::ThumbnailGenerator::create(static_cast<int>(sidebar.maxConcurrentThumbnails), 6);
  generator->setDelegate(counter);
  // The size the view asks for a cell of its 3 × 2 grid.
  const platform::Size cell{(400 - 16) / 3.0, (200 - 16) / 2.0};
  const double seconds = bench::secondsTaken([&] {
    for (size_t i = 0; i < paths.size(); ++i) {
      generator->requestThumbnail(views::ImagePreviewItem(paths[i]), static_cast<long>(i), cell);
    }
    main.runUntil([&] { return counter->delivered == paths.size(); }, 600);
  });
  if (counter->delivered != paths.size() || counter->failed) {
    std::fprintf(stderr, "the generator failed (%zu delivered)\n", counter->delivered);
    std::exit(1);
  }
  return seconds;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void run() {
  auto main = platform::PumpedMainExecutor::install();
  platform::Screen::installMainScaleProvider([] { return std::optional<double>(1.0); });
  std::string pattern = (std::filesystem::temp_directory_path() / "pellora-preview-bench-XXXXXX").string();
  const std::string folder = ::mkdtemp(pattern.data());
  std::printf("making %d JPEGs of 6000 x 4000...\n", pictures);
  const auto paths = makePictures(folder);

  generatorAlone(paths, *main);  // warm-up: every file read once
  std::vector<double> view, alone;
  for (int round = 0; round < rounds; ++round) {
    alone.push_back(generatorAlone(paths, *main));
    view.push_back(inTheView(paths, *main));
  }
  std::filesystem::remove_all(folder);

  const double shown = median(view);
  const double generator = median(alone);
  std::printf("generator alone, %d pictures:            %.3f s\n", pictures, generator);
  std::printf("selection to all %d shown in the view:    %.3f s\n", pictures, shown);
  std::printf("ratio=%.3f\n", shown / generator);
}

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return platform::runApplication(argc, argv, [] {
    run();
    platform::terminateApplication(0);
  });
}
