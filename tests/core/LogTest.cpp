/*
 * Checks the logging helpers: plain lines on stdout, time-stamped platform lines on stderr, fatal
 * ending the process with its message and file, and developer traces that appear only while
 * enabled.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

using namespace pellora::platform;

TEST(Log, PrintLineGoesToStdout) {
  testing::internal::CaptureStdout();
  printLine("hello");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "hello\n");
}

TEST(Log, PlatformLogIsTimeStampedOnStderr) {
  testing::internal::CaptureStderr();
  platformLog("something happened");
  const std::string text = testing::internal::GetCapturedStderr();
  EXPECT_NE(text.find(" pellora: something happened\n"), std::string::npos);
  // The time stamp comes first; the check on '2' takes it to begin with a four-digit year.
  EXPECT_EQ(text.front(), '2');
}

TEST(LogDeathTest, FatalNamesMessageAndFile) {
  // The death pattern is a regular expression, so the parentheses around the file name are
  // escaped.
  EXPECT_DEATH(fatal("impossible state", "Node.cpp"), "impossible state \\(Node.cpp\\)");
}

TEST(Log, DeveloperTracesAreWrittenOnlyWhileEnabled) {
  // The switch is process-wide, so it is saved here and restored at the end for the tests that
  // follow.
  const bool before = debugTracesEnabled();
  for (const bool enabled : {false, true}) {
    setDebugTracesEnabled(enabled);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    debugLog("trace on the log");
    debugPrintLine("trace on stdout");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), enabled ? "trace on stdout\n" : "");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find(" pellora: trace on the log\n") != std::string::npos, enabled) << log;
    // With traces off, nothing at all may reach stderr, not just the trace line.
    if (!enabled) {
      EXPECT_EQ(log, "");
    }
  }
  setDebugTracesEnabled(before);
}
