// Stores 100,000 paths x 40 string values in the metadata store and looks them up from 1 and 8
// threads, beside a naive baseline measured in the same run: one unordered_map from
// "path\nsource\nkey" to the value, under one mutex. Memory is what malloc holds for the values.
// The last two lines are lookup_ratio (ours/baseline time, best of three rounds each, the worse of
// 1 and 8 threads) and
// memory_ratio (ours/baseline bytes).
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "catalogue/MetadataStorage.h"

using namespace pellora;

namespace {
constexpr int pathCount = 100'000;
constexpr int keysPerPath = 40;
constexpr int uniqueKeys = 4;  // keys whose value differs for every file (dates, identifiers)
constexpr int lookupsPerThread = 200'000;
constexpr int rounds = 3;

struct Workload {
  std::vector<std::string> paths;
  std::vector<std::string> keys;
  std::vector<MetadataSource> sources;
  std::vector<std::vector<std::string>> vocabulary;  // per shared-value key, its possible values
  std::vector<std::uint8_t> valueSizes;              // per (path, key), to check answers cheaply

  // The value of key k for file p: a unique text for the first keys, else one of a few per key.
  std::string value(int p, int k) const {
    if (k < uniqueKeys) return "2024:05:17 12:" + std::to_string(p % 60) + ":" + std::to_string(p) + "+02:00";
    const auto& words = vocabulary[k];
    return words[static_cast<std::size_t>(p * 7 + k) % words.size()];
  }
};

Workload makeWorkload() {
  Workload w;
  for (int p = 0; p < pathCount; ++p) {
    w.paths.push_back("/home/photographer/Pictures/2024/Trip to Lyon/Day " + std::to_string(p / 500) +
                      "/IMG_" + std::to_string(100000 + p) + ".JPG");
  }
  const char* names[] = {"DateTimeOriginal", "CreateDate", "ModifyDate", "ImageUniqueID", "Make", "Model",
                         "LensModel", "City", "Country", "Province-State", "Sub-location", "GPSLatitudeRef"};
  const MetadataSource groups[] = {MetadataSource::exifTool, MetadataSource::exif, MetadataSource::xmp,
                                   MetadataSource::iptc, MetadataSource::composite};
  for (int k = 0; k < keysPerPath; ++k) {
    w.keys.push_back(std::string(names[k % std::size(names)]) + (k < 12 ? "" : std::to_string(k)));
    w.sources.push_back(groups[k % std::size(groups)]);
    std::vector<std::string> words;
    for (int v = 0; v < 3 + k % 20; ++v) words.push_back("Value " + std::to_string(v) + " of " + w.keys.back());
    w.vocabulary.push_back(std::move(words));
  }
  for (int p = 0; p < pathCount; ++p) {
    for (int k = 0; k < keysPerPath; ++k) w.valueSizes.push_back(std::uint8_t(w.value(p, k).size()));
  }
  return w;
}

class NaiveStore {
 public:
  void store(std::string_view path, MetadataSource source, std::string_view key, std::string_view value) {
    std::string composite = compose(path, source, key);
    std::lock_guard guard(mutex_);
    values_[std::move(composite)] = std::string(value);
  }
  std::optional<std::string> get(std::string_view path, std::string_view key, MetadataSource source) const {
    thread_local std::string composite;
    composite = compose(path, source, key);
    std::lock_guard guard(mutex_);
    const auto found = values_.find(composite);
    if (found == values_.end()) return std::nullopt;
    return found->second;
  }

