#include "platform/files/directory_walk.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "platform/files/dos_paths.h"
#include "platform/files/file_calls.h"
#include "platform/system/runtime_error.h"

namespace {

// As many links as the kernel follows on one path before it gives ELOOP.
constexpr int maxLinksFollowed = 40;

// The components of `path` put on the stack of those still to walk, the
// first on top.
void PushComponents(std::vector<std::string>& pending, const std::string& path) {
  std::size_t end = path.size();
  while (end > 0) {
    std::size_t slash = path.rfind('/', end - 1);
    std::size_t begin = slash == std::string::npos ? 0 : slash + 1;
    if (begin < end) pending.push_back(path.substr(begin, end - begin));
    if (slash == std::string::npos) break;
    end = slash;
  }
}

// A directory of the walk, opened only to be walked through (O_PATH, a
// Linux flag): a directory that may be searched but not read is walked
// through as the kernel's own lookup does.
int OpenDirectoryAt(int at, const char* name) {
  return openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Makes `opened` the walk's directory, the one before it closed; false
// with errno set when it could not be opened.
bool MoveTo(WalkedPath& walked, int opened) {
  if (opened < 0) return false;
  if (walked.directory >= 0) close(walked.directory);
  walked.directory = opened;
  return true;
}

}  // namespace

WalkedPath::~WalkedPath() {
  if (directory >= 0) close(directory);
}

bool MayFollowLink(const struct stat& directory, const struct stat& link) {
  if (link.st_uid == geteuid() || link.st_uid == 0) return true;
  return link.st_uid == directory.st_uid && (directory.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

int WalkPath(const std::string& nativePath, bool followLast, WalkedPath& walked) {
  std::vector<std::string> pending;
  PushComponents(pending, nativePath);
  bool fromRoot = nativePath.starts_with('/');
  if (!MoveTo(walked, OpenDirectoryAt(AT_FDCWD, fromRoot ? "/" : "."))) return errno;
  walked.path = fromRoot ? "/" : "";
  walked.last = ".";
  walked.refusedLink.clear();
  int links = 0;
  while (!pending.empty()) {
    std::string component = std::move(pending.back());
    pending.pop_back();
    bool isLast = pending.empty();
    std::string shown =
        walked.path.empty() || walked.path.ends_with('/') ? walked.path + component : walked.path + "/" + component;
    struct stat info;
    if (fstatat(walked.directory, component.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT && !isLast) return ENOTDIR;  // a directory on the way is missing: path not found
      if (errno != ENOENT) return errno;
      walked.last = std::move(component);  // a new file
      walked.path = std::move(shown);
      return 0;
    }
    if (S_ISLNK(info.st_mode) && (followLast || !isLast)) {
      struct stat directory;
      if (++links > maxLinksFollowed) return ELOOP;
      if (fstat(walked.directory, &directory) != 0) return errno;
      if (!MayFollowLink(directory, info)) {
        walked.refusedLink = std::move(shown);
        return EACCES;
      }
      char target[PATH_MAX];
      ssize_t length = readlinkat(walked.directory, component.c_str(), target, sizeof target);
      if (length < 0) return errno;
      if (static_cast<std::size_t>(length) == sizeof target) return ENAMETOOLONG;
      std::string targetPath(target, static_cast<std::size_t>(length));
      if (targetPath.starts_with('/')) {
        if (!MoveTo(walked, OpenDirectoryAt(AT_FDCWD, "/"))) return errno;
        walked.path = "/";
      }
      PushComponents(pending, targetPath);
      if (pending.empty()) pending.push_back(".");  // a link to "/"
      continue;
    }
    if (isLast) {
      walked.last = std::move(component);
      walked.path = std::move(shown);
      return 0;
    }
    if (!MoveTo(walked, OpenDirectoryAt(walked.directory, component.c_str()))) {
      // A link put in its place since its look: taken again from that look.
      if (errno != ELOOP || ++links > maxLinksFollowed) return errno;
      pending.push_back(std::move(component));
      continue;
    }
    walked.path = std::move(shown);
  }
  return 0;
}

int OpenWalked(FileOperation operation, const WalkedPath& walked, int flags, mode_t mode) {
  return FaultableOpen(operation, walked.directory, walked.last.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

void StopOnWalk(int error, const WalkedPath& walked, const std::string& nativePath, const char* operation,
                const std::string& name) {
  if (walked.refusedLink.empty()) StopOnOpen(error, nativePath, operation, name);
  RuntimeError(accessDenied, FileLocation(std::string(operation) + " of", name, nativePath) + ": the link " +
                                 walked.refusedLink + " is another user's and is not followed");
}
