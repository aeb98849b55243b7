#include "platform/files/file_identity.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/files/dos_paths.h"
#include "platform/files/file_calls.h"

namespace {

// What makes a path one file: a regular file's device and inode, or, for a
// name not there yet, its directory's and the name (in any case). Unknown
// for a device or a missing directory, which are the same as nothing.
struct FileIdentity {
  bool known = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string newName;
};

FileIdentity IdentityOf(std::string_view dosPath) {
  std::string nativePath = ResolveDosPath(dosPath);
  struct stat info;
  if (stat(nativePath.c_str(), &info) == 0) return {S_ISREG(info.st_mode), info.st_dev, info.st_ino, ""};
  if (errno != ENOENT || stat(ParentOf(nativePath).c_str(), &info) != 0) return {};
  return {true, info.st_dev, info.st_ino, nativePath.substr(nativePath.rfind('/') + 1)};
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  // Names not there yet that differ only in case come to be one file once
  // either is made, since a DOS path finds a file without regard to case.
  return a.known && b.known && a.device == b.device && a.inode == b.inode && SameNameIgnoringCase(a.newName, b.newName);
}

}  // namespace

bool NameSameFile(std::string_view dosPath, std::string_view otherPath) {
  return SameFile(IdentityOf(dosPath), IdentityOf(otherPath));
}

void RefuseCreateOverFiles(std::string_view dosPath, std::initializer_list<std::string_view> others) {
  FileIdentity output = IdentityOf(dosPath);
  for (std::string_view other : others) {
    if (!other.empty() && SameFile(output, IdentityOf(other))) {
      StopAtCreate(ResolveDosPath(dosPath), std::string(dosPath));
    }
  }
}
