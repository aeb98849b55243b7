#include "platform/safe_replacement.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/dos_paths.h"
#include "platform/file_calls.h"
#include "platform/unfinished_files.h"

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

// The link rule of a sticky directory that others may write: there anybody
// may plant a link, so that only one of this user or of the directory's
// owner is followed.
bool MayFollowLink(const std::string& directory, const struct stat& link) {
  struct stat info;
  if (stat(directory.empty() ? "/" : directory.c_str(), &info) != 0) return false;
  bool shared = (info.st_mode & S_ISVTX) != 0 && (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  return !shared || link.st_uid == geteuid() || link.st_uid == info.st_uid;
}

// The host's current directory, without links; empty when it cannot be had.
std::string CurrentDirectory() {
  char path[PATH_MAX];
  return getcwd(path, sizeof path) != nullptr ? std::string(path) : std::string();
}

// The staging file being made: the writer's fields, by reference.
struct Staging {
  const std::string& nativePath;
  const std::string& name;
  std::string& path;
  int& descriptor;
};

// The path of the staging files of `nativePath` but for the six characters
// of mkstemp: ".NAME.new-" beside it.
std::string StagingPrefix(const std::string& nativePath) {
  std::size_t begin = nativePath.rfind('/') + 1;  // 0 without a slash
  return nativePath.substr(0, begin) + "." + nativePath.substr(begin) + ".new-";
}

// Makes a new staging file from its pattern and opens it, noted as
// unfinished.
void MakeStagingFile(Staging& staging) {
  SignalsHeld held;
  int descriptor = FaultableMkstemp(staging.path.data());
  int error = KeepNoted(descriptor, staging.path);
  if (error != 0) {
    staging.path.clear();
    StopOnOpen(error, staging.nativePath, "create", staging.name);
  }
  staging.descriptor = descriptor;
}

// Locks the new staging file; false, with it given up, when another run's
// clean-up took it for a dead run's and removed it in the moment between
// its making and the lock.
bool LockStagingFile(Staging& staging) {
  while (FaultableFlock(staging.descriptor, LOCK_EX) != 0) {
    if (errno != EINTR) StopAtCreate(staging.nativePath, staging.name);
  }
  struct stat info;
  if (fstat(staging.descriptor, &info) != 0) StopAtCreate(staging.nativePath, staging.name);
  if (info.st_nlink > 0) return true;
  close(staging.descriptor);
  staging.descriptor = -1;
  ForgetUnfinished(staging.path);
  return false;
}

bool MemberOfGroup(gid_t group) {
  if (group == getegid()) return true;
  int count = getgroups(0, nullptr);
  std::vector<gid_t> groups(static_cast<std::size_t>(std::max(count, 0)));
  count = getgroups(static_cast<int>(groups.size()), groups.data());
  return count > 0 && std::find(groups.begin(), groups.begin() + count, group) != groups.begin() + count;
}

mode_t CurrentUmask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// The owner, group and mode of the staging file, as CreateStagingFile says.
void GiveOwnerAndMode(Staging& staging, const struct stat* old) {
  if (old == nullptr) {
    if (FaultableChmod(staging.descriptor, 0666 & ~CurrentUmask()) != 0) StopAtCreate(staging.nativePath, staging.name);
    return;
  }
  struct stat directory;
  struct stat own;
  if (stat(ParentOf(staging.nativePath).c_str(), &directory) != 0 || fstat(staging.descriptor, &own) != 0) {
    StopAtCreate(staging.nativePath, staging.name);
  }
  // Those who could have the page anyway.
  bool ownerTrusted = old->st_uid == own.st_uid || old->st_uid == directory.st_uid;
  bool groupTrusted = old->st_gid == own.st_gid || MemberOfGroup(old->st_gid) || old->st_gid == directory.st_gid;
  bool ownerKept = ownerTrusted;
  bool groupKept = groupTrusted;
  uid_t owner = ownerKept && old->st_uid != own.st_uid ? old->st_uid : static_cast<uid_t>(-1);
  gid_t group = groupKept && old->st_gid != own.st_gid ? old->st_gid : static_cast<gid_t>(-1);
  if ((owner != static_cast<uid_t>(-1) || group != static_cast<gid_t>(-1)) &&
      FaultableChown(staging.descriptor, owner, group) != 0) {
    if (errno != EPERM) StopAtCreate(staging.nativePath, staging.name);
    // This user may not give the file away: it stays ours, with the old
    // group where we belong to it.
    ownerKept = old->st_uid == own.st_uid;
    groupKept = old->st_gid == own.st_gid || MemberOfGroup(old->st_gid);
    if (groupKept && group != static_cast<gid_t>(-1) &&
        FaultableChown(staging.descriptor, static_cast<uid_t>(-1), group) != 0) {
      StopAtCreate(staging.nativePath, staging.name);
    }
  }
  mode_t mode = old->st_mode & 07777;
  // A right to write that an untrusted owner or group gave is not passed on
  // to a page that is no longer theirs.
  if (!ownerTrusted) mode &= ~static_cast<mode_t>(S_IWGRP | S_IWOTH);
  if (!groupTrusted) mode &= ~static_cast<mode_t>(S_IWGRP);
  if (!ownerKept) mode &= ~static_cast<mode_t>(S_ISUID);
  if (!groupKept) mode &= ~static_cast<mode_t>(S_ISGID);
  if (FaultableChmod(staging.descriptor, mode) != 0) StopAtCreate(staging.nativePath, staging.name);
}

}  // namespace

