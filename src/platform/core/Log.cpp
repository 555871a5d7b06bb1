#include "platform/core/Log.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>

namespace pellora::platform {
namespace {
std::mutex& outputMutex() {
  static auto* mutex = new std::mutex();  // kept to the end: other threads may log during exit
  return *mutex;
}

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
  const std::string stamp = timeStamp();
  std::lock_guard lock(outputMutex());
  std::fprintf(stderr, "%s pellora: %.*s\n", stamp.c_str(), static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
}

void printLine(std::string_view message) {
  std::lock_guard lock(outputMutex());
  std::fwrite(message.data(), 1, message.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void fatal(std::string_view message, const char* file) {
  {
    std::lock_guard lock(outputMutex());
    std::fflush(stdout);
    std::fprintf(stderr, "Fatal error: %.*s (%s)\n", static_cast<int>(message.size()), message.data(), file);
    std::fflush(stderr);
  }
  std::abort();
}

}  // namespace pellora::platform
