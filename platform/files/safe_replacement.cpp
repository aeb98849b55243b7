#include "platform/files/safe_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string_view>
#include <vector>

#include "platform/files/directory_walk.h"
#include "platform/files/dos_paths.h"
#include "platform/files/file_calls.h"
#include "platform/files/unfinished_files.h"

namespace {

// The staging file being made: the writer's fields, by reference.
struct Staging {
  const WalkedPath& place;
  const std::string& nativePath;
  const std::string& name;
  std::string& stagingName;
  std::string& path;
  int& descriptor;
};

// The name of the staging files of the file `last` but for their six
// characters of their own: ".NAME.new-".
std::string StagingPrefix(const std::string& last) { return "." + last + ".new-"; }

// Six letters or digits that no other run is likely to pick.
std::string UniqueSuffix() {
  static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::random_device source;
  std::string suffix;
  for (int i = 0; i < 6; ++i) suffix += letters[source() % (sizeof letters - 1)];
  return suffix;
}

// Makes a new staging file, exclusive, in the walked directory, and opens
// it, noted as unfinished.
void MakeStagingFile(Staging& staging) {
  SignalsHeld held;
  int descriptor = -1;
  for (int tries = 0; descriptor < 0 && tries < 100; ++tries) {
    staging.stagingName = StagingPrefix(staging.place.last) + UniqueSuffix();
    descriptor = FaultableOpen(FileOperation::create, staging.place.directory, staging.stagingName.c_str(),
                               O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0 && errno != EEXIST) break;
  }
  int error = descriptor < 0 ? errno : 0;
  std::string directory = ParentOf(staging.place.path);
  staging.path = (directory == "." ? "" : directory == "/" ? "/" : directory + "/") + staging.stagingName;
  if (error == 0) error = KeepNoted(descriptor, staging.path);
  if (error != 0) {
    if (descriptor >= 0) unlinkat(staging.place.directory, staging.stagingName.c_str(), 0);
    staging.path.clear();
    staging.stagingName.clear();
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
  if (fstat(staging.place.directory, &directory) != 0 || fstat(staging.descriptor, &own) != 0) {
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
    groupKept = old->st_gid == own.st_gid || MemberOfGroup(old->st_gid);
    if (groupKept && group != static_cast<gid_t>(-1) &&
        FaultableChown(staging.descriptor, static_cast<uid_t>(-1), group) != 0) {
      StopAtCreate(staging.nativePath, staging.name);
    }
  }
  mode_t mode = old->st_mode & 07777;
  // A right to write that an untrusted owner gave is not passed on to a
  // page that is no longer theirs, nor the group's to a group that the
  // page does not keep: the rights are judged by the owner and group the
  // new file gets. A set-id bit is kept only on this user's own file.
  if (!ownerTrusted) mode &= ~static_cast<mode_t>(S_IWGRP | S_IWOTH);
  if (!groupKept) mode &= ~static_cast<mode_t>(S_IWGRP);
  if (old->st_uid != own.st_uid) mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
  if (FaultableChmod(staging.descriptor, mode) != 0) StopAtCreate(staging.nativePath, staging.name);
}

}  // namespace

void RemoveDeadStagingFiles(const WalkedPath& place) {
  std::string stem = StagingPrefix(place.last);
  int listed = openat(place.directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* listing = listed < 0 ? nullptr : fdopendir(listed);
  if (listing == nullptr) {
    if (listed >= 0) close(listed);
    return;
  }
  rewinddir(listing);
  std::vector<std::string> names;
  while (dirent* entry = readdir(listing)) {
    std::string_view name(entry->d_name);
    if (name.size() == stem.size() + 6 && name.starts_with(stem)) names.emplace_back(name);
  }
  closedir(listing);
  for (const std::string& name : names) {
    struct stat named;
    if (fstatat(place.directory, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)) {
      continue;  // no device is opened
    }
    int descriptor = openat(place.directory, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) continue;
    // Once locked, the file is still at its name when it still has its one
    // link: another clean-up that removed it first leaves it with none.
    struct stat opened;
    if (fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_nlink == 1 &&
        FaultableFlock(descriptor, LOCK_EX | LOCK_NB) == 0 && fstat(descriptor, &opened) == 0 && opened.st_nlink == 1) {
      unlinkat(place.directory, name.c_str(), 0);
    }
    close(descriptor);
  }
}

void CreateStagingFile(const WalkedPath& place, const std::string& nativePath, const std::string& name,
                       const struct stat* replaced, std::string& stagingName, std::string& stagingPath,
                       int& descriptor) {
  Staging staging{place, nativePath, name, stagingName, stagingPath, descriptor};
  RemoveDeadStagingFiles(place);
  do {
    MakeStagingFile(staging);
  } while (!LockStagingFile(staging));
  GiveOwnerAndMode(staging, replaced);
}
