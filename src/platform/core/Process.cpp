/*
 * Starts child processes with posix_spawnp and looks after their pipes and their exit. launch
 * makes close-on-exec pipes on request, describes the redirections and signal set-up in a
 * SpawnSetup, and gives the parent's pipe ends to a new Process after closing the child's ends.
 * writeToStdin, readOutput and waitForOutput work on those descriptors. reap, guarded by
 * reapMutex_, records the exit status once, so terminate, isRunning, waitUntilExit and the
 * destructor agree on whether the child is gone. The destructor closes the pipes first, then
 * waits, sending SIGTERM and, about two seconds later, SIGKILL.
 */
#include "platform/core/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

// The program's environment: read by currentEnvironment and given to posix_spawnp when Options
// carries no environment.
extern char** environ;

namespace pellora::platform {
namespace {
// Leaves the variable at -1, so a second call on the same variable does nothing.
void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Owns the spawn attributes and file actions for the duration of one launch.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  // Both objects are destroyed on every return from launch once made, whether the spawn worked or
  // not.
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
};
}  // namespace

void Process::ignoreBrokenPipes() {
  static std::once_flag once;
  // call_once keeps concurrent first launches from racing on the disposition; ignored, a write to
  // a closed pipe fails with EPIPE instead.
  std::call_once(once, [] { ::signal(SIGPIPE, SIG_IGN); });
}

namespace {
bool isRunnable(const std::string& path) {
  std::error_code error;
  // access checks with the real user's rights; with an error_code, is_directory answers false
  // rather than throwing when the path cannot be examined.
  return ::access(path.c_str(), X_OK) == 0 && !std::filesystem::is_directory(path, error);
}

// As env looks a name up: in PATH, or in its default path when PATH is unset.
bool isOnThePath(const std::string& name) {
  const char* variable = std::getenv("PATH");
  // With PATH unset, "perl" is tried as /bin/perl, then /usr/bin/perl.
  std::istringstream folders(variable != nullptr ? variable : "/bin:/usr/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    // An empty entry, as in "/bin::/usr/bin", stands for the current folder.
    if (isRunnable((std::filesystem::path(folder.empty() ? "." : folder) / name).string())) return true;
  }
  return false;
}
}  // namespace

// Only the first two words of the first line count: "#!/usr/bin/env perl -w" gives interpreter
// "/usr/bin/env" and argument "perl". An unreadable file or a first line without "#!" gives none.
std::optional<std::string> Process::missingInterpreter(const std::string& script) {
  std::ifstream in(script);
  std::string line;
  if (!std::getline(in, line) || !line.starts_with("#!")) return std::nullopt;
  std::istringstream words(line.substr(2));
  std::string interpreter;
  std::string argument;
  words >> interpreter >> argument;
  if (interpreter.empty()) return std::nullopt;
  if (!isRunnable(interpreter)) return interpreter;
  // "env NAME": NAME is what runs the script (env's own options are left to env).
  if (std::filesystem::path(interpreter).filename() != "env" || argument.empty() || argument.starts_with('-')) {
    return std::nullopt;
  }
  // A name with a slash is checked as a path, as env would run it; e.g. "./tool" is taken relative
  // to the working folder.
  const bool found = argument.find('/') != std::string::npos ? isRunnable(argument) : isOnThePath(argument);
  return found ? std::nullopt : std::optional<std::string>(argument);
}

std::map<std::string, std::string> Process::currentEnvironment() {
  std::map<std::string, std::string> result;
  // Entries without '=' are skipped; for a name that appears twice, emplace keeps the first.
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string text = *entry;
    const auto equals = text.find('=');
    if (equals != std::string::npos) result.emplace(text.substr(0, equals), text.substr(equals + 1));
  }
  return result;
}

