/*
 * Reads the base map's binary files into shapes whose bounds and rings are projected to Mercator
 * world coordinates. The data comes in three detail levels, each read at most once: on demand by
 * baseMapData, or ahead of need on a background loader queue. A level's data is fixed once its
 * atomic flag is set. Work queued with whenBaseMapDataRead runs on the main queue after that level
 * is read, whether or not the read succeeded. loadedBaseMapData never blocks and falls back to
 * whichever level is already available.
 */
#include "platform/map/BaseMapData.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>

#include "platform/core/ConcurrentQueue.h"
#include "platform/core/Log.h"
#include "platform/core/MainQueue.h"
#include "platform/core/Resources.h"

namespace pellora::platform {

namespace {
// A cursor over a whole file's bytes. Once a read fails, it stays failed and every later value
// reads as 0.
class Reader {
 public:
  explicit Reader(std::vector<char> bytes) : bytes_(std::move(bytes)) {}
  bool ok() const { return ok_; }
  std::uint32_t uint32() {
    std::uint32_t value = 0;
    take(&value, sizeof value);
    return value;
  }
  float float32() {
    float value = 0;
    take(&value, sizeof value);
    return value;
  }
  bool magic(const char* expected, std::size_t size) {
    // The magic must open the buffer, and reading resumes just after it.
    if (!ok_ || bytes_.size() < size || std::memcmp(bytes_.data(), expected, size) != 0) return ok_ = false;
    offset_ = size;
    return true;
  }
  std::size_t remaining() const { return bytes_.size() - offset_; }

 private:
  void take(void* out, std::size_t size) {
    if (!ok_ || remaining() < size) {
      ok_ = false;
      return;
    }
    std::memcpy(out, bytes_.data() + offset_, size);  // the files are little-endian, as this machine
    offset_ += size;
  }
  std::vector<char> bytes_;
  std::size_t offset_ = 0;
  bool ok_ = true;
};

bool readLayer(Reader& reader, std::vector<MapShape>& shapes) {
  const std::uint32_t count = reader.uint32();
  // Each shape takes at least 20 bytes (four floats and a ring count). A larger count cannot fit,
  // so it is refused before the resize.
  if (!reader.ok() || count > reader.remaining() / 20) return false;
  shapes.resize(count);
  for (MapShape& shape : shapes) {
    const float minLon = reader.float32(), minLat = reader.float32();
    const float maxLon = reader.float32(), maxLat = reader.float32();
    shape.minX = mercator::xForLongitude(minLon);
    shape.maxX = mercator::xForLongitude(maxLon);
    // The code takes the northern edge (maxLat) as minY and the southern edge as maxY.
    shape.minY = mercator::yForLatitude(maxLat);
    shape.maxY = mercator::yForLatitude(minLat);
    const std::uint32_t ringCount = reader.uint32();
    // Each ring takes at least its 4-byte point count, and each point below takes 8 bytes.
    if (!reader.ok() || ringCount > reader.remaining() / 4) return false;
    shape.rings.resize(ringCount);
    for (auto& ring : shape.rings) {
      const std::uint32_t points = reader.uint32();
      if (!reader.ok() || points > reader.remaining() / 8) return false;
      ring.resize(points);
      for (auto& point : ring) {
        // The stored floats are widened to double before projection.
        const double lon = reader.float32();
        const double lat = reader.float32();
        point = {mercator::xForLongitude(lon), mercator::yForLatitude(lat)};
      }
    }
  }
  // Bytes left after the last shape are not looked at.
  return reader.ok();
}
}  // namespace

std::optional<BaseMapData> BaseMapData::read(const std::filesystem::path& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open " + path.string();
    return std::nullopt;
  }
  // The whole file is read into memory before parsing.
  Reader reader(std::vector<char>(std::istreambuf_iterator<char>(file), {}));
  BaseMapData data;
  // The layers must follow the magic and a word equal to 3, in the order land, borders, coasts.
  // Any short read fails the whole file.
  if (!reader.magic("PLMAP1\0\0", 8) || reader.uint32() != 3 || !readLayer(reader, data.land) ||
      !readLayer(reader, data.borders) || !readLayer(reader, data.coasts)) {
    error = "damaged map data in " + path.string();
    return std::nullopt;
  }
  return data;
}

