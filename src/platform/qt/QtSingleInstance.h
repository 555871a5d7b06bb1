#pragma once
// One running program per settings store (and so per stored source list): a later start, as a
// file manager's second "Open with" makes, hands its paths to the running program through a local
// socket in the user's runtime folder ($XDG_RUNTIME_DIR) and ends, once the running program has
// said that it took them. A program that is quitting takes none: the start then runs on its own,
// and learns when the quitting program has ended (its queued writes landed), as it keeps the
// connection open until then. Without a private runtime folder every start runs on its own.
// The socket's name is taken over by the newest program; a program removes it at its end only
// while it is still its own.
#include <functional>
#include <string>
#include <vector>

namespace pellora::platform {

enum class HandOverAnswer {
  taken,     // this start is to end, having changed nothing
  noProgram, // nobody listens (or answers): this start is the running program
  quitting,  // the running program is quitting: this start runs on its own
};

// Paths travel as their bytes (names need not be UTF-8).
HandOverAnswer handOverToRunningProgram(const std::vector<std::string>& paths);
// After a `quitting` answer: `ended` runs on the main thread once that program has ended; after
// any other answer it runs at once. The wait blocks a thread of its own, never the event loop.
void whenQuittingProgramHasEnded(std::function<void()> ended);
// Stops that wait (this program is ending first); `ended` is not called any more.
void stopWaitingForQuittingProgram();

// From now on the paths of later starts go to `received`, on the main thread, one call a start;
// it answers whether it took them. A start refused stays connected until this program ends.
void listenForLaterStarts(std::function<bool(std::vector<std::string>)> received);
// Later starts find no program here any more (its event loop has ended); the socket's name is
// removed when it is still this program's own.
void stopListeningForLaterStarts();

}  // namespace pellora::platform
