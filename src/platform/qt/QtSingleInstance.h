#pragma once
// One running program per settings store (and so per stored source list). The program is the one
// start that holds a lock in the user's runtime folder ($XDG_RUNTIME_DIR): it holds it for its
// life, or until it begins to quit. A later start, as a file manager's second "Open with" makes,
// hands its paths to that program through a local socket beside the lock and ends, once the
// program has said that it took them; however long the program takes to answer, the start waits
// for it (saying so on standard error) and never becomes a second program. Only a start that finds
// the lock free becomes the program. A program that is quitting has let go of the lock: the next
// start becomes the program, and learns when the quitting one has ended (its queued writes landed),
// as it keeps a connection to it open until then. Without a private runtime folder every start
// runs on its own. The socket's name is taken over by the newest program; a program removes it at
// its end only while it is still its own.
#include <functional>
#include <string>
#include <vector>

namespace pellora::platform {

enum class HandOverAnswer {
  taken,         // this start is to end, having changed nothing
  noProgram,     // no program lives: this start is the program
  quitting,      // the program lives but quits: this start is the program, and waits for its end
  tooManyPaths,  // more than a program takes in one message: this start is to end
};

// Paths travel as their bytes (names need not be UTF-8). Returns once the running program has
// taken the paths or this start has become the program, however long that takes.
HandOverAnswer handOverToRunningProgram(const std::vector<std::string>& paths);
// After a `quitting` answer: `ended` runs on the main queue once that program has ended; after
// any other answer it runs at once. The wait blocks a thread of its own, never the event loop.
void whenQuittingProgramHasEnded(std::function<void()> ended);
// Stops that wait (this program is ending first); `ended` is not called any more.
void stopWaitingForQuittingProgram();

// From now on the paths of later starts go to `received`, on the main thread, one call a start;
// it answers whether it took them. A start refused stays connected until this program ends.
void listenForLaterStarts(std::function<bool(std::vector<std::string>)> received);
// This program quits: it lets go of the lock, so that the next start becomes the program.
void stopBeingTheProgram();
// Later starts find no program here any more (its event loop has ended); the socket's name is
// removed when it is still this program's own.
void stopListeningForLaterStarts();

}  // namespace pellora::platform
