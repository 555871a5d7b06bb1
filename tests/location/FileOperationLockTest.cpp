/*
 * Tests how readers mark paths while their metadata is being read and how a writer asks which of
 * its files are still marked. beginMetadataRetrieval adds a path and endMetadataRetrieval removes
 * it. anyMetadataRetrievalActive returns the queried paths that are marked, in the order asked.
 * shared() always hands back the same instance. The last test checks the conversion of raw
 * integers into DataAvailabilty values.
 */
#include "readers/FileOperationLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/DataAvailabilty.h"

using namespace pellora;
using Paths = std::vector<std::string>;

// Marking a path twice stores it once, so a single end clears it. Ending a path that was never
// marked does nothing and raises no error.
TEST(FileOperationLock, MarksAreASetNotACount) {
  FileOperationLock lock;
  lock.beginMetadataRetrieval("/a.jpg");
  lock.beginMetadataRetrieval("/a.jpg");
  lock.beginMetadataRetrieval("/b.jpg");
  EXPECT_EQ(lock.anyMetadataRetrievalActive({"/a.jpg", "/b.jpg", "/c.jpg"}), (Paths{"/a.jpg", "/b.jpg"}));

  lock.endMetadataRetrieval("/a.jpg");  // once is enough
  lock.endMetadataRetrieval("/never-marked.jpg");
  EXPECT_EQ(lock.anyMetadataRetrievalActive({"/a.jpg", "/b.jpg", "/never-marked.jpg"}), (Paths{"/b.jpg"}));
}

// The result filters the query rather than listing the set: "/2.jpg" asked twice is returned
// twice, and an empty query gives an empty result.
TEST(FileOperationLock, QueriesKeepTheGivenOrderAndRepeats) {
  FileOperationLock lock;
  lock.beginMetadataRetrieval("/2.jpg");
  EXPECT_EQ(lock.anyMetadataRetrievalActive({"/1.jpg", "/2.jpg", "/3.jpg"}), (Paths{"/2.jpg"}));
  EXPECT_EQ(lock.anyMetadataRetrievalActive({"/2.jpg", "/1.jpg", "/2.jpg"}), (Paths{"/2.jpg", "/2.jpg"}));
  EXPECT_EQ(lock.anyMetadataRetrievalActive({}), Paths{});
  EXPECT_EQ(&FileOperationLock::shared(), &FileOperationLock::shared());
}

// Readers on several threads mark and unmark their files while a writer queries: a query made
// after a mark has returned sees it, and a file is never reported once it has been unmarked.
TEST(FileOperationLock, MarksFromSeveralThreadsAreSeenAtOnce) {
  // Each reader owns one path, so a reader's own checks can only fail through lost or late
  // updates, never through another thread's marks.
  FileOperationLock lock;
  constexpr int threads = 8;
  constexpr int rounds = 500;
  std::atomic<int> failures{0};
  std::atomic<bool> readersDone{false};
  // The writer keeps querying every path for as long as the readers run, so reads and updates
  // overlap.
  std::thread writer([&] {
    const Paths all = [] {
      Paths paths;
      for (int t = 0; t < threads; ++t) paths.push_back("/t" + std::to_string(t) + ".jpg");
      return paths;
    }();
    while (!readersDone.load()) lock.anyMetadataRetrievalActive(all);
  });
  std::vector<std::thread> readers;
  for (int t = 0; t < threads; ++t) {
    readers.emplace_back([&, t] {
      const std::string path = "/t" + std::to_string(t) + ".jpg";
      for (int round = 0; round < rounds; ++round) {
        lock.beginMetadataRetrieval(path);
        // On odd rounds the path is marked twice before the single end, which checks under
        // contention that marks are a set.
        if (round % 2) lock.beginMetadataRetrieval(path);
        if (lock.anyMetadataRetrievalActive({path}) != Paths{path}) failures.fetch_add(1);
        lock.endMetadataRetrieval(path);
        // Right after its end a path must be gone, even with the double mark of odd rounds.
        if (!lock.anyMetadataRetrievalActive({path}).empty()) failures.fetch_add(1);
      }
    });
  }
  for (auto& reader : readers) reader.join();
  // Set only after every reader has joined, so the writer's loop covers the whole run.
  readersDone = true;
  writer.join();
  EXPECT_EQ(failures.load(), 0);
}

// 0 to 3 map to the four states in this order, and any other value, negative or too large, gives
// nullopt.
TEST(DataAvailabilty, RawValues) {
  EXPECT_EQ(makeDataAvailabilty(0), DataAvailabilty::none);
  EXPECT_EQ(makeDataAvailabilty(1), DataAvailabilty::complete);
  EXPECT_EQ(makeDataAvailabilty(2), DataAvailabilty::incomplete);
  EXPECT_EQ(makeDataAvailabilty(3), DataAvailabilty::divergent);
  EXPECT_EQ(makeDataAvailabilty(4), std::nullopt);
  EXPECT_EQ(makeDataAvailabilty(-1), std::nullopt);
}
