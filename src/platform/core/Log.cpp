/*
 * Writes the program's diagnostic lines to stderr and stdout, with every write serialised behind
 * one process-wide mutex so that lines from different threads never interleave. Developer traces
 * are gated by an atomic flag. The flag is first set from PELLORA_DEBUG and can be changed at run
 * time. fatal flushes pending stdout before writing its stderr message, then aborts.
 */
#include "platform/core/Log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <string_view>

namespace pellora::platform {
namespace {
std::mutex& outputMutex() {
  static auto* mutex = new std::mutex();  // kept to the end: other threads may log during exit
  return *mutex;
}

// Local time to the second comes from strftime, and the milliseconds are appended after it, so
// 12:34:56 plus 789 ms gives "12:34:56.789". localtime_r fills a local struct rather than a shared
// one.
std::string timeStamp() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[40];
  const size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  std::snprintf(text + length, sizeof text - length, ".%03d", static_cast<int>(millis));
  return text;
}
}  // namespace

void platformLog(std::string_view message) {
  // The stamp is made before the lock is taken, so the time lookup is not done while other writers
  // wait.
  const std::string stamp = timeStamp();
  std::lock_guard lock(outputMutex());
  // %.*s bounds the output to message.size(), because a string_view need not end in NUL.
  std::fprintf(stderr, "%s pellora: %.*s\n", stamp.c_str(), static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
}

void printLine(std::string_view message) {
  std::lock_guard lock(outputMutex());
  std::fwrite(message.data(), 1, message.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

static std::atomic<bool>& debugTraces() {
  // The lambda runs once, on first use; setDebugTracesEnabled later overrides whatever the
  // environment gave.
  static std::atomic<bool> enabled = [] {
    const char* value = std::getenv("PELLORA_DEBUG");
    return value != nullptr && *value != '\0' && std::string_view(value) != "0";
  }();
  return enabled;
}

// Relaxed ordering: the flag orders no other memory.
bool debugTracesEnabled() { return debugTraces().load(std::memory_order_relaxed); }

void setDebugTracesEnabled(bool enabled) { debugTraces().store(enabled, std::memory_order_relaxed); }

void debugLog(std::string_view message) {
  if (debugTracesEnabled()) platformLog(message);
}

void debugPrintLine(std::string_view message) {
  if (debugTracesEnabled()) printLine(message);
}

void fatal(std::string_view message, const char* file) {
  {
    std::lock_guard lock(outputMutex());
    // stdout is flushed first so that lines already printed appear before the fatal message.
    std::fflush(stdout);
    std::fprintf(stderr, "Fatal error: %.*s (%s)\n", static_cast<int>(message.size()), message.data(), file);
    std::fflush(stderr);
  }
  std::abort();
}

}  // namespace pellora::platform
