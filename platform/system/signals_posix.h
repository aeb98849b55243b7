// The signals that end a program, handled alike with or without a
// terminal (POSIX implementation only; the programs handle them by
// HandleTerminatingSignals of system.h). Nothing here knows the terminal:
// the terminal catches the same signals with a handler of its own that
// gives it back first and then ends as EndBySignal does.
#pragma once
#include "platform/files/unfinished_files.h"  // EndBySignal

// The signals that end the program, caught by `handler` from now on
// (those that stay ignored excepted); the handler ends with EndBySignal.
void CatchTerminatingSignals(void (*handler)(int));

// Handles the signal with `handler` (no SA_RESTART: a wait wakes up), unless
// it was ignored when the program started.
void CatchUnlessIgnored(int signalNumber, void (*handler)(int));
