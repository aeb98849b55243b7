// The line reader over a file of the fuzzed bytes (the first byte is the
// line's capacity), against a plain model of the DOS rules; then the lines
// written over an old file: it stays the old one until the new one is
// closed, and every line of the new one ends in CR LF.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/files/text_reader.h"
#include "platform/files/text_writer.h"
#include "tests/test_support.h"

namespace {

// The DOS rules, byte by byte: the file ends at its end mark; a line at
// CR LF, CR or LF; a line keeps its first `capacity` characters.
std::vector<std::string> ModelLines(std::string_view bytes, std::size_t capacity) {
  bytes = BeforeEndMark(bytes);
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') {
      if (line.size() < capacity) line += bytes[i];
      continue;
    }
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    lines.push_back(line);
    line.clear();
  }
  if (!bytes.empty() && bytes.back() != '\r' && bytes.back() != '\n') lines.push_back(line);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  EnterScratchDirectory();
  std::size_t capacity = data[0];
  std::string_view bytes = BytesAsText(data + 1, size - 1);
  WriteWholeFile("IN.TXT", std::string(bytes));
  std::vector<std::string> lines = ReadTextLines("IN.TXT", capacity);
  Require(lines == ModelLines(bytes, capacity), "the lines read are those of the DOS rules");

  const std::string old = "OLD\r\n";
  WriteWholeFile("OUT.TXT", old);
  TextWriter writer;
  CreateTextWriter(writer, "OUT.TXT", /*safeReplace*/ true);
  std::string expected;
  for (const std::string& text : lines) {
    WriteTextLine(writer, text);
    expected += text + "\r\n";
  }
  Require(ReadWholeFile("OUT.TXT") == old, "the old file stays until the new one is complete");
  CloseTextWriter(writer);
  std::string written = ReadWholeFile("OUT.TXT");
  Require(LinesEndInCrLf(written), "every written line ends in CR LF");
  Require(written == expected, "the file written holds the lines");
  Require(ScratchNames() == std::set<std::string>{"IN.TXT", "OUT.TXT"}, "no new file is left beside it");
  return 0;
}
