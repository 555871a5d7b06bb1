#pragma once
// SIGTERM, SIGINT and SIGHUP (a kill, Ctrl+C in a terminal, the end of a login session) become the
// application's one quit request, made from the event loop, which no one attends: open alerts
// close and later ones are not shown (their text goes to the log), queued writes finish and the
// will-terminate callbacks run. A second such signal while that request waits runs the
// will-terminate callbacks (the sources are forgotten) and ends the process at once, as the
// signal would by default; so does a third, or any once the event loop has ended, without them.
namespace pellora::platform {

// On the running QCoreApplication; once.
void installTerminationSignals();
// The event loop has ended: from now on a signal ends the process at once.
void terminationSignalsEndAtOnce();

}  // namespace pellora::platform
