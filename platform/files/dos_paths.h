// DOS paths on a case-sensitive file system: "\" or "/" as separators, an
// optional drive letter, components matched without regard to case, and
// the wildcards * and ? of a file search.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// The native path of a DOS path: drive dropped, separators turned to "/",
// each existing component matched without regard to case (an exact match
// wins, then the first case variant in byte order); missing components are
// kept as written.
std::string ResolveDosPath(std::string_view dosPath);

// True when the names differ at most in the case of their ASCII letters, as
// ResolveDosPath matches components.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// The location of a failed file operation for the run-time report: the
// operation ("open of") and the file as the program named it, followed by
// the host path it resolved to in parentheses where that differs.
std::string FileLocation(std::string_view operation, std::string_view name, std::string_view nativePath);

// True when the last component of the path holds a wildcard, * or ?.
bool HasWildcard(std::string_view dosPath);

// Every ordinary (regular, not hidden) file that matches the name, whose
// last component may hold the wildcards * and ?, in the byte order of the
// names on the host: each as the directory part of `dosName` as written
// followed by the file's host name. A directory that matches is passed
// over. Never fails: a missing directory has no matches.
std::vector<std::string> MatchingFiles(std::string_view dosName);

// True when an ordinary file matches the name (MatchingFiles). Never fails.
bool FindFirstFile(std::string_view dosName);

// The toolkit's file-exists test: FindFirstFile of the name.
inline bool FileExists(std::string_view name) { return FindFirstFile(name); }

// The names in a native directory ("" for the current one), "." and ".."
// included, in byte order; none where it cannot be read.
std::vector<std::string> DirectoryNames(const std::string& directory);

// The directory that holds a native path: "." for a bare name, "/" for one
// at the root.
std::string ParentOf(const std::string& nativePath);

// True when the native path is a directory, or a link to one.
bool IsDirectory(const std::string& path);
