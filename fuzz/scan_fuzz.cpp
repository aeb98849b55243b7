// A whole analyser run on the test platform over a log of the fuzzed bytes,
// its first byte naming a file operation to fail (0: none); where the bytes
// hold a group separator (29), over the logs of several nodes that it
// parts, through a wildcard, so that their rows are merged: the run ends
// normally or, on that fault, with its report; each display file is then
// yesterday's or a complete new one whose every line ends in CR LF, and no
// file of the run's own is left but a complete WORK.DAT after a stop.
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/system/test_platform.h"
#include "tests/test_support.h"

namespace {

const std::string configAfterLog =
    "\r\nOUT.BBS\r\nOUT.RIP\r\n1\r\nHDR\\\r\nFuzz Harbour BBS\r\nOp\r\nN\r\nSYSOP\r\n\r\n\r\n\r\n";
const std::string header = "@0F@A HEADER LINE\r\n@0E@AND ANOTHER\r\n";
const std::string oldColourPage = "@0F@YESTERDAY'S CALLERS\r\n";
const std::string oldRipPage = "!|YESTERDAY'S RIP PAGE\r\n";

// The logs of the text: ACT.LOG, or ACT1.LOG and on, one a part between
// group separators (at most nine).
std::vector<std::pair<std::string, std::string>> LogsOf(const std::string& text) {
  if (text.find('\x1D') == std::string::npos) return {{"ACT.LOG", text}};
  std::vector<std::pair<std::string, std::string>> logs;
  for (std::size_t start = 0; start <= text.size() && logs.size() < 9;) {
    std::size_t end = std::min(text.find('\x1D', start), text.size());
    logs.emplace_back("ACT" + std::to_string(logs.size() + 1) + ".LOG", text.substr(start, end - start));
    start = end + 1;
  }
  return logs;
}

// A colour page written whole: CR LF lines up to the footer's pause code.
bool IsCompletePage(const std::string& page) { return LinesEndInCrLf(page) && page.ends_with("\r\n@PAUSE@\r\n"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  EnterScratchDirectory();
  ClearScratchDirectory();
  const auto logs = LogsOf(std::string(BytesAsText(data + 1, size - 1)));
  const std::string config = (logs.size() == 1 ? "ACT.LOG" : "ACT?.LOG") + configAfterLog;
  WriteWholeFile("T.CFG", config);
  for (const auto& [name, text] : logs) WriteWholeFile(name, text);
  std::filesystem::create_directory("HDR");
  WriteWholeFile("HDR/TOLVAN1.HDR", header);
  WriteWholeFile("OUT.BBS", oldColourPage);
  WriteWholeFile("OUT.RIP", oldRipPage);
  TestResetPlatform();
  std::size_t faulty = data[0];
  if (faulty > 0) TestFailFileOperation(faulty, EIO);

  int number = RunAnalyserWith("T.CFG");
  bool faulted = faulty > 0 && faulty <= TestFileOperations().size();
  Require(faulted ? number != 0 : number == 0, "the run ends normally unless a file operation failed");

  bool inputsKept = ReadWholeFile("T.CFG") == config && ReadWholeFile("HDR/TOLVAN1.HDR") == header;
  for (const auto& [name, text] : logs) inputsKept = inputsKept && ReadWholeFile(name) == text;
  Require(inputsKept, "the inputs stay as they were");
  std::string colour = ReadWholeFile("OUT.BBS");
  std::string rip = ReadWholeFile("OUT.RIP");
  bool newColour = colour != oldColourPage;
  bool newRip = rip != oldRipPage;
  Require(!newColour || IsCompletePage(colour), "the colour page is yesterday's or a complete new one");
  Require(!newRip || (newColour && LinesEndInCrLf(rip) && rip.ends_with("\r\n" + colour)),
          "the RIP page is yesterday's or a complete new one behind its header");
  Require(number != 0 || (newColour && newRip), "a run that ends normally writes both pages");
  std::set<std::string> names = ScratchNames();
  names.erase("WORK.DAT");
  std::set<std::string> inputs = {"T.CFG", "HDR", "OUT.BBS", "OUT.RIP"};
  for (const auto& [name, text] : logs) inputs.insert(name);
  Require(names == inputs, "no new file is left but WORK.DAT");
  Require(number != 0 || !PathExistsForTest("WORK.DAT"), "a run that ends normally deletes WORK.DAT");
  Require(!PathExistsForTest("WORK.DAT") || LinesEndInCrLf(ReadWholeFile("WORK.DAT")), "a WORK.DAT left is complete");
  return 0;
}
