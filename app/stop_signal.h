#pragma once

// Ending a run from outside: SIGINT (Ctrl-C) and SIGTERM ask the run to stop, and it ends as after
// its last frame (stored settings committed, the state dump and the screenshot written). The same
// signal sent again within a second is the same request; one sent later ends the program at once,
// for a run that no longer answers.

namespace app {

void InstallStopSignals();

// The signal that asked the run to stop, or 0.
int StopSignal();
// Its name as a shell shows it ("SIGINT"), or "" when none came.
const char* StopSignalName();

}  // namespace app
