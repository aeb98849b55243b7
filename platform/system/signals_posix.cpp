/*
 * Routes the signals that end a program to one handler, which for HandleTerminatingSignals is
 * EndBySignal, and leaves those already ignored as they were.
 */
#include "platform/system/signals_posix.h"

#include <signal.h>

#include "platform/files/unfinished_files.h"
#include "platform/system/system.h"

void CatchUnlessIgnored(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  struct sigaction previous {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signalNumber, &action, &previous);
  // The same call that installs the handler reports the old action, so an ignored signal is put
  // back afterwards.
  if (previous.sa_handler == SIG_IGN) sigaction(signalNumber, &previous, nullptr);
}

void CatchTerminatingSignals(void (*handler)(int)) {
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE}) {
    CatchUnlessIgnored(signalNumber, handler);
  }
}

void HandleTerminatingSignals() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  CatchTerminatingSignals(EndBySignal);
}
