// The thumbnail generator over real files with stand-in services where a test needs to hold or
// fail the service: the cache, the fallbacks, cancellation, delivery on the main queue, rounded
// corners in pixels, and a generator dropped while its work runs.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>

#include "../core/TempDir.h"
#include "MediaFixtures.h"
#include "platform/core/MainQueue.h"
#include "platform/core/PumpedMainExecutor.h"
#include "platform/ui/Screen.h"
#include "views/imagepreview/ThumbnailGenerator.h"

using namespace pellora;
using namespace pellora::views;
using platform::ImagePtr;
using platform::PixelBuffer;
using platform::Size;

namespace {

constexpr std::uint32_t white = 0xffffffff;
// The border colour the generator is expected to draw, compared as an exact ARGB value.
constexpr std::uint32_t opaqueBlack = 0xff000000;

// Casts the installed main-queue executor to the pumped kind so tests can run its tasks by hand;
// as a reference cast it throws std::bad_cast if another kind of executor is installed.
platform::PumpedMainExecutor& mainQueue() {
  return dynamic_cast<platform::PumpedMainExecutor&>(*platform::MainQueue::executor());
}

// Fills every pixel with one ARGB value and passes the scale on to Image::withPixels, so callers
// choose the pixel size and the scale separately.
ImagePtr solidImage(int width, int height, double scale, std::uint32_t argb = white) {
  PixelBuffer pixels(width, height);
  std::fill(pixels.pixels.begin(), pixels.pixels.end(), argb);
  return platform::Image::withPixels(std::move(pixels), scale);
}

// Answers with a white picture of the size asked, or fails; can hold every caller until opened.
class StandInService : public platform::ThumbnailService {
 public:
  // With fails set, every call returns no image and an error text; with closed set, every caller
  // waits in generateRepresentation until open() is called.
  explicit StandInService(bool fails = false, bool closed = false) : fails_(fails), closed_(closed) {}

  // Counts the caller and notifies before blocking, so waitUntilEntered can see a caller that is
  // parked at the gate. The picture's pixel size is the requested size times the scale, truncated:
  // 10×10 at scale 2 gives 20×20 pixels.
  platform::ThumbnailRepresentation generateRepresentation(const platform::ThumbnailServiceRequest& request) override {
    std::unique_lock lock(mutex_);
    ++entered_;
    changed_.notify_all();
    // The predicate wait handles spurious wakeups; once open() clears closed_, every waiting
    // caller and every later one passes straight through.
    changed_.wait(lock, [this] { return !closed_; });
    // Records whether the generator had asked this request to stop by the time the gate opened; a
    // request without a shouldStop callback records false.
    stoppedWhenOpened_.push_back(request.shouldStop && request.shouldStop());
    if (fails_) return {nullptr, "no picture here"};
    return {solidImage(static_cast<int>(request.size.width * request.scale),
                       static_cast<int>(request.size.height * request.scale), request.scale),
            {}};
  }

  // Nothing sets closed_ back to true, so once opened the service stays open for the rest of the
  // test.
  void open() {
    std::lock_guard lock(mutex_);
    closed_ = false;
    changed_.notify_all();
  }
  // Blocks the test thread until at least count calls have entered generateRepresentation, whether
  // or not they are still held.
  void waitUntilEntered(int count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return entered_ >= count; });
  }
  int entered() {
    std::lock_guard lock(mutex_);
    return entered_;
  }
  // Returns a copy taken under the lock, so the test can read it while worker threads are still
  // inside the service.
  std::vector<bool> stoppedWhenOpened() {
    std::lock_guard lock(mutex_);
    return stoppedWhenOpened_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool fails_;
  bool closed_;
  int entered_ = 0;
  std::vector<bool> stoppedWhenOpened_;
};

