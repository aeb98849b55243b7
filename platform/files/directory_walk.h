// A path reached one directory at a time through descriptors, so that a
// name checked is never used as a name afterwards: each directory opened
// relative to the one before it and never through a link, each link read
// where it stands and followed only where its owner may be trusted. The
// file itself is then opened, created, renamed or removed relative to the
// last directory's descriptor, and judged by what was opened.
#pragma once
#include <sys/stat.h>

#include <string>

#include "platform/files/file_faults.h"

// The last directory of a walked path, open, and the file's name in it.
struct WalkedPath {
  int directory = -1;
  std::string last;         // the file's name in the directory
  std::string path;         // the path as walked, links followed: for reports
  std::string refusedLink;  // the link that stopped the walk, when one did
  WalkedPath() = default;
  WalkedPath(const WalkedPath&) = delete;
  WalkedPath& operator=(const WalkedPath&) = delete;
  ~WalkedPath();
};

// True when a link in the directory `directory` (as fstat gives it) that
// `link` describes may be followed: one of this user or of root, or one of
// the directory's owner where nobody else (neither its group nor others)
// may write the directory. Anybody else's may have been planted there.
bool MayFollowLink(const struct stat& directory, const struct stat& link);

// Walks `nativePath` to its last directory, each link on the way followed
// where MayFollowLink allows, and the link in the last place too when
// `followLast`. 0, or the error that stops the walk: EACCES for a link that
// may not be followed (named in `refusedLink`), ELOOP past 40 links. A last
// component that is not there is a new file.
int WalkPath(const std::string& nativePath, bool followLast, WalkedPath& walked);

// openat(2) of the walked file as an open or a create, never through a
// link (a link put in its place since the walk fails it with ELOOP),
// close-on-exec.
int OpenWalked(FileOperation operation, const WalkedPath& walked, int flags, mode_t mode = 0);

// Stops with the walk's error at "`operation` of" the file; a link that may
// not be followed is named.
[[noreturn]] void StopOnWalk(int error, const WalkedPath& walked, const std::string& nativePath, const char* operation,
                             const std::string& name);
