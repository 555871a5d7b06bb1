/*
 * Tests MetadataStorage, which keeps values per path, key and source in separate slots for
 * strings, booleans, dates and integers. Lookups give fixed answers when nothing is stored, and
 * batch lookups must agree with one lookup per path. Storing follows a preferred order of sources,
 * and a per-path generation lets stores from a read begun before a removal be dropped. A journal
 * records recent removals. The StringPool's interning is tested on its own, and eight threads
 * check that each store is visible to lookups made after it.
 */
#include "catalogue/MetadataStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace pellora;
using Wrapped = WrappedMetaDataValue;

namespace {
// The source most cases store under.
constexpr auto kExif = MetadataSource::exifTool;
const std::string kPath = "/photos/2024/IMG_0001.JPG";

// Takes its argument by value and returns it sorted, so results compare without depending on the
// order the store answers in.
std::vector<std::string> sorted(std::vector<std::string> values) {
  std::sort(values.begin(), values.end());
  return values;
}
}  // namespace

TEST(MetadataStorage, LookupsAnswerNothingStoredForMissingPathKeyOrSource) {
  // Each test uses its own store, not the shared one, so no state carries between tests.
  MetadataStorage store;
  store.storeString(kPath, kExif, "City", "Lyon");
  store.storeBoolValue(kPath, kExif, "retrieved", true);
  // Only the presence of the date matters here, not its value.
  store.storeDate(kPath, kExif, "CreateDate", platform::Date::now());
  store.storeValue(kPath, kExif, "GPSDataAvailable", 1);

  struct Ask {
    std::string path;
    std::string key;
    MetadataSource source;
  };
  // A missing path, a missing key, and a key asked of another source.
  for (const Ask& ask : {Ask{"/elsewhere.jpg", "City", kExif}, Ask{kPath, "Country", kExif},
                         Ask{kPath, "City", MetadataSource::xmp}}) {
    // Each row is labelled with its path and key in failure output.
    SCOPED_TRACE(ask.path + " " + ask.key);
    EXPECT_EQ(store.getStringValue(ask.path, ask.key, ask.source), std::nullopt);
    EXPECT_FALSE(store.boolValueExistsAndIsTrue(ask.path, ask.key, ask.source));
    EXPECT_EQ(store.getWrappedValue(ask.path, ask.key, ask.source), Wrapped(Wrapped::None{}));
    // A missing integer reads as -1, so a stored -1 could not be told apart from none.
    EXPECT_EQ(store.getObjCIntegerValue(ask.path, ask.key, ask.source), -1);
    // A missing time interval reads as this fixed constant rather than as zero.
    EXPECT_EQ(store.getTimeIntervalValue(ask.path, ask.key, ask.source), -63114076800.0);
    // City is stored at kPath under exifTool, so the rows about City ask for a key that is never
    // stored instead.
    EXPECT_EQ(store.getPreferredStringValue(ask.path, ask.key == "City" ? "Nothing" : ask.key), std::nullopt);
    // Nothing is ever stored under imageIO or avKit, so these lists are empty on every row.
    EXPECT_TRUE(store.getKeysForAllAvailableStringValues(ask.path, MetadataSource::imageIO).empty());
    EXPECT_TRUE(store.getAllCurrentStringValues(ask.key, MetadataSource::avKit).empty());
  }
  // Each typed lookup sees only its own type: a string is no integer, a date no boolean.
  EXPECT_EQ(store.getObjCIntegerValue(kPath, "City", kExif), -1);
  EXPECT_FALSE(store.boolValueExistsAndIsTrue(kPath, "CreateDate", kExif));
  EXPECT_EQ(store.getStringValue(kPath, "GPSDataAvailable", kExif), std::nullopt);
}