// Keeps every result in delivery order; onMainThread latches to false as soon as any delivery
// arrives off the main thread.
class RecordingDelegate : public ThumbnailGeneratorDelegate {
 public:
  void thumbnailGenerator(ThumbnailGenerator&, const ThumbnailResult& result) override {
    onMainThread = onMainThread && platform::MainQueue::isMainThread();
    results.push_back(result);
  }
  std::vector<ThumbnailResult> results;
  bool onMainThread = true;
};

// Each test gets a fresh temporary folder and one delegate shared by every generator the test
// makes.
class ThumbnailGeneratorTest : public ::testing::Test {
 protected:
  // Empties the pumped main queue at the end of each test, so deliveries queued by one test cannot
  // reach a later test's delegate.
  void TearDown() override { mainQueue().drain(); }

  // Creates a one-byte file on first use and returns the same path on later calls without
  // rewriting it, so a name always means the same file within a test.
  std::string file(const std::string& name) {
    const auto path = folder_ / name;
    if (!std::filesystem::exists(path)) std::ofstream(path) << "x";
    return path.string();
  }

  // Attaches the fixture's delegate, so results from every generator in a test land in the same
  // list.
  std::shared_ptr<ThumbnailGenerator> makeGenerator(int maxConcurrent, std::int64_t cacheSize,
                                                    std::shared_ptr<platform::ThumbnailService> service) {
    auto generator = ThumbnailGenerator::create(maxConcurrent, cacheSize, std::move(service));
    generator->setDelegate(delegate_);
    return generator;
  }

  // Requests the paths one after another, each delivered before the next is asked.
  void store(ThumbnailGenerator& generator, const std::vector<std::string>& names) {
    // Waiting for each result before requesting the next name makes the cache's insertion order
    // equal to the order of names.
    for (const std::string& name : names) {
      const std::size_t before = delegate_->results.size();
      generator.requestThumbnail(ImagePreviewItem(file(name)), 0, Size{10, 10});
      // An ASSERT here returns only from store; the calling test keeps running after a timeout.
      ASSERT_TRUE(mainQueue().runUntil([&] { return delegate_->results.size() > before; }, 30));
    }
  }

  std::vector<std::string> paths(const std::vector<std::string>& names) {
    std::vector<std::string> result;
    for (const std::string& name : names) result.push_back(file(name));
    return result;
  }

  pellora::testing::TempDir folder_;
  std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
};

}  // namespace

