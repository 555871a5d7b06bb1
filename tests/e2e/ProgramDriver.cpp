/*
 * Starts the program under test in a process group of its own, on a private Xvfb display, with its
 * own folders and environment, and sends its output to a log file. It then drives the program over
 * a Unix socket: each request is one line of tab-separated, backslash-escaped fields, and each
 * reply is one line. The constructor starts the display before the program. `connect` must succeed
 * before `request` can get replies. `exitStatus` reaps the child once and caches the result in
 * `programStatus_`, which `running` and the destructor read. Every wait is capped by `waitLimit`.
 */
#include "ProgramDriver.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace pellora::e2e {

namespace {
// A cap for a hung program, not a timing: every wait ends as soon as its condition holds.
constexpr auto waitLimit = std::chrono::seconds(120);

// Starts the command; outputFd takes its standard output and error, stdoutFd its standard output alone.
// With ownGroup it leads a process group of its own, as a program started from a shell does.
int spawn(const std::vector<std::string>& command, const std::vector<std::string>& environment, int outputFd,
          int keepFd, int stdoutFd = -1, bool ownGroup = false) {
  const pid_t pid = ::fork();
  // Both parent and child call setpgid, so the group exists whichever runs first; `signal(n,
  // true)` sends to `-pid` and needs that group.
  if (pid > 0 && ownGroup) ::setpgid(pid, pid);
  if (pid != 0) return pid;
  if (ownGroup) ::setpgid(0, 0);
  if (outputFd >= 0) {
    ::dup2(outputFd, 1);
    ::dup2(outputFd, 2);
  }
  // This is applied after outputFd, so it overrides standard output alone and leaves standard
  // error as outputFd set it.
  if (stdoutFd >= 0) ::dup2(stdoutFd, 1);
  // Inherited descriptors 3 to 255 are closed, so the child does not keep pipe ends or the
  // automation socket open. keepFd stays open because Xvfb writes its display number to it.
  for (int fd = 3; fd < 256; ++fd) {
    if (fd != keepFd) ::close(fd);
  }
  // Entries are applied in order, so a later `NAME=value` replaces an earlier one. putenv keeps
  // the pointer, and the strings live until exec.
  for (const std::string& entry : environment) ::putenv(const_cast<char*>(entry.c_str()));
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  ::_exit(127);
}

// Starts Xvfb on a display number it picks itself and returns that number.
std::string startDisplay(int* pid) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) throw std::runtime_error("no pipe");
  *pid = spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1400x900x24", "-nolisten", "tcp"}, {},
               -1, pipeFds[1]);
  ::close(pipeFds[1]);
  std::string number;
  pollfd waiting{pipeFds[0], POLLIN, 0};
  char c = 0;
  // Reads one byte per poll until a newline, for example "7\n" gives ":7". If Xvfb ends without
  // writing, read returns 0 and the empty number throws below.
  while (::poll(&waiting, 1, static_cast<int>(std::chrono::milliseconds(waitLimit).count())) > 0 && ::read(pipeFds[0], &c, 1) == 1 &&
         c != '\n') {
    number += c;
  }
  ::close(pipeFds[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not start");
  return ":" + number;
}

void endProcess(int pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  int status = 0;
  // Polls up to 100 times, 50 ms apart (about five seconds), before falling back to SIGKILL.
  for (int i = 0; i < 100 && ::waitpid(pid, &status, WNOHANG) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (::waitpid(pid, &status, WNOHANG) == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
}

// Turns tab, newline and backslash into \t, \n and \\, so a field can hold them without breaking
// the line or tab framing; fieldsOf undoes this.
std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}

std::vector<std::string> fieldsOf(const std::string& line) {
  // Starts with one empty field, so even an empty reply gives a non-empty vector, and `front()` in
  // `ok` and `answer` is always valid.
  std::vector<std::string> fields{""};
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\t') {
      fields.emplace_back();
    } else if (line[i] == '\\' && i + 1 < line.size()) {
      const char next = line[++i];
      // An unknown escape keeps the character after the backslash, and a trailing lone backslash
      // is kept as it is. For example, `a\tb<TAB>c` gives {"a<TAB>b", "c"}.
      fields.back() += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    } else {
      fields.back() += line[i];
    }
  }
  return fields;
}
}  // namespace

