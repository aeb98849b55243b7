// The signals that end a program, handled alike with or without a
// terminal (POSIX implementation only). Nothing here knows the terminal:
// the terminal catches the same signals with a handler of its own that
// gives it back first and then ends as EndBySignal does.
#pragma once

// SIGHUP, SIGINT, SIGTERM, SIGQUIT and the crash signals end the program
// by the signal's own default action (exit status 128 + signal) once the
// unfinished files are removed. SIGPIPE and SIGXFSZ are ignored, so that a
// write to a closed pipe or past the file size limit fails and is
// reported. A signal that was ignored when the program started (nohup,
// background jobs) stays ignored.
void HandleTerminatingSignals();

// The signals that end the program, caught by `handler` from now on
// (those that stay ignored excepted); the handler ends with EndBySignal.
void CatchTerminatingSignals(void (*handler)(int));

// The end of a terminating signal's handler: the unfinished files removed
// and the signal's default action made its own again, so that the program
// dies of it as the handler returns (the signal is blocked until then).
void EndBySignal(int signalNumber);

// Handles the signal with `handler` (no SA_RESTART: a wait wakes up), unless
// it was ignored when the program started.
void CatchUnlessIgnored(int signalNumber, void (*handler)(int));