namespace {
// One level: read once, by whichever thread asks first (the others wait on `reading`); once `read`
// is set, `data` never changes, so readers look without a lock.
struct Level {
  std::mutex reading;
  std::atomic<bool> read{false};
  std::optional<BaseMapData> data;
};

// The levels, the work waiting for them, and a loader that reads them ahead of need; the loader
// is destroyed first, so it finishes before the levels go.
struct Store {
  std::array<Level, 3> levels;
  std::mutex waitersMutex;
  std::vector<std::pair<std::size_t, std::function<void()>>> waiters;
  ConcurrentQueue loader{"pellora.map-data", 1};
};

Store& store() {
  // Built on first use; the language makes that construction thread-safe.
  static Store shared;
  return shared;
}

// Hands the work that waited for the level to the main thread.
void levelRead(Store& shared, std::size_t index) {
  std::vector<std::function<void()>> ready;
  {
    // Matching waiters are moved out under the lock and dispatched after it is released.
    std::lock_guard lock(shared.waitersMutex);
    auto& waiters = shared.waiters;
    for (auto it = waiters.begin(); it != waiters.end();) {
      if (it->first != index) {
        ++it;
        continue;
      }
      ready.push_back(std::move(it->second));
      it = waiters.erase(it);
    }
  }
  for (auto& work : ready) MainQueue::async(std::move(work));
}

// Null for a level whose file could not be read.
const BaseMapData* dataOf(const Level& level) { return level.data ? &*level.data : nullptr; }
}  // namespace

const BaseMapData* baseMapData(MapDetail detail) {
  static constexpr std::array<const char*, 3> names{"world-110m.bin", "world-50m.bin", "world-10m.bin"};
  const auto index = static_cast<std::size_t>(detail);
  Store& shared = store();
  Level& level = shared.levels[index];
  // The acquire load pairs with the release store below, so a set flag means `data` is complete.
  if (level.read.load(std::memory_order_acquire)) return dataOf(level);
  {
    std::lock_guard lock(level.reading);
    // Checked again under the lock, since another thread may have finished the read while this one
    // waited.
    if (level.read.load(std::memory_order_acquire)) return dataOf(level);
    std::string error;
    level.data = BaseMapData::read(resourcesDirectory() / "map" / names[index], error);
    if (!level.data) platformLog("map: " + error);
    // The flag is set even after a failure, so a damaged or missing file is not retried and its
    // level stays null.
    level.read.store(true, std::memory_order_release);
  }
  // Because the flag is set before the waiters lock is taken, a waiter either sees it set or is
  // already listed when this drains the list.
  levelRead(shared, index);
  return dataOf(level);
}

const BaseMapData* loadedBaseMapData(MapDetail detail) {
  preloadBaseMapData();
  const auto wanted = static_cast<int>(detail);
  const auto& levels = store().levels;
  // The level asked for, else the coarser ones nearest first, else the finer ones.
  for (const int index : {wanted, wanted - 1, wanted - 2, wanted + 1, wanted + 2}) {
    if (index < 0 || index > 2) continue;
    const Level& level = levels[static_cast<std::size_t>(index)];
    if (level.read.load(std::memory_order_acquire) && level.data) return &*level.data;
  }
  return nullptr;
}

bool isBaseMapDataRead(MapDetail detail) {
  // True also for a level whose read failed.
  return store().levels[static_cast<std::size_t>(detail)].read.load(std::memory_order_acquire);
}

void whenBaseMapDataRead(MapDetail detail, std::function<void()> work) {
  const auto index = static_cast<std::size_t>(detail);
  Store& shared = store();
  {
    std::lock_guard lock(shared.waitersMutex);
    // The flag is checked under the waiters lock, so registering cannot slip between the flag
    // being set and levelRead draining the list.
    if (!shared.levels[index].read.load(std::memory_order_acquire)) {
      shared.waiters.emplace_back(index, std::move(work));
      return;
    }
  }
  MainQueue::async(std::move(work));
}

void preloadBaseMapData() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const MapDetail detail : {MapDetail::coarse, MapDetail::medium, MapDetail::fine}) {
      // Each level is queued once, coarse first, however often this is called.
      store().loader.async([detail] { baseMapData(detail); });
    }
  });
}

// The work goes on the same queue as the level reads.
void runOnBaseMapLoader(std::function<void()> work) { store().loader.async(std::move(work)); }

}  // namespace pellora::platform
