#pragma once
// A child process: started from an argument vector (never through a shell), with its own
// environment and working directory, and optional pipes to its standard input and output.
// SIGPIPE is ignored process-wide once the first child starts, so writing to a child that has
// gone fails with an error instead of killing the program. Children are always reaped. Each child
// runs in a process group of its own, with no terminal input: a terminal's Ctrl+C or hangup reaches
// only the program, which decides what its children do.
#include <sys/types.h>

#include <map>
#include <mutex>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellora::platform {

class Process {
 public:
  enum class Output {
    inherit,          // the child writes to our stdout (and stderr)
    pipe,             // stdout to a pipe; stderr inherited
    pipeWithStderr,   // stdout and stderr into one pipe
    discard,          // both to /dev/null
  };
  struct Options {
    std::string executable;               // a path, or a name looked up in PATH
    std::vector<std::string> arguments;   // after argv[0], which is the executable
    std::optional<std::map<std::string, std::string>> environment;  // whole environment; none = ours
    std::string workingDirectory;         // empty: ours
    bool pipeStdin = false;
    Output output = Output::inherit;
  };

  // Starts the child; nothing and a message in `error` when it cannot be started.
  static std::unique_ptr<Process> launch(const Options& options, std::string* error = nullptr);
  // The program's own environment, as a map to change and pass in Options::environment.
  static std::map<std::string, std::string> currentEnvironment();
  // The interpreter a script's first line names, when it cannot be run: "#!/usr/bin/env perl"
  // names perl, looked up in our PATH; "#!/usr/bin/perl" names that file. None when it can be run,
  // or when the file names no interpreter.
  static std::optional<std::string> missingInterpreter(const std::string& script);
  // Ignores SIGPIPE process-wide (done by launch; the program also calls it at start-up).
  static void ignoreBrokenPipes();

  // Closes the pipes; a child still running is terminated and reaped.
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t pid() const { return pid_; }

  // Writes all of `data` to the child's stdin; false when the child no longer reads it.
  bool writeToStdin(std::string_view data);
  void closeStdin();
  // Blocks until output is available; the bytes read, empty at end of output.
  std::string readOutput(size_t maximum = 65536);
  std::string readOutputToEnd();
  // Waits up to `seconds` for output (or its end) to be ready to read; false when none came.
  bool waitForOutput(double seconds);
  int outputDescriptor() const { return outputFd_; }

  // Sends SIGTERM.
  void terminate();
  bool isRunning();
  // Waits for the child to end; its exit code, or 128 + the signal that ended it.
  int waitUntilExit();
  bool exitedBySignal() const { return bySignal_; }

 private:
  Process() = default;
  bool reap(bool block);

  pid_t pid_ = -1;
  int inputFd_ = -1;
  int outputFd_ = -1;
  bool reaped_ = false;
  bool bySignal_ = false;
  int status_ = 0;
  std::mutex reapMutex_;
};

}  // namespace pellora::platform
