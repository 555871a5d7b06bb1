#pragma once
// One running program per settings store (and so per stored source list). The program is the one
// start that holds a lock in the user's runtime folder ($XDG_RUNTIME_DIR): it holds it for its
// life, or until it begins to quit. A later start, as a file manager's second "Open with" makes,
// hands its paths to that program through a local socket beside the lock and ends, once the
// program has said that it took them; however long the program takes to answer, the start waits
// for it (saying so on standard error) and never becomes a second program. A program listening
// on the socket is the program, whatever the lock says; only a start that finds none there and
// the lock free becomes the program. A program that begins to quit lets go of the lock and takes
// its socket's name away: the next start becomes the program. Every program holds a second lock,
// shared, until it has ended (its queued writes landed): a start that becomes the program while
// another holds it waits for those writes before it reads, however many programs started and
// ended in between. The program keeps its lock files and its socket in place for its whole life:
// their sticky bit keeps them from the runtime folder's cleanup, and what is removed all the same
// is put back. Without a private runtime folder every start runs on its own. The socket's name is
// taken over by the newest program; a program removes it only while it is still its own.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace pellora::platform {

enum class HandOverAnswer {
  taken,         // this start is to end, having changed nothing
  noProgram,     // no program lives: this start is the program
  quitting,      // programs that quit still write: this start is the program, and waits for their end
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
// it answers whether it took them. A connection that sends nothing for `idleTimeout` before its
// message is whole is closed, as is one whose message would pass the bound on the bytes held
// over all connections.
void listenForLaterStarts(std::function<bool(std::vector<std::string>)> received,
                          std::chrono::milliseconds idleTimeout = std::chrono::seconds(30));
// This program quits: it lets go of the lock and takes its socket's name away, so that the next
// start becomes the program.
void stopBeingTheProgram();
// Later starts find no program here any more (its event loop has ended); the socket's name is
// removed when it is still this program's own.
void stopListeningForLaterStarts();
// This program has ended, its writes landed: programs that wait for it go on.
void programHasEnded();

}  // namespace pellora::platform
