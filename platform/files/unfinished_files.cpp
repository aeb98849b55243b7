/*
 * Keeps a fixed table of paths that a signal handler can walk without allocating. A path enters
 * through KeepNoted once its file is made and leaves through ForgetUnfinished; EndBySignal unlinks
 * those still noted. A SignalsHeld alive across making and noting keeps handlers from running
 * between the two.
 */
#include "platform/files/unfinished_files.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Fixed slots of plain bytes, which a signal handler may read.
struct UnfinishedFile {
  volatile sig_atomic_t used;
  char path[PATH_MAX];
};
UnfinishedFile unfinishedFiles[8];

// Notes the file as unfinished (once); 0 or the error.
int NoteUnfinished(const std::string& path) {
  if (path.size() >= PATH_MAX) return ENAMETOOLONG;
  UnfinishedFile* empty = nullptr;
  for (UnfinishedFile& file : unfinishedFiles) {
    if (file.used && path == file.path) return 0;
    // The search goes on past a free slot, as the path may be noted in a later one.
    if (!file.used && empty == nullptr) empty = &file;
  }
  if (empty == nullptr) return EMFILE;
  std::memcpy(empty->path, path.c_str(), path.size() + 1);
  // Set last: a used slot's path gets unlinked, so it must be complete first.
  empty->used = 1;
  return 0;
}

}  // namespace

void ForgetUnfinished(const std::string& path) {
  for (UnfinishedFile& file : unfinishedFiles) {
    if (file.used && path == file.path) file.used = 0;
  }
}

bool IsUnfinished(const std::string& path) {
  for (const UnfinishedFile& file : unfinishedFiles) {
    if (file.used && path == file.path) return true;
  }
  return false;
}

int KeepNoted(int descriptor, const std::string& path) {
  if (descriptor < 0) return errno;
  int error = NoteUnfinished(path);
  if (error != 0) {
    close(descriptor);
    unlink(path.c_str());
  }
  return error;
}

SignalsHeld::SignalsHeld() {
  sigset_t all;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &previous);
}

// Restores the earlier mask instead of unblocking everything, so an inner hold leaves an outer one
// in force.
SignalsHeld::~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous, nullptr); }

void RemoveUnfinishedFiles() {
  for (UnfinishedFile& file : unfinishedFiles) {
    if (file.used) unlink(file.path);
  }
}

void EndBySignal(int signalNumber) {
  RemoveUnfinishedFiles();
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}
