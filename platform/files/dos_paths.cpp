/*
 * Turns DOS names into host paths and finds files by name or wildcard, reading the file system
 * anew on each call and keeping nothing between calls. ResolveDosPath settles one component at a
 * time, asking MatchComponent for the spelling on disk. MatchingFiles resolves just the directory
 * part that way and tests the listed names against the pattern itself. Both rely on the sorted
 * list of DirectoryNames, so the order readdir gives does not decide which case variant wins.
 */
#include "platform/files/dos_paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

namespace {

// lstat does not follow a link, so a link whose target is gone still counts as existing and keeps
// its exact name.
bool PathExists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The name of `component` as it stands in `directory`: exact, else the
// first case variant in byte order, else as written.
std::string MatchComponent(const std::string& directory, const std::string& component) {
  // The two strings are simply joined, so `directory` must be empty or end in "/".
  if (component == "." || component == ".." || PathExists(directory + component)) return component;
  for (const std::string& name : DirectoryNames(directory)) {
    if (SameNameIgnoringCase(name, component)) return name;
  }
  return component;
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    // The star tries each tail of the name, the empty one too: "*.DAT" on "a.dat" fails at skip 0
    // and matches at skip 1. A dot is an ordinary character, so "*.*" needs a name that holds one.
    for (std::size_t skip = 0; skip <= name.size(); ++skip) {
      if (WildcardMatch(pattern.substr(1), name.substr(skip))) return true;
    }
    return false;
  }
  if (name.empty()) return false;
  if (pattern[0] != '?' && LowerAscii(pattern[0]) != LowerAscii(name[0])) return false;
  return WildcardMatch(pattern.substr(1), name.substr(1));
}

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::string FileLocation(std::string_view operation, std::string_view name, std::string_view nativePath) {
  std::string location = std::string(operation) + " " + std::string(name);
  if (nativePath != name) location += " (" + std::string(nativePath) + ")";
  return location;
}

std::string ResolveDosPath(std::string_view dosPath) {
  if (dosPath.size() >= 2 && dosPath[1] == ':' &&
      ((dosPath[0] >= 'A' && dosPath[0] <= 'Z') || (dosPath[0] >= 'a' && dosPath[0] <= 'z'))) {
    dosPath.remove_prefix(2);
  }
  bool fromRoot = !dosPath.empty() && (dosPath[0] == '\\' || dosPath[0] == '/');
  std::string resolved(fromRoot ? "/" : "");
  std::string directory(resolved);  // prefix for looking up the next component
  std::string component;
  bool searching = true;
  // The loop runs one step past the end, so that the last component is completed by the same code
  // as those before a separator.
  for (std::size_t i = 0; i <= dosPath.size(); ++i) {
    bool separator = i == dosPath.size() || dosPath[i] == '\\' || dosPath[i] == '/';
    if (!separator) {
      component += dosPath[i];
      continue;
    }
    if (component.empty()) continue;
    std::string name = searching ? MatchComponent(directory, component) : component;
    // Below a missing component nothing can be found, so the rest is kept as written without
    // further lookups.
    searching = searching && PathExists(directory + name);
    if (!resolved.empty() && resolved.back() != '/') resolved += '/';
    resolved += name;
    directory = resolved + "/";
    component.clear();
  }
  // `resolved` is not empty here: a path that ends in a separator either begins with one or has a
  // component before it.
  if (!dosPath.empty() && (dosPath.back() == '\\' || dosPath.back() == '/') && resolved.back() != '/') {
    resolved += '/';
  }
  return resolved;
}

bool HasWildcard(std::string_view dosPath) {
  std::size_t split = dosPath.find_last_of("\\/");
  std::string_view last = split == std::string_view::npos ? dosPath : dosPath.substr(split + 1);
  return last.find_first_of("*?") != std::string_view::npos;
}

std::vector<std::string> MatchingFiles(std::string_view dosName) {
  std::size_t split = dosName.find_last_of("\\/");
  std::string_view pattern = split == std::string_view::npos ? dosName : dosName.substr(split + 1);
  std::string_view written = dosName.substr(0, dosName.size() - pattern.size());  // directory as written
  std::string directory;
  if (split != std::string_view::npos) {
    directory = ResolveDosPath(written);
    if (directory.empty() || directory.back() != '/') directory += '/';
  } else if (dosName.size() >= 2 && dosName[1] == ':') {
    // For "C:*.DAT" the search pattern is "*.DAT" in the current directory, while `written` keeps
    // "C:" to put before each match.
    pattern.remove_prefix(2);
    written = dosName.substr(0, 2);
  }
  std::vector<std::string> matches;
  if (pattern.empty()) return matches;
  for (const std::string& name : DirectoryNames(directory)) {
    // The file type is looked up last, as it costs a system call for each name.
    if (name[0] != '.' && WildcardMatch(pattern, name) && IsRegularFile(directory + name)) {
      matches.push_back(std::string(written) + name);
    }
  }
  return matches;
}

bool FindFirstFile(std::string_view dosName) { return !MatchingFiles(dosName).empty(); }

std::vector<std::string> DirectoryNames(const std::string& directory) {
  std::vector<std::string> names;
  DIR* listing = opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) return names;
  while (dirent* entry = readdir(listing)) names.emplace_back(entry->d_name);
  closedir(listing);
  std::sort(names.begin(), names.end());
  return names;
}

std::string ParentOf(const std::string& nativePath) {
  std::size_t slash = nativePath.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : nativePath.substr(0, slash);
}

bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
