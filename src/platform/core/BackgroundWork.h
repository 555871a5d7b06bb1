#pragma once
// The end of background work, for the end of the program: a queue dropped by its owner still runs
// what was given to it, and that must not meet the statics and the window system torn down.
#include <chrono>

namespace pellora::platform {

// Waits until no queue runs a block, at most `limit`; false if some still ran then.
bool waitForBackgroundWorkToEnd(std::chrono::milliseconds limit);

}  // namespace pellora::platform
