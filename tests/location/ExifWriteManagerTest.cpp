// The write-script exchange over stub scripts: the argument vector, reading the output and the
// exit status, the launch failures, and the dates put back after a success.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

#include "../core/SpinWait.h"
#include "../core/TempDir.h"
#include "location/ExifWriteManager.h"
#include "platform/core/FileAttributes.h"

using namespace pellora;

namespace {
// Each test gets its own temporary folder, which holds every stub script and target file it makes.
class ExifWriteManagerTest : public ::testing::Test {
 protected:
  // A stub script with the given shell body, executable.
  std::string stub(const std::string& body, const std::string& name = "set_tag.pl") {
    // Writes a "#!/bin/sh" line and then the body. The chmod to 0755 makes the stub launchable;
    // the launch-failure test depends on a file created without it.
    const auto path = (folder / name).string();
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), 0755);
    return path;
  }
  // The default content "data" is 4 bytes, which the timestamp test counts on: 4 + "changed" (7) =
  // 11.
  std::string file(const std::string& name, const std::string& content = "data") {
    const auto path = (folder / name).string();
    std::ofstream(path) << content;
    return path;
  }
  pellora::testing::TempDir folder;
};

// Lines of a file without their newlines; a file that does not exist gives an empty vector.
std::vector<std::string> lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> result;
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}
}  // namespace

TEST_F(ExifWriteManagerTest, ArgumentsArePathPlaceholderAndBase64PairsInOneArgumentEach) {
  // Spaces, ";" and "$(x)" in the name check that the path reaches the script as one argument,
  // with no shell interpreting it.
  const auto target = file("a b;$(x).jpg");
  const auto record = (folder / "args").string();
  // The stub writes each argument on its own line and then its working directory, so the record
  // holds both.
  const ExifWriteManager manager(stub("for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record + "'\npwd >> '" +
                                      record + "'"));
  std::string message = "untouched";
  // Five entries make two full pairs and one name left over; the expected record shows that the
  // leftover "GPSLatitude#" is dropped and that the empty value stays empty.
  ASSERT_TRUE(manager.setTagsOfFile(target, {"City", "Île de France", "Country", "", "GPSLatitude#"}, &message));
  // A successful write leaves the message untouched.
  EXPECT_EQ(message, "untouched");
  const std::vector<std::string> expected{target, "<none>", "City", "w45sZSBkZSBGcmFuY2U=", "Country", "",
                                          folder.path().string()};
  EXPECT_EQ(lines(record), expected);

  EXPECT_EQ(ExifWriteManager::scriptArguments("/p", {}), (std::vector<std::string>{"/p", "<none>"}));
  EXPECT_EQ(ExifWriteManager::scriptArguments("/p", {"City", "Paris", "X", "ab"}),
            (std::vector<std::string>{"/p", "<none>", "City", "UGFyaXM=", "X", "YWI="}));
}

// The table shows the rules: a known phrase found anywhere gives its fixed message; otherwise the
// first non-blank line is used as it is, with "\r" also ending a line; blank or whitespace-only
// output gives the exit code.
TEST_F(ExifWriteManagerTest, FailureMessagesFromOutputAndStatus) {
  const struct {
    std::string output;
    int status;
    std::string message;
  } cases[] = {
      {"Error: File not found - x.jpg\n", 1, "File not found"},
      {"the file is locked\n", 1, "File is locked"},
      {"FILE IS LOCKED\nmore\n", 1, "FILE IS LOCKED"},
      {"read-only and Permission denied\n", 1, "Permission denied"},
      {"path does not exist", 1, "File not found"},
      {"No space left on device\n", 1, "Disk is full"},
      {"resource in use\n", 1, "File is in use"},
      {"", 2, "Unknown error (exit code 2)"},
      {"\n\nWriting MP3 files is not supported\n", 1, "Writing MP3 files is not supported"},
      {"  \r\n", 3, "Unknown error (exit code 3)"},
      {"first\rsecond", 1, "first"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExifWriteManager::parseExifToolError(c.output, c.status), c.message) << c.output;
  }
}

TEST_F(ExifWriteManagerTest, FailureReadsTheMergedOutputOfTheScript) {
  const auto target = file("a.jpg");
  // The stdout line comes first and matches nothing, yet the stderr phrase still decides the
  // message, which shows both streams are read together.
  const ExifWriteManager manager(stub("echo 'Ignored on stdout' ; echo 'File is locked somewhere' >&2; exit 1"));
  std::string message;
  EXPECT_FALSE(manager.setTagsOfFile(target, {"City", "x"}, &message));
  EXPECT_EQ(message, "File is locked");

  // The bytes 0xFF and 0xFE are not valid UTF-8, and each one comes back as U+FFFD.
  const ExifWriteManager broken(stub("printf '\\377\\376 bad bytes\\n'; exit 4", "bytes.pl"));
  EXPECT_FALSE(broken.setTagsOfFile(target, {}, &message));
  EXPECT_EQ(message, "\uFFFD\uFFFD bad bytes");
}

