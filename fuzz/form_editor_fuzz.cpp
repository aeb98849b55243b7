// The configuration editor's form over a key stream of the fuzzed bytes (a
// 0 takes the next byte as an extended key's code), ended by F1: the file
// is the old one (left by Esc) or twelve CR LF lines, each value within its
// field and without a byte below 32.
#include <array>
#include <string>

#include "editor/config_editor.h"
#include "fuzz/fuzz_support.h"
#include "platform/system/runtime_error.h"
#include "platform/system/test_platform.h"
#include "platform/terminal/keyboard.h"
#include "tests/test_support.h"

namespace {

const std::string oldConfig =
    "C:\\BBS\\ACT.LOG\r\nTODAY.BBS\r\nTODAY.RIP\r\n3\r\nHDR\\\r\nGullwing Harbour BBS\r\nOttilie\r\nY\r\n"
    "SYSOP TEST\r\n\r\n\r\n\r\n";

// The widths of the form's twelve fields; the headers path may gain its
// closing backslash on saving.
constexpr std::array<std::size_t, 12> fieldWidths = {60, 60, 60, 1, 60, 60, 30, 1, 45, 45, 45, 45};

void QueueKeys(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != 0) {
      TestQueueKeys(bytes.substr(i, 1));
    } else if (i + 1 < bytes.size()) {
      TestQueueExtendedKey(static_cast<unsigned char>(bytes[++i]));
    }
  }
  TestQueueExtendedKey(keyF1);
}

void CheckSaved(std::string_view saved) {
  Require(LinesEndInCrLf(saved), "every saved line ends in CR LF");
  std::size_t line = 0;
  for (std::size_t start = 0; start < saved.size(); ++line) {
    std::size_t end = saved.find("\r\n", start);
    Require(line < fieldWidths.size(), "the saved configuration is twelve lines");
    std::string_view value = saved.substr(start, end - start);
    Require(value.size() <= fieldWidths[line] + (line == 4 ? 1 : 0), "a value edited stays within its field");
    for (char c : value) Require(static_cast<unsigned char>(c) >= 32, "a value holds no byte below 32");
    start = end + 2;
  }
  Require(line == fieldWidths.size(), "the saved configuration is twelve lines");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EnterScratchDirectory();
  WriteWholeFile("T.CFG", oldConfig);
  TestResetPlatform();
  QueueKeys(BytesAsText(data, size));
  const char* argv[] = {"TVNCONFG", "T.CFG", nullptr};
  try {
    Require(RunEditor(2, argv) == 0, "the editor ends with 0");
  } catch (const RuntimeStop&) {
    Require(false, "the editor's save does not stop");
  }
  std::string saved = ReadWholeFile("T.CFG");
  if (saved != oldConfig) CheckSaved(saved);
  Require(ScratchNames() == std::set<std::string>{"T.CFG"}, "no new file is left beside it");
  return 0;
}
