/*
 * Gives the fuzz targets a directory of their own, a check that aborts the process, and tests of
 * line ends and the DOS end mark.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

void EnterScratchDirectory() {
  static bool entered = false;
  if (entered) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-fuzz-XXXXXX").string();
  // mkdtemp writes the name it made into `pattern`, which is entered next.
  Require(mkdtemp(pattern.data()) != nullptr, "a scratch directory can be made");
  std::filesystem::current_path(pattern);
  entered = true;
}

void ClearScratchDirectory() {
  for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
}

std::set<std::string> ScratchNames() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.insert(entry.path().filename());
  return names;
}

void Require(bool holds, std::string_view invariant) {
  if (holds) return;
  std::fprintf(stderr, "Invariant broken: %.*s\n", static_cast<int>(invariant.size()), invariant.data());
  std::abort();
}

bool LinesEndInCrLf(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) return false;
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
  }
  // Refuses a last line without an end, such as "AB", which the loop lets pass.
  return bytes.empty() || bytes.ends_with("\r\n");
}

std::string_view BeforeEndMark(std::string_view bytes) {
  // The length is given because the set itself holds a NUL.
  std::size_t padding = bytes.find_last_not_of(std::string_view("\x1A\r\n\0", 4));
  // For AB, Ctrl-Z, CR, LF the search starts at 2 and leaves AB.
  std::size_t mark = bytes.find('\x1A', padding == std::string_view::npos ? 0 : padding + 1);
  return bytes.substr(0, mark);
}