TEST(MetadataStorage, TypedLookupsAnswerStoredValues) {
  MetadataStorage store;
  // The fractional seconds show that the date's value is kept exactly.
  const platform::Date date{737642000.25};
  // Zero, negative and false values are stored values, told apart from the missing answers above.
  store.storeValue(kPath, kExif, "zero", 0);
  store.storeValue(kPath, kExif, "negative", -7);
  store.storeBoolValue(kPath, kExif, "no", false);
  store.storeDate(kPath, kExif, "date", date);

  EXPECT_EQ(store.getObjCIntegerValue(kPath, "zero", kExif), 0);
  EXPECT_EQ(store.getObjCIntegerValue(kPath, "negative", kExif), -7);
  EXPECT_FALSE(store.boolValueExistsAndIsTrue(kPath, "no", kExif));
  // A stored false still comes back as a wrapped boolean, unlike the None of a missing key.
  EXPECT_EQ(store.getWrappedValue(kPath, "no", kExif), Wrapped(Wrapped::BoolValue{false}));
  EXPECT_EQ(store.getWrappedValue(kPath, "date", kExif), Wrapped(Wrapped::DateValue{date}));
  // The time interval lookup answers the date's seconds as given.
  EXPECT_EQ(store.getTimeIntervalValue(kPath, "date", kExif), 737642000.25);
}

TEST(MetadataStorage, WrappedValuePrefersStringThenBoolThenDateThenInteger) {
  MetadataStorage store;
  const platform::Date date{-1.5};
  // Each store below adds a slot of a different type under the same key. The wrapped answer
  // switches each time to the type with the highest precedence present.
  store.storeValue(kPath, kExif, "k", 42);
  EXPECT_EQ(store.getWrappedValue(kPath, "k", kExif), Wrapped(Wrapped::NSInteger{42}));
  store.storeDate(kPath, kExif, "k", date);
  EXPECT_EQ(store.getWrappedValue(kPath, "k", kExif), Wrapped(Wrapped::DateValue{date}));
  store.storeBoolValue(kPath, kExif, "k", true);
  EXPECT_EQ(store.getWrappedValue(kPath, "k", kExif), Wrapped(Wrapped::BoolValue{true}));
  store.storeString(kPath, kExif, "k", "text");
  EXPECT_EQ(store.getWrappedValue(kPath, "k", kExif), Wrapped(Wrapped::StringValue{"text"}));
  // The other types are still there behind the string.
  EXPECT_TRUE(store.boolValueExistsAndIsTrue(kPath, "k", kExif));
  EXPECT_EQ(store.getObjCIntegerValue(kPath, "k", kExif), 42);
  // Another source of the same key is looked up on its own.
  EXPECT_EQ(store.getWrappedValue(kPath, "k", MetadataSource::xmp), Wrapped(Wrapped::None{}));
}

// The batch lookup answers, for paths spread over the shards, what one lookup per path answers:
// nothing before the source's "retrieved" flag is true (or for a missing path), then the value.
TEST(MetadataStorage, BatchLookupAnswersAsSingleLookupsOnlyOnceRetrieved) {
  MetadataStorage store;
  std::vector<std::string> paths;
  // 300 paths spread the keys over the shards.
  for (int i = 0; i < 300; ++i) paths.push_back("/batch/" + std::to_string(i) + ".jpg");
  for (size_t i = 0; i < paths.size(); ++i) {
    // City is stored unless i % 3 is 2.
    if (i % 3 != 2) store.storeString(paths[i], kExif, "City", "City " + std::to_string(i));
    // The flag is stored unless i % 3 is 1, and is true unless i % 5 is 0. So i = 4 has a city but
    // no flag and answers nothing, while i = 2 has a true flag but no city and answers None.
    if (i % 3 != 1) store.storeBoolValue(paths[i], kExif, "retrieved", i % 5 != 0);
  }
  // A path never stored, appended after the 300.
  paths.push_back("/batch/missing.jpg");
  // The views point into paths, which is not changed afterwards.
  const std::vector<std::string_view> views(paths.begin(), paths.end());
  const HashedText city("City");
  const auto answers = store.getWrappedValuesIfRetrieved(views, city, kExif);
  // One answer per path, in input order, the missing path included.
  ASSERT_EQ(answers.size(), paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(paths[i]);
    const auto single = store.getWrappedValueIfRetrieved(paths[i], city, kExif);
    EXPECT_EQ(answers[i], single);
    // A path counts as retrieved only with a stored true flag, e.g. i = 7: 7 % 3 = 1 has no flag,
    // so nothing.
    const bool retrieved = i < 300 && i % 3 != 1 && i % 5 != 0;
    EXPECT_EQ(single.has_value(), retrieved);
    if (retrieved) {
      // Once retrieved, the answer equals the plain wrapped lookup, None where no city was stored.
      EXPECT_EQ(*single, store.getWrappedValue(paths[i], "City", kExif));
    }
  }
}

