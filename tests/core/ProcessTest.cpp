/*
 * Checks launching child processes. Arguments, environment and working folder must reach the child
 * as given, and stdin and stdout can be piped, with stderr optionally merged into stdout. The
 * tests read exit codes and signals and check that each child is reaped when its Process object
 * goes away, whether it has already exited or is still running. isReaped confirms the reaping from
 * the parent's side.
 */
#include "platform/core/Process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "TempDir.h"

using namespace pellora::platform;
using pellora::testing::TempDir;

namespace {
// A zombie still has a /proc entry whose state is Z; a reaped child has none.
bool isReaped(pid_t pid) {
  // errno is cleared so that the ECHILD seen comes from this call. WNOHANG keeps the check from
  // blocking on a live child, and ECHILD means the pid is no longer a child waiting to be reaped.
  errno = 0;
  return ::waitpid(pid, nullptr, WNOHANG) < 0 && errno == ECHILD;
}
}  // namespace

TEST(Process, RunsWithEnvironmentWorkingDirectoryAndArgumentsAsGiven) {
  TempDir dir;
  auto environment = Process::currentEnvironment();
  environment["PELLORA_PROBE"] = "value with spaces; $HOME";
  Process::Options options;
  // With sh -c, the word after the script becomes $0 and the next one $1, so the check shows that
  // text with shell syntax in the environment and argument reaches the child unexpanded.
  options.executable = "/bin/sh";
  // The script is ours; the argument travels as its own argv entry and is never interpreted.
  options.arguments = {"-c", "pwd; printf '%s\\n' \"$PELLORA_PROBE\" \"$1\"", "sh", "arg; rm -rf /"};
  options.environment = environment;
  options.workingDirectory = dir.path().string();
  options.output = Process::Output::pipe;
  std::string error;
  auto process = Process::launch(options, &error);
  ASSERT_TRUE(process) << error;
  // pwd prints the resolved folder, so the expectation uses canonical to match a temporary folder
  // reached through symlinks.
  EXPECT_EQ(process->readOutputToEnd(),
            std::filesystem::canonical(dir.path()).string() + "\nvalue with spaces; $HOME\narg; rm -rf /\n");
  EXPECT_EQ(process->waitUntilExit(), 0);
}

TEST(Process, StdinRoundTripAndExitCodeAndMergedStderr) {
  Process::Options options;
  options.executable = "sh";  // found in PATH
  options.arguments = {"-c", "read line; echo \"got $line\"; echo oops >&2; exit 3"};
  options.pipeStdin = true;
  options.output = Process::Output::pipeWithStderr;
  auto process = Process::launch(options);
  ASSERT_TRUE(process);
  EXPECT_TRUE(process->writeToStdin("hello\n"));
  // readOutputToEnd reads until the child closes its output, so it returns only once the script
  // ends; with pipeWithStderr the stderr line arrives in the same stream.
  EXPECT_EQ(process->readOutputToEnd(), "got hello\noops\n");
  EXPECT_EQ(process->waitUntilExit(), 3);
  EXPECT_FALSE(process->exitedBySignal());
  EXPECT_FALSE(process->isRunning());
}

TEST(Process, ChildThatExitsEarlyDoesNotKillUsAndIsReaped) {
  Process::Options options;
  options.executable = "/bin/true";
  options.pipeStdin = true;
  auto process = Process::launch(options);
  ASSERT_TRUE(process);
  const pid_t pid = process->pid();
  // waitUntilExit returns the exit code. The child has exited by now, so stdin has no reader when
  // the write below runs.
  EXPECT_EQ(process->waitUntilExit(), 0);
  // Far more than a pipe holds: the write fails instead of raising SIGPIPE.
  EXPECT_FALSE(process->writeToStdin(std::string(1 << 20, 'x')));
  // Destroying the Process must reap the child that has already exited.
  process.reset();
  EXPECT_TRUE(isReaped(pid));
}

TEST(Process, DestroyingARunningChildTerminatesAndReapsIt) {
  Process::Options options;
  options.executable = "/bin/sleep";
  options.arguments = {"30"};
  auto process = Process::launch(options);
  ASSERT_TRUE(process);
  const pid_t pid = process->pid();
  EXPECT_TRUE(process->isRunning());
  // Destroying it while sleep still runs must stop and reap it long before its 30 seconds are up.
  process.reset();
  EXPECT_TRUE(isReaped(pid));

  process = Process::launch(options);
  process->terminate();
  // A child ended by a signal reports 128 plus the signal number, here 128 + 15 for SIGTERM.
  EXPECT_EQ(process->waitUntilExit(), 128 + SIGTERM);
  EXPECT_TRUE(process->exitedBySignal());
}

TEST(Process, MissingExecutableOrFolderIsAnError) {
  std::string error;
  Process::Options options;
  options.executable = "/nonexistent/tool";
  EXPECT_FALSE(Process::launch(options, &error));
  // The error text is expected to name the executable; a working folder that does not exist must
  // also make the launch fail.
  EXPECT_NE(error.find("/nonexistent/tool"), std::string::npos);
  options.executable = "/bin/true";
  options.workingDirectory = "/nonexistent/folder";
  EXPECT_FALSE(Process::launch(options, &error));
}

TEST(Process, WaitForOutputTimesOutThenSeesOutputAndItsEnd) {
  Process::Options options;
  options.executable = "/bin/sh";
  options.arguments = {"-c", "read line; echo \"$line\""};
  options.pipeStdin = true;
  options.output = Process::Output::pipe;
  auto process = Process::launch(options);
  ASSERT_TRUE(process);
  // Before any input the child writes nothing, so a 0.05 s wait times out.
  EXPECT_FALSE(process->waitForOutput(0.05));
  EXPECT_TRUE(process->writeToStdin("ping\n"));
  EXPECT_TRUE(process->waitForOutput(10));
  EXPECT_EQ(process->readOutput(), "ping\n");
  // After its echo the child exits; waitForOutput then reports the end of output, and readOutput
  // returns empty text for it.
  EXPECT_TRUE(process->waitForOutput(10));
  EXPECT_EQ(process->readOutput(), "");
}
