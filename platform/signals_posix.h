// The signals that end a program, handled alike with or without a
// terminal (POSIX implementation only).
#pragma once

// SIGHUP, SIGINT, SIGTERM, SIGQUIT and the crash signals end the program
// by the signal's own default action (exit status 128 + signal) once the
// unfinished files are removed and the terminal is given back. SIGPIPE and
// SIGXFSZ are ignored, so that a write to a closed pipe or past the file
// size limit fails and is reported. A signal that was ignored when the
// program started (nohup, background jobs) stays ignored.
void HandleTerminatingSignals();

// Handles the signal with `handler` (no SA_RESTART: a wait wakes up), unless
// it was ignored when the program started.
void CatchUnlessIgnored(int signalNumber, void (*handler)(int));