 private:
  static std::string compose(std::string_view path, MetadataSource source, std::string_view key) {
    std::string composite;
    composite.reserve(path.size() + key.size() + 4);
    composite.append(path).append(1, '\n').append(std::to_string(rawValue(source))).append(1, '\n').append(key);
    return composite;
  }
  mutable std::mutex mutex_;
  std::unordered_map<std::string, std::string> values_;
};

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::size_t heapInUse() { return mallinfo2().uordblks; }

struct FillResult {
  double seconds;
  double bytesPerValue;
};

template <class Store>
FillResult fill(Store& store, const Workload& w) {
  const std::size_t before = heapInUse();
  const auto start = std::chrono::steady_clock::now();
  for (int p = 0; p < pathCount; ++p) {
    for (int k = 0; k < keysPerPath; ++k) {
      const std::string value = w.value(p, k);
      if constexpr (std::is_same_v<Store, MetadataStorage>) {
        store.storeString(w.paths[p], w.sources[k], w.keys[k], value);
      } else {
        store.store(w.paths[p], w.sources[k], w.keys[k], value);
      }
    }
  }
  const double elapsed = seconds(std::chrono::steady_clock::now() - start);
  const double values = double(pathCount) * keysPerPath;
  return {elapsed, double(heapInUse() - before) / values};
}

// Looks up random (path, key) pairs from `threads` threads; answers the wall time. Every answer is
// checked against the workload, so that a wrong store cannot look fast.
template <class Lookup>
double lookups(int threads, const Workload& w, Lookup lookup) {
  std::vector<std::thread> workers;
  std::vector<long> misses(threads, 0);
  const auto start = std::chrono::steady_clock::now();
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      std::uint64_t state = 0x9E3779B97F4A7C15ull * (t + 1);
      for (int i = 0; i < lookupsPerThread; ++i) {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        const int p = int(state % pathCount);
        const int k = int((state >> 32) % keysPerPath);
        const std::optional<std::string> found = lookup(w.paths[p], w.keys[k], w.sources[k]);
        if (!found || found->size() != w.valueSizes[std::size_t(p) * keysPerPath + k]) ++misses[t];
      }
    });
  }
  for (auto& worker : workers) worker.join();
  const double elapsed = seconds(std::chrono::steady_clock::now() - start);
  for (long m : misses) {
    if (m) std::printf("error: %ld lookups answered wrongly\n", m);
  }
  return elapsed;
}
}  // namespace

int main() {
  const Workload w = makeWorkload();
  const double values = double(pathCount) * keysPerPath;
  std::printf("%d paths x %d string values (%d per file unique, the rest from small vocabularies)\n", pathCount,
              keysPerPath, uniqueKeys);

  auto* ours = new MetadataStorage;
  const FillResult ourFill = fill(*ours, w);
  auto* naive = new NaiveStore;
  const FillResult naiveFill = fill(*naive, w);
  std::printf("stores/s:        ours %.0f   baseline %.0f\n", values / ourFill.seconds, values / naiveFill.seconds);
  std::printf("bytes/value:     ours %.1f   baseline %.1f\n", ourFill.bytesPerValue, naiveFill.bytesPerValue);

  // Rounds alternate between the two stores and each keeps its best time, so that other work on
  // the machine disturbs the comparison less.
  double worstRatio = 0;
  for (int threads : {1, 8}) {
    const double total = double(threads) * lookupsPerThread;
    double ourTime = 1e9, naiveTime = 1e9;
    for (int round = 0; round < rounds; ++round) {
      ourTime = std::min(ourTime, lookups(threads, w, [&](const std::string& p, const std::string& k,
                                                          MetadataSource s) { return ours->getStringValue(p, k, s); }));
      naiveTime = std::min(naiveTime, lookups(threads, w, [&](const std::string& p, const std::string& k,
                                                              MetadataSource s) { return naive->get(p, k, s); }));
    }
    std::printf("lookups/s (%d thread%s): ours %.0f   baseline %.0f\n", threads, threads == 1 ? "" : "s",
                total / ourTime, total / naiveTime);
    worstRatio = std::max(worstRatio, ourTime / naiveTime);
  }
  std::printf("lookup_ratio=%.3f\n", worstRatio);
  std::printf("memory_ratio=%.3f\n", ourFill.bytesPerValue / naiveFill.bytesPerValue);
  delete naive;
  delete ours;
  return 0;
}
