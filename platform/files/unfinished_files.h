// The files made by this program and not finished yet (a staging file,
// WORK.DAT), noted so that a signal that ends the program can remove them.
#pragma once
#include <signal.h>

#include <string>

// The file is finished, or gone: no longer removed.
void ForgetUnfinished(const std::string& path);

// True when the file is noted as unfinished.
bool IsUnfinished(const std::string& path);

// Notes the file just made (`descriptor`, -1 when making it failed) as
// unfinished (once), or closes and removes it again when it cannot be
// noted; 0, or the error: errno when making it failed, else that of a path
// too long for any file (ENAMETOOLONG) or of no free slot (EMFILE).
int KeepNoted(int descriptor, const std::string& path);

// Holds every signal back for its life, so that no file is made without
// being noted as unfinished.
struct SignalsHeld {
  sigset_t previous;
  SignalsHeld();
  ~SignalsHeld();
};

// Removes every file made by this program and not finished yet, and
// nothing else. Async-signal-safe: for the handlers of the signals that end
// a program.
void RemoveUnfinishedFiles();

// The end of a terminating signal's handler: the unfinished files removed
// and the signal's default action made its own again, so that the program
// dies of it as the handler returns (the signal is blocked until then), or
// at once when it is not blocked.
void EndBySignal(int signalNumber);
