#pragma once
// One running program per settings store (and so per stored source list): a later start, as a
// file manager's second "Open with" makes, hands its paths to the running program through a local
// socket in the user's runtime folder ($XDG_RUNTIME_DIR) and ends. Without a private runtime
// folder every start runs on its own.
#include <functional>
#include <string>
#include <vector>

namespace pellora::platform {

// True when a running program took the paths: this start is to end, having changed nothing.
bool handOverToRunningProgram(const std::vector<std::string>& paths);

// From now on the paths of later starts go to `received`, on the main thread, one call a start.
void listenForLaterStarts(std::function<void(std::vector<std::string>)> received);

}  // namespace pellora::platform
