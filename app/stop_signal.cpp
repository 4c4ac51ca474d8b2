#include "app/stop_signal.h"

#include <time.h>

#include <csignal>
#include <initializer_list>

namespace app {

namespace {

volatile std::sig_atomic_t stopSignal = 0;
volatile std::sig_atomic_t firstSignalSecond = 0;

long MonotonicSecond() {
  timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);  // safe inside a signal handler
  return static_cast<long>(now.tv_sec);
}

// The first signal asks the run to stop. One sent again within a second is the same request (a
// supervisor such as timeout(1) sends it to the process and to its group at once); a later one
// ends the program with the signal's own default action.
void OnStopSignal(int signal) {
  const long second = MonotonicSecond();
  if (stopSignal == 0) {
    stopSignal = signal;
    firstSignalSecond = static_cast<std::sig_atomic_t>(second);
    return;
  }
  if (second - firstSignalSecond <= 1) return;
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void InstallStopSignals() {
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

int StopSignal() { return stopSignal; }

const char* StopSignalName() {
  switch (stopSignal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    default:
      return "";
  }
}

}  // namespace app