// The cache is checked by its paths, listed from least to most recently used, after storing all
// names but the last, looking some up, then storing the last.
TEST_F(ThumbnailGeneratorTest, TheCacheKeepsTheMostRecentlyStoredOrUsedPaths) {
  struct Case {
    std::int64_t capacity;
    std::vector<std::string> stored;
    std::vector<std::string> lookedUp;  // between the stores of the last two
    std::vector<std::string> expected;  // least recently used first
  };
  // First case: storing 1 to 7 with capacity 6 evicts 1. Second case: looking up 1 after 1 to 6
  // are stored makes it most recent, so storing 7 evicts 2 instead. With capacity 0 or −1, only
  // the last path stored remains.
  const Case cases[] = {
      {6, {"1", "2", "3", "4", "5", "6", "7"}, {}, {"2", "3", "4", "5", "6", "7"}},
      {6, {"1", "2", "3", "4", "5", "6", "7"}, {"1"}, {"3", "4", "5", "6", "1", "7"}},
      {0, {"1", "2", "3"}, {}, {"3"}},
      {-1, {"1", "2"}, {}, {"2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capacity);
    auto generator = makeGenerator(2, c.capacity, std::make_shared<StandInService>());
    std::vector<std::string> allButLast(c.stored.begin(), c.stored.end() - 1);
    store(*generator, allButLast);
    for (const std::string& name : c.lookedUp) EXPECT_NE(generator->getCachedThumbnail(file(name)), nullptr);
    store(*generator, {c.stored.back()});
    EXPECT_EQ(generator->cachedPaths(), paths(c.expected));
  }
}

TEST_F(ThumbnailGeneratorTest, StoringACachedPathAgainReplacesItsPictureWithoutEviction) {
  auto service = std::make_shared<StandInService>(false, true);
  auto generator = makeGenerator(1, 2, service);
  store(*generator, {});
  const std::string a = file("a");
  // Both requests are queued while the service is held, so the second cannot be answered from the
  // cache and is generated a second time, at 20×20.
  generator->requestThumbnail(ImagePreviewItem(a), 0, Size{10, 10});
  generator->requestThumbnail(ImagePreviewItem(a), 1, Size{20, 20});
  service->open();
  ASSERT_TRUE(mainQueue().runUntil([&] { return delegate_->results.size() == 2; }, 30));
  EXPECT_EQ(generator->cachedPaths(), paths({"a"}));
  // The cache entry is the picture from the later delivery, while the count of cached paths stays
  // at one.
  EXPECT_EQ(generator->getCachedThumbnail(a), delegate_->results[1].image);
}

TEST_F(ThumbnailGeneratorTest, ACachedPathAnswersAtOnceWhateverTheSizeAndQueuesNothing) {
  auto service = std::make_shared<StandInService>();
  auto generator = makeGenerator(2, 6, service);
  store(*generator, {"a"});
  // Cleared so that only the answer to the cached request is counted below.
  delegate_->results.clear();
  // The operation that made it ends just after its delivery.
  ASSERT_TRUE(mainQueue().runUntil([&] { return generator->operationQueue().operationCount() == 0; }, 30));
  // The stored picture was made for 10×10; this request is for 500×400 at index 3, and
  // requestThumbnail answers it synchronously from the cache.
  generator->requestThumbnail(ImagePreviewItem(file("a")), 3, Size{500, 400});
  ASSERT_EQ(delegate_->results.size(), 1u);  // before the main queue ran
  EXPECT_TRUE(delegate_->results[0].success);
  EXPECT_EQ(delegate_->results[0].index, 3);
  EXPECT_EQ(delegate_->results[0].path, file("a"));
  EXPECT_EQ(generator->operationQueue().operationCount(), 0u);
  // The service was entered only once, by the store above.
  EXPECT_EQ(service->entered(), 1);
}

TEST_F(ThumbnailGeneratorTest, ResultsArriveOnTheMainQueueWithTheRequestsIndexAndId) {
  auto generator = makeGenerator(2, 6, std::make_shared<StandInService>());
  const std::string id = generator->requestThumbnail(ImagePreviewItem(file("a")), 7, Size{10, 10});
  EXPECT_EQ(id.size(), 36u);
  // The result is delivered only when the test pumps the main queue, which is how delivery on the
  // main queue is observed.
  ASSERT_TRUE(mainQueue().runUntil([&] { return !delegate_->results.empty(); }, 30));
  EXPECT_TRUE(delegate_->onMainThread);
  const ThumbnailResult& result = delegate_->results[0];
  EXPECT_EQ(result.requestId, id);
  EXPECT_EQ(result.index, 7);
  EXPECT_TRUE(result.success);
  // Once its result has been delivered, the request no longer counts as pending.
  EXPECT_EQ(generator->pendingRequestCount(), 0u);
}

TEST_F(ThumbnailGeneratorTest, AMissingFileGivesAFailureWithoutPictureAndCachesNothing) {
  auto generator = makeGenerator(2, 6, std::make_shared<StandInService>());
  // The path is built directly instead of through file(), so no file is created.
  generator->requestThumbnail(ImagePreviewItem((folder_ / "missing.jpg").string()), 0, Size{10, 10});
  ASSERT_TRUE(mainQueue().runUntil([&] { return !delegate_->results.empty(); }, 30));
  EXPECT_FALSE(delegate_->results[0].success);
  EXPECT_EQ(delegate_->results[0].image, nullptr);
  EXPECT_TRUE(generator->cachedPaths().empty());
}

TEST_F(ThumbnailGeneratorTest, WithoutAServicePictureTheFileIsLoadedAndFittedElseItsIconIsShown) {
  const std::string png = (folder_ / "small.png").string();
  // Writes a 64×48 solid green PNG using the ImageMagick command.
  ASSERT_TRUE(pellora::testing::MediaFixtures::run("convert", {"-size", "64x48", "xc:green", png}));
  auto generator = makeGenerator(2, 6, std::make_shared<StandInService>(true));
  generator->requestThumbnail(ImagePreviewItem(png), 0, Size{32, 32});
  // notes.txt holds the single byte written by file() and is not a picture, so it gets its icon, a
  // square of the target's smaller side: 30×30 for 50×30.
  generator->requestThumbnail(ImagePreviewItem(file("notes.txt")), 1, Size{50, 30});
  // Smaller than the target: shown enlarged to fill it (below).
  generator->requestThumbnail(ImagePreviewItem(png), 2, Size{640, 480});
  ASSERT_TRUE(mainQueue().runUntil([&] { return delegate_->results.size() == 3; }, 30));
  // Keyed by index because two requests can run at once and deliveries may arrive in any order.
  std::map<long, ThumbnailResult> byIndex;
  for (const auto& result : delegate_->results) byIndex[result.index] = result;
  for (const auto& [index, result] : byIndex) {
    SCOPED_TRACE(index);
    EXPECT_TRUE(result.success);
    ASSERT_NE(result.image, nullptr);
  }
  // 64×48 fitted into 32×32 is halved to 32×24, keeping the 4:3 ratio.
  EXPECT_EQ(byIndex[0].image->size(), (Size{32, 24}));
  EXPECT_EQ(byIndex[1].image->size(), (Size{30, 30}));
  // 640×480 is the same 4:3 ratio scaled by ten, so the enlarged picture fills the target exactly.
  EXPECT_EQ(byIndex[2].image->size(), (Size{640, 480}));
  // Fitting never enlarges: a picture smaller than the target keeps its size.
  EXPECT_EQ(ThumbnailGenerator::scaleImage(solidImage(64, 48, 1), Size{640, 480})->size(), (Size{64, 48}));
}

// Tiny pictures, and a small picture from the service, fill the place asked with their border one
// point wide, as large pictures do: no wide black fringe enlarged with them, nor a round blot.
TEST_F(ThumbnailGeneratorTest, TinyPicturesFillTheirPlaceWithABorderOfTheUsualWidth) {
  // Each square picture is requested at 200×120 and comes back as a 120×120 square of the smaller
  // side. Pixels three in from every edge must still be green, and only the outermost row is the
  // black border.
  for (const int side : {8, 16}) {
    SCOPED_TRACE(side);
    const std::string png = (folder_ / ("tiny" + std::to_string(side) + ".png")).string();
    ASSERT_TRUE(pellora::testing::MediaFixtures::run(
        "convert", {"-size", std::to_string(side) + "x" + std::to_string(side), "xc:#00ff00", png}));
    // The service fails, so the tiny PNG itself is loaded and scaled by the generator.
    auto generator = makeGenerator(1, 6, std::make_shared<StandInService>(true));
    generator->requestThumbnail(ImagePreviewItem(png), 0, Size{200, 120});
    ASSERT_TRUE(mainQueue().runUntil([&] { return !delegate_->results.empty(); }, 30));
    const ImagePtr generated = delegate_->results.front().image;
    // Cleared so that the next side's run waits for its own result.
    delegate_->results.clear();
    ASSERT_NE(generated, nullptr);
    EXPECT_EQ(generated->size(), (Size{120, 120}));
    const auto pixels = generated->representation(1);
    ASSERT_NE(pixels, nullptr);
    const int w = pixels->width, h = pixels->height;
    // Green means a green channel above 200, a red channel below 40 and full opacity.
    const auto green = [&](int x, int y) {
      const std::uint32_t argb = pixels->pixel(x, y);
      return (argb >> 8 & 0xff) > 200 && (argb >> 16 & 0xff) < 40 && PixelBuffer::alpha(argb) == 255;
    };
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{w / 2, h / 2}, {3, h / 2}, {w - 4, h / 2}, {w / 2, 3}, {w / 2, h - 4}}) {
      EXPECT_TRUE(green(x, y)) << x << "," << y << ": " << std::hex << pixels->pixel(x, y);
    }
    EXPECT_EQ(pixels->pixel(w / 2, 0), opaqueBlack);
  }
}