std::unique_ptr<Process> Process::launch(const Options& options, std::string* error) {
  ignoreBrokenPipes();
  // Puts the message in `error` when the caller gave one, and answers null.
  const auto failed = [&](const std::string& message) -> std::unique_ptr<Process> {
    if (error) *error = message;
    return nullptr;
  };
  if (options.executable.empty()) return failed("No executable given");

  // -1 marks a pipe not made, so closeAll closes only what exists: when the second pipe fails, the
  // first is closed.
  int input[2] = {-1, -1};
  int output[2] = {-1, -1};
  const auto closeAll = [&] {
    for (int* fd : {&input[0], &input[1], &output[0], &output[1]}) closeFd(*fd);
  };
  // O_CLOEXEC keeps these ends out of any child; the dup2 copies made below are standard
  // descriptors without that flag, so only those reach this child.
  if ((options.pipeStdin && ::pipe2(input, O_CLOEXEC) != 0) ||
      ((options.output == Output::pipe || options.output == Output::pipeWithStderr) && ::pipe2(output, O_CLOEXEC) != 0)) {
    // errno is read before closeAll, whose close calls may change it.
    const std::string reason = std::strerror(errno);
    closeAll();
    return failed("Cannot make a pipe: " + reason);
  }

  SpawnSetup setup;
  // Without a pipe the child reads nothing: in a group of its own (below) a read of the terminal
  // would stop it.
  if (input[0] >= 0) {
    posix_spawn_file_actions_adddup2(&setup.actions, input[0], STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  switch (options.output) {
    case Output::inherit: break;
    case Output::pipe: posix_spawn_file_actions_adddup2(&setup.actions, output[1], STDOUT_FILENO); break;
    case Output::pipeWithStderr:
      posix_spawn_file_actions_adddup2(&setup.actions, output[1], STDOUT_FILENO);
      posix_spawn_file_actions_adddup2(&setup.actions, output[1], STDERR_FILENO);
      break;
    case Output::discard:
      posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
      // Listed after the open, so stderr copies the already redirected stdout: both reach
      // /dev/null.
      posix_spawn_file_actions_adddup2(&setup.actions, STDOUT_FILENO, STDERR_FILENO);
      break;
  }
  if (!options.workingDirectory.empty()) {
    posix_spawn_file_actions_addchdir_np(&setup.actions, options.workingDirectory.c_str());
  }
  // The child starts with default signal handling (SIGPIPE included) and nothing blocked.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  // An ignored signal stays ignored across exec, so without this the child would inherit our
  // ignored SIGPIPE; it takes effect through POSIX_SPAWN_SETSIGDEF below.
  posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&setup.attributes, &none);
  // A group of its own: Ctrl+C or a hangup of the terminal the program runs in reaches the program,
  // which lets a write under way finish, and not the child in the middle of it.
  posix_spawnattr_setpgroup(&setup.attributes, 0);
  // Each attribute set above applies only with its flag here.
  posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  std::vector<std::string> argumentStrings{options.executable};
  argumentStrings.insert(argumentStrings.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv;
  // The strings are not changed after this, so their data() pointers stay valid through the spawn.
  for (auto& argument : argumentStrings) argv.push_back(argument.data());
  argv.push_back(nullptr);

  std::vector<std::string> environmentStrings;
  std::vector<char*> envp;
  if (options.environment) {
    for (const auto& [name, value] : *options.environment) environmentStrings.push_back(name + "=" + value);
    for (auto& entry : environmentStrings) envp.push_back(entry.data());
    envp.push_back(nullptr);
  }

  pid_t pid = -1;
  // posix_spawnp searches PATH for a name without a slash, and returns an error number instead of
  // setting errno, hence strerror(result).
  const int result = posix_spawnp(&pid, options.executable.c_str(), &setup.actions, &setup.attributes, argv.data(),
                                  options.environment ? envp.data() : environ);
  if (result != 0) {
    closeAll();
    return failed("Cannot start " + options.executable + ": " + std::strerror(result));
  }
  // The constructor is private, so make_unique cannot be used here.
  std::unique_ptr<Process> process(new Process());
  process->pid_ = pid;
  // Without closing our copy of the write end, readOutput would never see end of output; without
  // closing the read end, writes to a child that has ended would not fail. Pipes not made leave
  // both members at -1.
  closeFd(input[0]);
  closeFd(output[1]);
  process->inputFd_ = input[1];
  process->outputFd_ = output[0];
  return process;
}

// Closing stdin first lets a child that reads to end of input finish on its own.
Process::~Process() {
  closeFd(inputFd_);
  closeFd(outputFd_);
  if (reap(false)) return;
  terminate();
  // Give the child a moment to end on SIGTERM, then make sure.
  for (int attempt = 0; attempt < 200; ++attempt) {
    if (reap(false)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  {
    // Under the lock reap cannot collect the child meanwhile, so pid_ still names it when SIGKILL
    // is sent.
    std::lock_guard lock(reapMutex_);
    ::kill(pid_, SIGKILL);
  }
  waitUntilExit();
}

bool Process::writeToStdin(std::string_view data) {
  if (inputFd_ < 0) return false;
  while (!data.empty()) {
    // A write may take only part of the data; the loop goes on with the rest. EPIPE, with SIGPIPE
    // ignored, ends it with false.
    const ssize_t count = ::write(inputFd_, data.data(), data.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    data.remove_prefix(static_cast<size_t>(count));
  }
  return true;
}

void Process::closeStdin() { closeFd(inputFd_); }

std::string Process::readOutput(size_t maximum) {
  if (outputFd_ < 0 || maximum == 0) return {};
  std::string buffer(maximum, '\0');
  for (;;) {
    // One read: the bytes then available, up to `maximum`. An error other than EINTR reads as end
    // of output.
    const ssize_t count = ::read(outputFd_, buffer.data(), maximum);
    if (count < 0 && errno == EINTR) continue;
    buffer.resize(count > 0 ? static_cast<size_t>(count) : 0);
    return buffer;
  }
}

std::string Process::readOutputToEnd() {
  std::string all;
  // Ends only at end of output, when every holder of the pipe's write end has closed it.
  for (std::string chunk = readOutput(); !chunk.empty(); chunk = readOutput()) all += chunk;
  return all;
}

bool Process::waitForOutput(double seconds) {
  if (outputFd_ < 0) return true;
  using namespace std::chrono;
  // E.g. 0.5 seconds sets the deadline 500 ms ahead; after an interrupted poll the wait goes on
  // for what remains.
  const auto deadline = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(seconds));
  for (;;) {
    const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
    pollfd entry{outputFd_, POLLIN, 0};
    // A negative remainder becomes 0, so poll only checks. End of output also makes poll return,
    // so that counts as ready.
    const int result = ::poll(&entry, 1, static_cast<int>(std::max<long long>(left, 0)));
    if (result > 0) return true;
    if (result == 0 || errno != EINTR) return result != 0;
  }
}

void Process::terminate() {
  std::lock_guard lock(reapMutex_);
  // Once reaped, the pid may belong to some other process, so no signal is sent then.
  if (!reaped_) ::kill(pid_, SIGTERM);
}

bool Process::reap(bool block) {
  std::lock_guard lock(reapMutex_);
  if (reaped_) return true;
  int status = 0;
  pid_t result;
  do {
    // With block false, WNOHANG makes waitpid answer 0 while the child runs.
    result = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
  } while (result < 0 && errno == EINTR);
  if (result == 0) return false;
  reaped_ = true;
  if (result < 0) {
    status_ = -1;  // reaped elsewhere: nothing more to learn
  } else if (WIFSIGNALED(status)) {
    bySignal_ = true;
    // E.g. SIGTERM (15) gives 143, SIGKILL (9) gives 137.
    status_ = 128 + WTERMSIG(status);
  } else {
    status_ = WEXITSTATUS(status);
  }
  return true;
}

// Collects the exit status as a side effect when the child has ended.
bool Process::isRunning() { return !reap(false); }

int Process::waitUntilExit() {
  // Wait for the end without reaping and without the lock, so terminate() stays usable meanwhile.
  siginfo_t info{};
  while (!reap(false)) {
    // WNOWAIT leaves the child waitable, so reap(false) on the next turn collects it. When waitid
    // fails for another reason, a blocking reap ends the loop.
    if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) != 0 && errno != EINTR) reap(true);
  }
  return status_;
}

}  // namespace pellora::platform