TEST_F(ExifWriteManagerTest, OutputLargerThanThePipeIsDrained) {
  // 1 MiB of output overflows a pipe buffer. If the output were not read while waiting, the script
  // would block and this test would hang.
  const ExifWriteManager manager(stub("head -c 1048576 /dev/zero | tr '\\0' x; exit 0"));
  EXPECT_TRUE(manager.setTagsOfFile(file("a.jpg"), {"City", "x"}));
}

TEST_F(ExifWriteManagerTest, FolderMissingScriptAndUnlaunchableScript) {
  const auto marker = (folder / "ran").string();
  const ExifWriteManager manager(stub("touch '" + marker + "'"));
  std::string message;
  // A directory is rejected before any script runs, as the missing marker shows.
  EXPECT_FALSE(manager.setTagsOfFile(folder.path().string(), {"City", "x"}, &message));
  EXPECT_EQ(message, "Path is a directory");
  EXPECT_FALSE(std::filesystem::exists(marker));

  EXPECT_FALSE(ExifWriteManager((folder / "missing.pl").string()).setTagsOfFile(file("a.jpg"), {}, &message));
  EXPECT_EQ(message, "Failed to locate exiftool");

  // This file exists but is not executable, so it is found and then fails to launch.
  const auto notExecutable = file("plain.pl", "#!/bin/sh\n");
  EXPECT_FALSE(ExifWriteManager(notExecutable).setTagsOfFile(file("b.jpg"), {}, &message));
  EXPECT_TRUE(message.starts_with("Failed to launch exiftool: ")) << message;
}

TEST_F(ExifWriteManagerTest, SuccessPutsBackTheTimesToTheNanosecond) {
  const auto target = file("a.jpg");
  const platform::FileAttributes::Timestamp access{1500000000, 123456789}, modification{1600000000, 987654321};
  ASSERT_TRUE(platform::FileAttributes::setTimes(target, access, modification));
  ::chmod(target.c_str(), 0640);
  // The stub grows the file and changes its mode. The checks below show that size follows the
  // write, while both times and the permissions are put back.
  const ExifWriteManager manager(stub("printf 'changed' >> \"$1\"; chmod 600 \"$1\""));
  ASSERT_TRUE(manager.setTagsOfFile(target, {"City", "x"}));
  const auto after = platform::FileAttributes::read(target);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->size, 11);
  EXPECT_EQ(after->modificationTime, modification);
  EXPECT_EQ(after->accessTime, access);
  EXPECT_EQ(after->permissions, 0640u);
}

TEST_F(ExifWriteManagerTest, TwoWritesOfOneFileTakeTurns) {
  const auto target = file("a.jpg");
  const auto log = (folder / "log").string();
  // The 0.2 s sleep keeps each run open long enough that overlapping runs would interleave the log
  // lines.
  const ExifWriteManager manager(stub("echo start >> '" + log + "'; sleep 0.2; echo end >> '" + log + "'"));
  std::thread other([&] { manager.setTagsOfFile(target, {"City", "x"}); });
  manager.setTagsOfFile(target, {"City", "y"});
  other.join();
  EXPECT_EQ(lines(log), (std::vector<std::string>{"start", "end", "start", "end"}));
}

// The program ends before its writes: the script running is stopped and waited for, and no
// script starts afterwards.
TEST_F(ExifWriteManagerTest, StoppingWritesEndsTheRunningScriptAndStartsNoOther) {
  const auto started = folder / "started";
  // exec puts sleep in the shell's place, so the process that is stopped is the one that keeps
  // running. The expected 143 is 128 + 15, the status of a process ended by SIGTERM.
  const ExifWriteManager manager(stub("touch '" + started.string() + "'; exec sleep 600"));
  bool written = true;
  std::string message;
  std::thread write([&] { written = manager.setTagsOfFile(file("a.jpg"), {"City", "x"}, &message); });
  // Waits for the marker, so that the stop reaches a script that is already running.
  EXPECT_TRUE(pellora::testing::spinUntil([&] { return std::filesystem::exists(started); })) << "the script never started";
  ExifWriteManager::stopWriting();
  write.join();
  EXPECT_FALSE(written);
  EXPECT_EQ(message, "Unknown error (exit code 143)");

  // The marker is removed so that any later start of the script would show up.
  std::filesystem::remove(started);
  EXPECT_FALSE(manager.setTagsOfFile(file("b.jpg"), {"City", "x"}, &message));
  EXPECT_EQ(message, "Not written: the program ends");
  EXPECT_FALSE(std::filesystem::exists(started)) << "a script started after the stop";
  // Stopping applies to the whole program, so writing must be resumed for later tests.
  ExifWriteManager::resumeWriting();
}
