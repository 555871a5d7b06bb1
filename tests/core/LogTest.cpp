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
  EXPECT_EQ(text.front(), '2');
}

TEST(LogDeathTest, FatalNamesMessageAndFile) {
  EXPECT_DEATH(fatal("impossible state", "Node.cpp"), "impossible state \\(Node.cpp\\)");
}
