/*
 * Checks that EndOfLifeBag holds closures and runs them in the order they were added only when it
 * is destroyed. While DebugTracesOn is in effect it also prints its trace line, even when it holds
 * nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "toolkit/variables/EndOfLifeBag.h"
#include "../core/DebugTraces.h"

using namespace pellora;

TEST(EndOfLifeBag, RunsItsClosuresInOrderAfterItsLineWhenFreed) {
  std::string ran;
  auto bag = std::make_unique<EndOfLifeBag>();
  bag->add([&] { ran += "A"; });
  bag->add([&] { ran += "B"; });
  bag->add([&] { ran += "C"; });
  // Adding closures runs none of them.
  EXPECT_EQ(ran, "");

  const DebugTracesOn traces;
  testing::internal::CaptureStdout();
  bag.reset();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\"disposing of end of life bag\"\n");
  EXPECT_EQ(ran, "ABC");
}

TEST(EndOfLifeBag, AnEmptyBagOnlyPrintsItsLine) {
  const DebugTracesOn traces;
  testing::internal::CaptureStdout();
  { EndOfLifeBag bag; }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\"disposing of end of life bag\"\n");
}
