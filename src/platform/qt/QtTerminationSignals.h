#pragma once
// SIGTERM, SIGINT and SIGHUP (a kill, Ctrl+C in a terminal, the end of a login session) become the
// application's one quit request, made from the event loop: queued writes finish and the
// will-terminate callbacks run. A second such signal while that request waits ends the process at
// once, as the signal would by default.
namespace pellora::platform {

// On the running QCoreApplication; once.
void installTerminationSignals();

}  // namespace pellora::platform
