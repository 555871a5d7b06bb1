#pragma once
// The real program on a virtual display of its own (Xvfb, a free display number), with an empty
// settings folder and runtime folder and the given paths on its command line, in a process group of
// its own, driven through its automation socket.
// Everything it starts is ended when the driver goes, whatever the test's outcome.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pellora::e2e {

class ProgramDriver {
 public:
  // `program` is the built program unless named; `environment` adds to or replaces its variables.
  // A second program on the same folder (its settings and runtime folder) keeps its own log and
  // automation socket.
  ProgramDriver(const std::filesystem::path& workFolder, const std::vector<std::string>& arguments,
                const std::string& program = PELLORA_PROGRAM, const std::vector<std::string>& environment = {},
                const std::string& logName = "program.log");
  ~ProgramDriver();
  ProgramDriver(const ProgramDriver&) = delete;
  ProgramDriver& operator=(const ProgramDriver&) = delete;

  // Connects once the program listens; false when it ended first.
  bool connect();
  // One request (fields joined by tabs, escaped); the reply's fields after "ok", or the whole
  // reply starting with "error".
  std::vector<std::string> request(const std::vector<std::string>& fields);
  bool ok(const std::vector<std::string>& fields) { return request(fields).front() == "ok"; }
  // The first answer field, or empty when the request failed.
  std::string answer(const std::vector<std::string>& fields);

  // Polls the condition until it holds; the limit is only a cap for a program that hangs.
  bool waitFor(const std::function<bool()>& condition) const;
  bool running();
  // Sends the signal to the program, or to its process group as a terminal's Ctrl+C does.
  bool signal(int number, bool toItsGroup = false);
  // Starts the program a second time, on the same display and settings, and waits for that start
  // to end; its exit status (-1 when it did not end).
  int startAgain(const std::vector<std::string>& arguments);
  // The program's exit status once it has ended, -1 while it runs.
  int exitStatus();

  // What a command prints (standard output alone), run to its end; empty when it fails to start.
  static std::string outputOf(const std::vector<std::string>& command);

  // When the program was started (after its display).
  std::chrono::steady_clock::time_point startedAt() const { return startedAt_; }
  const std::filesystem::path& logPath() const { return logPath_; }
  std::string log() const;

 private:
  std::filesystem::path socketPath_;
  std::vector<std::string> environment_;
  std::filesystem::path logPath_;
  int displayPid_ = -1;
  int programPid_ = -1;
  int programStatus_ = -1;
  int socket_ = -1;
  std::chrono::steady_clock::time_point startedAt_;
};

}  // namespace pellora::e2e