TEST_F(ThumbnailGeneratorTest, PicturesGetTransparentRoundedCornersAndABlackBorder) {
  // The radius is 4 and the border width 1, both in points at scale 1. The four corner pixels
  // become fully transparent, the edge midpoints become black, and pixels two or more in from an
  // edge stay white.
  const ImagePtr rounded = ThumbnailGenerator::roundCorners(solidImage(40, 30, 1), 4, 1);
  const auto pixels = rounded->representation(1);
  ASSERT_NE(pixels, nullptr);
  ASSERT_EQ(pixels->width, 40);
  EXPECT_EQ(rounded->size(), (Size{40, 30}));
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {39, 0}, {0, 29}, {39, 29}}) {
    EXPECT_EQ(PixelBuffer::alpha(pixels->pixel(x, y)), 0) << x << "," << y;
  }
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{20, 0}, {20, 29}, {0, 15}, {39, 15}}) {
    EXPECT_EQ(pixels->pixel(x, y), opaqueBlack) << x << "," << y;
  }
  EXPECT_EQ(pixels->pixel(20, 15), white);
  EXPECT_EQ(pixels->pixel(2, 15), white);

  // Without a border the edges keep the picture.
  const auto plain = ThumbnailGenerator::roundCorners(solidImage(40, 30, 1), 4, 0)->representation(1);
  EXPECT_EQ(plain->pixel(20, 0), white);
  EXPECT_EQ(PixelBuffer::alpha(plain->pixel(0, 0)), 0);
}