int FollowLinks(const std::string& nativePath, std::string& followed) {
  std::vector<std::string> pending;
  PushComponents(pending, nativePath);
  // The part walked, from the root, with no link on it ("" is the root).
  std::string walked = nativePath.starts_with('/') ? std::string() : CurrentDirectory();
  if (!nativePath.starts_with('/') && walked.empty()) return errno;
  int links = 0;
  while (!pending.empty()) {
    std::string component = std::move(pending.back());
    pending.pop_back();
    if (component == ".") continue;
    if (component == "..") {
      walked.erase(std::min(walked.rfind('/'), walked.size()));
      continue;
    }
    std::string next = walked + "/" + component;
    struct stat info;
    if (lstat(next.c_str(), &info) != 0) {
      if (errno != ENOENT || !pending.empty()) return errno;
      walked = next;  // a new file
      break;
    }
    if (!S_ISLNK(info.st_mode)) {
      walked = next;
      continue;
    }
    if (++links > maxLinksFollowed) return ELOOP;
    if (!MayFollowLink(walked, info)) return EACCES;
    char target[PATH_MAX];
    ssize_t length = readlink(next.c_str(), target, sizeof target);
    if (length < 0) return errno;
    if (static_cast<std::size_t>(length) == sizeof target) return ENAMETOOLONG;
    std::string targetPath(target, static_cast<std::size_t>(length));
    if (targetPath.starts_with('/')) walked.clear();
    PushComponents(pending, targetPath);
  }
  followed = links == 0 ? nativePath : walked.empty() ? "/" : walked;
  return 0;
}

void RemoveDeadStagingFiles(const std::string& nativePath) {
  std::string prefix = StagingPrefix(nativePath);
  std::size_t stemBegin = prefix.rfind('/') + 1;  // 0 without a slash
  std::string_view stem = std::string_view(prefix).substr(stemBegin);
  for (const std::string& name : DirectoryNames(ParentOf(nativePath))) {
    if (name.size() != stem.size() + 6 || !name.starts_with(stem)) continue;
    std::string path = prefix.substr(0, stemBegin) + name;
    struct stat named;
    if (lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) continue;  // no device is opened
    int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) continue;
    struct stat opened;
    if (fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_nlink == 1 &&
        opened.st_dev == named.st_dev && opened.st_ino == named.st_ino && flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
        lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
      unlink(path.c_str());
    }
    close(descriptor);
  }
}

void CreateStagingFile(const std::string& nativePath, const std::string& name, const struct stat* replaced,
                       std::string& stagingPath, int& descriptor) {
  Staging staging{nativePath, name, stagingPath, descriptor};
  RemoveDeadStagingFiles(nativePath);
  do {
    staging.path = StagingPrefix(nativePath) + "XXXXXX";
    MakeStagingFile(staging);
  } while (!LockStagingFile(staging));
  GiveOwnerAndMode(staging, replaced);
}
