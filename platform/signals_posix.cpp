#include "platform/signals_posix.h"

#include <signal.h>

#include "platform/unfinished_files.h"
#include "platform/terminal_posix.h"

namespace {

// Removes what is unfinished, restores, then dies of the signal by its
// default action (the signal is blocked here, so it arrives as the handler
// returns).
void OnTerminatingSignal(int signalNumber) {
  RemoveUnfinishedFiles();
  RestoreTerminal();
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

}  // namespace

void CatchUnlessIgnored(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  struct sigaction previous {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signalNumber, &action, &previous);
  if (previous.sa_handler == SIG_IGN) sigaction(signalNumber, &previous, nullptr);
}

void HandleTerminatingSignals() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE}) {
    CatchUnlessIgnored(signalNumber, OnTerminatingSignal);
  }
}
