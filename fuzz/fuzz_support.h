// Helpers shared by the fuzz targets: a scratch directory, the checks of
// their invariants, and what the target bytes are cut into.
#pragma once
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

// Makes a fresh directory under the temporary directory the current one, on
// the first call only (TMPDIR on a memory file system keeps syncs cheap).
void EnterScratchDirectory();

// Removes everything in the current directory.
void ClearScratchDirectory();

// The names in the current directory.
std::set<std::string> ScratchNames();

// Stops the fuzzer with the message when the invariant does not hold.
void Require(bool holds, std::string_view invariant);

// True when every line of the bytes ends in CR LF: each CR is followed by an
// LF, each LF follows a CR, and the last bytes are CR LF (or there are none).
bool LinesEndInCrLf(std::string_view bytes);

// The bytes of a text file up to its DOS end mark: the first Ctrl-Z that
// nothing but Ctrl-Z, CR, LF or NUL bytes follow; all of them without one.
std::string_view BeforeEndMark(std::string_view bytes);

// The fuzzer's bytes as text.
inline std::string_view BytesAsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}