ProgramDriver::ProgramDriver(const fs::path& workFolder, const std::vector<std::string>& arguments,
                             const std::string& program, const std::vector<std::string>& environment,
                             const std::string& logName) {
  const fs::path privateFolder = workFolder / "automation";
  fs::create_directories(privateFolder);
  ::chmod(privateFolder.c_str(), 0700);
  fs::create_directories(workFolder / "settings");
  fs::create_directories(workFolder / "home");
  // A second program's automation socket is its own, beside the first's.
  socketPath_ = privateFolder / (logName == "program.log" ? std::string("socket") : logName + ".socket");
  logPath_ = workFolder / logName;
  const std::string display = startDisplay(&displayPid_);
  environment_ = {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "PELLORA_AUTOMATION_SOCKET=" + socketPath_.string(),
                  "PELLORA_DEFAULTS=" + (workFolder / "settings" / "defaults.json").string(),
                  "XDG_CONFIG_HOME=" + (workFolder / "home" / "config").string(),
                  "XDG_CACHE_HOME=" + (workFolder / "home" / "cache").string(),
                  "XDG_DATA_HOME=" + (workFolder / "home" / "data").string(),
                  "XDG_RUNTIME_DIR=" + privateFolder.string(), "PELLORA_APPEARANCE=light"};
  // The caller's entries come last, so they override the defaults above.
  environment_.insert(environment_.end(), environment.begin(), environment.end());
  // The log is truncated here; startAgain appends to the same file.
  const int logFd = ::open(logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> command{program};
  command.insert(command.end(), arguments.begin(), arguments.end());
  startedAt_ = std::chrono::steady_clock::now();
  programPid_ = spawn(command, environment_, logFd, -1, -1, true);
  ::close(logFd);
}

int ProgramDriver::startAgain(const std::vector<std::string>& arguments) {
  std::vector<std::string> command{PELLORA_PROGRAM};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const int logFd = ::open(logPath_.c_str(), O_WRONLY | O_APPEND);
  const int pid = spawn(command, environment_, logFd, -1, -1, true);
  ::close(logFd);
  int status = 0;
  // If the start does not end within the limit, it is killed and -1 is returned. A death by signal
  // maps to 128 plus the signal, so SIGTERM gives 143.
  if (!waitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; })) {
    endProcess(pid);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool ProgramDriver::signal(int number, bool toItsGroup) {
  // running() reaps the program first, so a pid that has ended is never signalled. A negative pid
  // addresses the whole group.
  return running() && ::kill(toItsGroup ? -programPid_ : programPid_, number) == 0;
}

ProgramDriver::~ProgramDriver() {
  if (socket_ >= 0) ::close(socket_);
  // A program that has already been reaped is not signalled again.
  if (programStatus_ < 0) endProcess(programPid_);
  endProcess(displayPid_);
}

bool ProgramDriver::connect() {
  return waitFor([this] {
    // Ends the wait early once the program has gone; the trailing `socket_ >= 0` then turns that
    // into false.
    if (!running()) return true;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath_.c_str());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      socket_ = fd;
      return true;
    }
    ::close(fd);
    return false;
  }) && socket_ >= 0;
}

std::vector<std::string> ProgramDriver::request(const std::vector<std::string>& fields) {
  if (socket_ < 0) return {"error", "not connected"};
  std::string line;
  for (const std::string& field : fields) line += (line.empty() ? "" : "\t") + escaped(field);
  line += '\n';
  // MSG_NOSIGNAL makes a closed peer give an error instead of SIGPIPE; a partial send also counts
  // as gone.
  if (::send(socket_, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) return {"error", "gone"};
  std::string reply;
  char c = 0;
  pollfd waiting{socket_, POLLIN, 0};
  while (::poll(&waiting, 1, static_cast<int>(std::chrono::milliseconds(waitLimit).count())) > 0 && ::read(socket_, &c, 1) == 1 &&
         c != '\n') {
    reply += c;
  }
  // Without a final newline, whether from timeout, end of stream or read error, the reply is not
  // used.
  if (c != '\n') return {"error", "no reply"};
  return fieldsOf(reply);
}

std::string ProgramDriver::answer(const std::vector<std::string>& fields) {
  const std::vector<std::string> reply = request(fields);
  return reply.front() == "ok" && reply.size() > 1 ? reply[1] : "";
}

bool ProgramDriver::waitFor(const std::function<bool()>& condition) const {
  const auto end = std::chrono::steady_clock::now() + waitLimit;
  while (!condition()) {
    // The condition is checked before the deadline, so it always gets at least one try.
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

bool ProgramDriver::running() { return exitStatus() < 0; }

int ProgramDriver::exitStatus() {
  if (programStatus_ >= 0) return programStatus_;
  int status = 0;
  // waitpid reaps the child only once, so the status must be cached for later calls.
  if (::waitpid(programPid_, &status, WNOHANG) != programPid_) return -1;
  programStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return programStatus_;
}

std::string ProgramDriver::outputOf(const std::vector<std::string>& command) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const int pid = spawn(command, {}, -1, -1, pipeFds[1]);
  ::close(pipeFds[1]);
  std::string output;
  char buffer[4096];
  // Reads until end of file, which comes when the child's standard output closes. Its standard
  // error is left going to the test's own.
  for (ssize_t n = 0; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  if (pid > 0) ::waitpid(pid, &status, 0);
  return output;
}

std::string ProgramDriver::log() const {
  // The whole log is read again on each call, so it includes output written since the last call.
  std::ifstream in(logPath_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace pellora::e2e