TEST_F(ThumbnailGeneratorTest, CornersAndBorderFollowTheScreensScale) {
  // Makes the main screen report scale 2 while the thumbnail is generated.
  platform::Screen::installMainScaleProvider([] { return std::optional<double>(2.0); });
  auto generator = makeGenerator(2, 6, std::make_shared<StandInService>());
  generator->requestThumbnail(ImagePreviewItem(file("a")), 0, Size{20, 20});
  ASSERT_TRUE(mainQueue().runUntil([&] { return !delegate_->results.empty(); }, 30));
  // The scale is put back before any ASSERT can return early, so a failure here cannot leave scale
  // 2 in place for later tests.
  platform::Screen::installMainScaleProvider([] { return std::optional<double>(1.0); });
  const ImagePtr image = delegate_->results[0].image;
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size(), (Size{20, 20}));
  // A 20×20-point picture at scale 2 has 40 pixels per row, so the border and radius are measured
  // in pixels of that representation.
  const auto pixels = image->representation(2);
  ASSERT_EQ(pixels->width, 40);
  EXPECT_EQ(pixels->pixel(20, 1), opaqueBlack);  // a border 2 pixels wide
  EXPECT_EQ(pixels->pixel(20, 2), white);
  EXPECT_EQ(PixelBuffer::alpha(pixels->pixel(1, 1)), 0);  // a radius of 8 pixels
}

