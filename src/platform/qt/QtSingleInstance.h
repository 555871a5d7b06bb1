#pragma once
// One running program per settings store (and so per stored source list): a later start, as a
// file manager's second "Open with" makes, hands its paths to the running program through a local
// socket in the user's runtime folder ($XDG_RUNTIME_DIR) and ends, once the running program has
// said that it took them. A program that is quitting takes none: the start then runs on its own, as
// every start does without a private runtime folder.
#include <functional>
#include <string>
#include <vector>

namespace pellora::platform {

// True when a running program took the paths: this start is to end, having changed nothing.
bool handOverToRunningProgram(const std::vector<std::string>& paths);

// From now on the paths of later starts go to `received`, on the main thread, one call a start;
// it answers whether it took them.
void listenForLaterStarts(std::function<bool(std::vector<std::string>)> received);
// Later starts find no program here any more (its event loop has ended).
void stopListeningForLaterStarts();

}  // namespace pellora::platform
