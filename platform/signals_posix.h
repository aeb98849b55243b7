// The signals that end a program, handled alike with or without a
// terminal (POSIX implementation only). Nothing here knows the terminal:
// the terminal catches the same signals with a handler of its own that
// gives it back first and then ends as EndBySignal does.
#pragma once
#include "platform/unfinished_files.h"  // EndBySignal

// SIGHUP, SIGINT, SIGTERM, SIGQUIT and the crash signals end the program
// by the signal's own default action (exit status 128 + signal) once the
// unfinished files are removed. SIGPIPE and SIGXFSZ are ignored, so that a
// write to a closed pipe or past the file size limit fails: the one past
// the limit is reported, one to a standard output whose reader has gone
// ends the program as SIGPIPE would (standard_output.h). A signal that was
// ignored when the program started (nohup, background jobs) stays ignored.
void HandleTerminatingSignals();

// The signals that end the program, caught by `handler` from now on
// (those that stay ignored excepted); the handler ends with EndBySignal.
void CatchTerminatingSignals(void (*handler)(int));

// Handles the signal with `handler` (no SA_RESTART: a wait wakes up), unless
// it was ignored when the program started.
void CatchUnlessIgnored(int signalNumber, void (*handler)(int));