TEST_F(ThumbnailGeneratorTest, CancelledRequestsDeliverNothingWhetherQueuedOrRunning) {
  auto service = std::make_shared<StandInService>(false, true);
  // With one operation at a time, the first of the five requests enters the held service and the
  // other four stay queued.
  auto generator = makeGenerator(1, 6, service);
  for (int i = 0; i < 5; ++i) generator->requestThumbnail(ImagePreviewItem(file(std::to_string(i))), i, Size{10, 10});
  service->waitUntilEntered(1);
  // Cancelling while the first request is held checks both kinds of cancellation at once: the
  // running request and the four still queued.
  generator->cancelAllRequests();
  EXPECT_EQ(generator->pendingRequestCount(), 0u);
  service->open();
  // Waits until the operation queue is empty, then drains the main queue, so any delivery the
  // operations posted would have reached the delegate.
  ASSERT_TRUE(mainQueue().runUntil([&] { return generator->operationQueue().operationCount() == 0; }, 30));
  mainQueue().drain();
  EXPECT_TRUE(delegate_->results.empty());
  // Only the running request ever reached the service; the four queued ones were dropped without
  // starting.
  EXPECT_EQ(service->entered(), 1);
  // The running one was told to stop.
  EXPECT_EQ(service->stoppedWhenOpened(), std::vector<bool>{true});
  EXPECT_TRUE(generator->cachedPaths().empty());

  // Later requests work as before.
  generator->requestThumbnail(ImagePreviewItem(file("later")), 9, Size{10, 10});
  ASSERT_TRUE(mainQueue().runUntil([&] { return !delegate_->results.empty(); }, 30));
  EXPECT_EQ(delegate_->results[0].index, 9);
}

TEST_F(ThumbnailGeneratorTest, DroppingTheGeneratorNeverWaitsForItsRunningWork) {
  auto service = std::make_shared<StandInService>(false, true);
  // Two requests are made: a, held inside the service, and b, still queued.
  auto generator = makeGenerator(1, 6, service);
  generator->requestThumbnail(ImagePreviewItem(file("a")), 0, Size{10, 10});
  generator->requestThumbnail(ImagePreviewItem(file("b")), 1, Size{10, 10});
  service->waitUntilEntered(1);
  std::weak_ptr<ThumbnailGenerator> weak = generator;
  generator.reset();  // would hang here if it waited for the held service
  // The weak pointer expires right after the reset, which shows the generator was destroyed
  // without waiting for the held request.
  EXPECT_TRUE(weak.expired());
  service->open();
  // The queued work ends on its own and lets go of the service.
  ASSERT_TRUE(mainQueue().runUntil([&] { return service.use_count() == 1; }, 30));
  mainQueue().drain();
  EXPECT_TRUE(delegate_->results.empty());
  // Only a reached the service; b never started, and neither request delivered a result.
  EXPECT_EQ(service->entered(), 1);
}

TEST_F(ThumbnailGeneratorTest, RealFilesEndInAPictureAndDamagedOnesInTheirIcon) {
  const auto& fixtures = pellora::testing::MediaFixtures::shared();
  // Uses the real shared service, with up to eight operations at a time, so the four files may
  // finish in any order.
  auto generator = makeGenerator(8, 6, platform::ThumbnailService::shared());
  const std::vector<std::string> names = {"picture.jpg", "video.mp4", "truncated.png", "bomb.png"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    generator->requestThumbnail(ImagePreviewItem(fixtures.path(names[i])), static_cast<long>(i), Size{100, 80});
  }
  // A longer limit than elsewhere, because real decoding is involved.
  ASSERT_TRUE(mainQueue().runUntil([&] { return delegate_->results.size() == names.size(); }, 60));
  std::map<long, ThumbnailResult> byIndex;
  for (const auto& result : delegate_->results) byIndex[result.index] = result;
  // A 4:3 picture fitted into 100×80 is limited by the width: 100 wide and 75 high.
  EXPECT_EQ(byIndex[0].image->size(), (Size{100, 75}));
  // The movie's frame is smaller than its place: shown enlarged to fill it, as pictures are.
  EXPECT_EQ(byIndex[1].image->size(), (Size{100, 75}));
  // The icons are squares of the smaller side.
  EXPECT_EQ(byIndex[2].image->size(), (Size{80, 80}));
  EXPECT_EQ(byIndex[3].image->size(), (Size{80, 80}));
  // Falling back to an icon still counts as success.
  for (const auto& [index, result] : byIndex) EXPECT_TRUE(result.success) << index;
}
