#pragma once
// Signals that end a run. SIGINT (Ctrl-C) and SIGTERM ask the run to end the way closing the
// window does: the main loop sees the request before its next frame and quits through the same
// path (OnApplicationQuit, the report, exit status 128 + the signal's number). A second one while
// the run is still ending kills it at once, for a run that no longer answers.
//
// SIGXFSZ is ignored, so that a file growing beyond a size limit fails its write (which the run
// reports) instead of killing the process.

namespace engine {

// Installs the handlers for this process. Call once, before the main loop.
void InstallRunSignalHandlers();

// The signal that asked the run to end, or 0.
int PendingQuitSignal();

}  // namespace engine