TEST(MetadataStorage, StringsOfManyPathsAnswerAsSingleLookups) {
  MetadataStorage store;
  std::vector<std::string> paths;
  // 1000 paths cover every shard, with runs of paths sharing a shard both whole and cut short.
  for (int i = 0; i < 1000; ++i) {  // over every shard, in runs whole and cut short
    paths.push_back("/visit/" + std::to_string(i) + ".jpg");
    const std::string& path = paths.back();
    if (i % 3 == 1) store.storeString(path, kExif, "City", "City " + std::to_string(i));
    // A boolean stored under City must read as no string.
    if (i % 3 == 2) store.storeBoolValue(path, kExif, "City", true);  // not a string
    store.storeString(path, kExif, "Lat", std::to_string(i));
    // The xmp value under Lat must not leak into the exifTool answers.
    store.storeString(path, MetadataSource::xmp, "Lat", "other source");
  }
  paths.push_back("/visit/missing.jpg");
  // The repeated path must be answered at both positions.
  paths.push_back(paths[7]);  // twice in the list: answered at both places
  const std::vector<std::string_view> views(paths.begin(), paths.end());
  // Country is never stored, so its slot is always empty.
  const std::array<StoredKey, 3> keys{StoredKey{HashedText("City"), kExif}, StoredKey{HashedText("Lat"), kExif},
                                      StoredKey{HashedText("Country"), kExif}};
  // Counts how often each position is visited.
  std::vector<int> visits(paths.size());
  // The callback gets the index into paths and one optional string per key, in the order of keys.
  store.visitStrings(views, keys, [&](std::size_t i, std::span<const std::optional<std::string_view>> strings) {
    ++visits[i];
    SCOPED_TRACE(paths[i]);
    ASSERT_EQ(strings.size(), keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
      const auto single = store.getStringValue(paths[i], keys[k].key.text, kExif);
      // Each batch string must equal the single exifTool lookup, empty where that lookup finds
      // nothing.
      EXPECT_EQ(strings[k], single ? std::optional<std::string_view>(*single) : std::nullopt);
    }
  });
  // Every stored path, both copies of paths[7] included, is visited exactly once; the missing path
  // never is.
  for (std::size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(visits[i], paths[i] == "/visit/missing.jpg" ? 0 : 1) << paths[i];
  EXPECT_EQ(store.getStringValue(paths[4], "City", kExif), "City 4");  // the check above compares something
}

TEST(MetadataStorage, KeyUnderTwoSourcesKeepsBothAndStoringAgainReplaces) {
  MetadataStorage store;
  store.storeString(kPath, MetadataSource::iptc, "City", "Paris");
  store.storeString(kPath, MetadataSource::xmp, "City", "Lyon");
  // The same key under two sources is kept as two values.
  EXPECT_EQ(store.getStringValue(kPath, "City", MetadataSource::iptc), "Paris");
  EXPECT_EQ(store.getStringValue(kPath, "City", MetadataSource::xmp), "Lyon");

  store.storeString(kPath, MetadataSource::xmp, "City", "Nantes");
  EXPECT_EQ(store.getStringValue(kPath, "City", MetadataSource::xmp), "Nantes");
  EXPECT_EQ(store.getStringValue(kPath, "City", MetadataSource::iptc), "Paris");
  // The counter counts store calls, so replacing Lyon with Nantes still adds one: 3 in all.
  EXPECT_EQ(store.itemCounter(), 3);  // one per store call, replacements included

  // xmp comes before spotlight and imageIO in the preferred order, after iptc.
  EXPECT_EQ(store.getPreferredStringValue(kPath, "City"), "Paris");
  // composite comes before iptc in the preferred order, so Rome wins over Paris.
  store.storeString(kPath, MetadataSource::composite, "City", "Rome");
  EXPECT_EQ(store.getPreferredStringValue(kPath, "City"), "Rome");
  // avKit is not in the preferred order, so its Title is never preferred.
  store.storeString(kPath, MetadataSource::avKit, "Title", "not in the preferred order");
  EXPECT_EQ(store.getPreferredStringValue(kPath, "Title"), std::nullopt);

  // Only keys with string values under xmp are listed.
  EXPECT_EQ(sorted(store.getKeysForAllAvailableStringValues(kPath, MetadataSource::xmp)),
            std::vector<std::string>{"City"});
  store.storeBoolValue(kPath, MetadataSource::xmp, "retrieved", true);
  // The boolean retrieved flag is not a string, so the list is unchanged.
  EXPECT_EQ(sorted(store.getKeysForAllAvailableStringValues(kPath, MetadataSource::xmp)),
            std::vector<std::string>{"City"});
}

TEST(MetadataStorage, AllCurrentStringValuesKeepsRepeatsOverPaths) {
  MetadataStorage store;
  store.storeString("/a.jpg", kExif, "City", "Lyon");
  store.storeString("/b.jpg", kExif, "City", "Lyon");
  store.storeString("/c.jpg", kExif, "City", "Paris");
  store.storeString("/d.jpg", MetadataSource::xmp, "City", "Oslo");
  // Every path's value is listed, so repeats stay, and the xmp Oslo is left out.
  EXPECT_EQ(sorted(store.getAllCurrentStringValues("City", kExif)),
            (std::vector<std::string>{"Lyon", "Lyon", "Paris"}));
}

TEST(MetadataStorage, RemoveAllValuesForgetsOnePathAndEmptiesThePool) {
  MetadataStorage store;
  store.storeString("/a.jpg", kExif, "City", "Lyon");
  store.storeString("/b.jpg", kExif, "City", "Lyon");
  store.storeBoolValue("/a.jpg", kExif, "retrieved", true);
  // Storing strings interns their text, so the pool is no longer empty.
  EXPECT_GT(store.stringPool().size(), 0u);

  // Removing one path empties the whole pool, not just that path's texts.
  store.removeAllValues("/a.jpg");
  EXPECT_EQ(store.getStringValue("/a.jpg", "City", kExif), std::nullopt);
  EXPECT_FALSE(store.boolValueExistsAndIsTrue("/a.jpg", "retrieved", kExif));
  EXPECT_EQ(store.stringPool().size(), 0u);
  // Other paths keep their text although the pool no longer shares it.
  EXPECT_EQ(store.getStringValue("/b.jpg", "City", kExif), "Lyon");
  // New strings are interned again into the emptied pool.
  store.storeString("/c.jpg", kExif, "City", "Lyon");
  EXPECT_EQ(store.getStringValue("/c.jpg", "City", kExif), "Lyon");

  // A path that has no values still empties the pool.
  store.removeAllValues("/never-stored.jpg");
  // The pool is emptied even when the path had nothing stored.
  EXPECT_EQ(store.stringPool().size(), 0u);
  EXPECT_EQ(store.getStringValue("/b.jpg", "City", kExif), "Lyon");
}

TEST(MetadataStorage, StoresOfAReadStartedBeforeTheValuesWereForgottenAreDropped) {
  MetadataStorage store;
  // Taken before a read starts, as a reader would take it.
  const auto before = store.generation("/a.jpg");
  // Stores made under the current generation succeed and report true.
  EXPECT_TRUE(store.storeStringIfCurrent(before, "/a.jpg", kExif, "City", "Lyon"));
  EXPECT_TRUE(store.storeValueIfCurrent(before, "/a.jpg", kExif, "GPSDataAvailable", 1));
  // Removing the path's values moves its generation on.
  store.removeAllValues("/a.jpg");
  const auto after = store.generation("/a.jpg");
  EXPECT_NE(after, before);
  // Stores made under the earlier generation report false and store nothing, whatever their type.
  EXPECT_FALSE(store.storeStringIfCurrent(before, "/a.jpg", kExif, "Province-State", "Rhone"));
  EXPECT_FALSE(store.storeValueIfCurrent(before, "/a.jpg", kExif, "GPSDataAvailable", 1));
  EXPECT_FALSE(store.storeBoolValueIfCurrent(before, "/a.jpg", kExif, "retrieved", true));
  EXPECT_EQ(store.getKeysForAllAvailableStringValues("/a.jpg", kExif).size(), 0u);
  EXPECT_FALSE(store.boolValueExistsAndIsTrue("/a.jpg", "retrieved", kExif));
  // A read started afterwards stores; other paths are not held up.
  EXPECT_TRUE(store.storeBoolValueIfCurrent(after, "/a.jpg", kExif, "retrieved", true));
  EXPECT_TRUE(store.storeStringIfCurrent(store.generation("/b.jpg"), "/b.jpg", kExif, "City", "Nice"));
  // Forgetting everything moves every path on.
  const auto b = store.generation("/b.jpg");
  // clear moves every path's generation on, not only the paths removed one by one.
  store.clear();
  EXPECT_FALSE(store.storeStringIfCurrent(b, "/b.jpg", kExif, "City", "Nice"));
  EXPECT_EQ(store.getStringValue("/b.jpg", "City", kExif), std::nullopt);
}

TEST(MetadataStorage, ClearForgetsEverythingButKeepsThePool) {
  MetadataStorage store;
  store.storeString("/a.jpg", kExif, "City", "Lyon");
  store.storeValue("/b.jpg", kExif, "GPSDataAvailable", 2);
  // clear does not touch the pool, so its size is kept for the comparison below.
  const auto pooled = store.stringPool().size();
  ASSERT_EQ(store.itemCounter(), 2);

  store.clear();
  // The counter goes back to zero along with the values.
  EXPECT_EQ(store.itemCounter(), 0);
  EXPECT_EQ(store.getStringValue("/a.jpg", "City", kExif), std::nullopt);
  EXPECT_EQ(store.getObjCIntegerValue("/b.jpg", "GPSDataAvailable", kExif), -1);
  EXPECT_TRUE(store.getAllCurrentStringValues("City", kExif).empty());
  EXPECT_EQ(store.stringPool().size(), pooled);

  store.storeString("/a.jpg", kExif, "City", "Oslo");
  EXPECT_EQ(store.getStringValue("/a.jpg", "City", kExif), "Oslo");
  // Counting starts again from zero after clear.
  EXPECT_EQ(store.itemCounter(), 1);
}

// Past the journal's length the oldest removals leave it: asked from a point still inside it, it
// answers the paths removed since; from a point before it, that any path may have changed.
TEST(MetadataStorage, RemovalsSinceAPointInsideAFullJournalAreTheLatestPaths) {
  MetadataStorage storage;
  // One removal before start means start does not begin at zero.
  storage.removeAllValues("/journal/first.jpg");
  const std::uint64_t start = storage.removalCount();
  // Ten more removals than the journal holds push the removals from before start out of it.
  for (std::size_t i = 0; i < MetadataStorage::journalLength + 10; ++i) storage.removeAllValues("/journal/filler.jpg");
  // This point is still inside the journal, since only two removals follow it.
  const std::uint64_t inside = storage.removalCount();
  storage.removeAllValues("/journal/a.jpg");
  storage.removeAllValues("/journal/b.jpg");
  const auto since = storage.removalsSince(inside);
  // upTo is the removal count the answer covers: here inside plus the two removals.
  EXPECT_EQ(since.upTo, inside + 2);
  ASSERT_TRUE(since.paths);
  // The paths come back in the order they were removed.
  EXPECT_EQ(*since.paths, (std::vector<std::string>{"/journal/a.jpg", "/journal/b.jpg"}));
  // No path list means the journal cannot answer from start, so any path may have changed.
  EXPECT_FALSE(storage.removalsSince(start).paths) << "the journal reaches back past its length";
}

TEST(StringPool, EqualTextsShareOneCopyThatOutlivesThePool) {
  StringPool pool;
  std::string text = "/photos/2024/IMG_0001.JPG";
  // An lvalue and a temporary with equal text share one copy.
  const InternedString first = pool.intern(text);
  const InternedString second = pool.intern(std::string(text));
  EXPECT_TRUE(first.sharesTextWith(second));
  EXPECT_FALSE(first.sharesTextWith(pool.intern("/photos/2024/IMG_0002.JPG")));
  // The size counts distinct texts: two here.
  EXPECT_EQ(pool.size(), 2u);

  // Emptying the pool leaves the handles it gave out valid.
  pool.removeAll();
  EXPECT_EQ(pool.size(), 0u);
  EXPECT_EQ(first.view(), text);
  // Text interned after removeAll gets a new copy, not the old one.
  const InternedString third = pool.intern(text);
  EXPECT_FALSE(third.sharesTextWith(first));
  EXPECT_EQ(third.view(), text);
  // The empty string can be interned too.
  EXPECT_EQ(pool.intern("").view(), "");
}

// Eight readers store and at once look up, each its own files; every lookup made after a store
// has returned must see it, from the storing thread and from a thread that learns of it later.
TEST(MetadataStorage, ConcurrentStoresAreSeenByImmediateLookups) {
  MetadataStorage store;
  constexpr int threads = 8;
  constexpr int files = 400;
  std::atomic<int> failures{0};
  // Atomics cannot be moved, so the vector is sized when it is made. Each entry is the count of
  // files a thread has finished.
  std::vector<std::atomic<int>> published(threads);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    // t is captured by value, since the loop variable changes as the threads start.
    workers.emplace_back([&, t] {
      for (int f = 0; f < files; ++f) {
        const std::string path = "/t" + std::to_string(t) + "/file" + std::to_string(f) + ".jpg";
        store.storeString(path, kExif, "City", "City " + std::to_string(f % 7));
        store.storeValue(path, kExif, "GPSDataAvailable", f % 4);
        store.storeBoolValue(path, kExif, "retrieved", true);
        // Each thread's own lookups, made right after its stores, must see them.
        if (store.getStringValue(path, "City", kExif) != "City " + std::to_string(f % 7) ||
            store.getObjCIntegerValue(path, "GPSDataAvailable", kExif) != f % 4 ||
            !store.boolValueExistsAndIsTrue(path, "retrieved", kExif)) {
          failures.fetch_add(1);
        }
        // The release publishes the count only after this file's stores.
        published[t].store(f + 1, std::memory_order_release);
        // Check the neighbour's last published file, stored on another thread.
        const int neighbour = (t + 1) % threads;
        // The acquire pairs with the neighbour's release, so its stores for file seen - 1 must be
        // visible here.
        const int seen = published[neighbour].load(std::memory_order_acquire);
        if (seen > 0) {
          const std::string other =
              "/t" + std::to_string(neighbour) + "/file" + std::to_string(seen - 1) + ".jpg";
          if (!store.boolValueExistsAndIsTrue(other, "retrieved", kExif)) failures.fetch_add(1);
        }
        // Every 50th file removes a path that was never stored, which empties the pool while the
        // other threads are storing and reading.
        if (f % 50 == 49) store.removeAllValues("/t" + std::to_string(t) + "/gone.jpg");  // empties the pool
      }
    });
  }
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(failures.load(), 0);
  // Three store calls per file and thread: 8 × 400 × 3 = 9600.
  EXPECT_EQ(store.itemCounter(), threads * files * 3);
  // One City string per file and thread, 3200 in all.
  EXPECT_EQ(store.getAllCurrentStringValues("City", kExif).size(), static_cast<std::size_t>(threads * files));
}

TEST(MetadataStorage, SharedIsOneInstance) {
  // shared answers the same object on every call.
  EXPECT_EQ(&MetadataStorage::shared(), &MetadataStorage::shared());
}
