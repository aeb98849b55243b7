// A whole analyser run on the test platform over a log of the fuzzed bytes,
// its first byte naming a file operation to fail (0: none): the run ends
// normally or, on that fault, with its report; each display file is then
// yesterday's or a complete new one whose every line ends in CR LF, and no
// file of the run's own is left but a complete WORK.DAT after a stop.
#include <cerrno>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/test_platform.h"
#include "tests/test_support.h"

namespace {

const std::string config =
    "ACT.LOG\r\nOUT.BBS\r\nOUT.RIP\r\n1\r\nHDR\\\r\nFuzz Harbour BBS\r\nOp\r\nN\r\nSYSOP\r\n\r\n\r\n\r\n";
const std::string header = "@0F@A HEADER LINE\r\n@0E@AND ANOTHER\r\n";
const std::string oldColourPage = "@0F@YESTERDAY'S CALLERS\r\n";
const std::string oldRipPage = "!|YESTERDAY'S RIP PAGE\r\n";

// A colour page written whole: CR LF lines up to the footer's pause code.
bool IsCompletePage(const std::string& page) { return LinesEndInCrLf(page) && page.ends_with("\r\n@PAUSE@\r\n"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  EnterScratchDirectory();
  ClearScratchDirectory();
  std::string log(BytesAsText(data + 1, size - 1));
  WriteWholeFile("T.CFG", config);
  WriteWholeFile("ACT.LOG", log);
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

  Require(ReadWholeFile("T.CFG") == config && ReadWholeFile("ACT.LOG") == log &&
              ReadWholeFile("HDR/TOLVAN1.HDR") == header,
          "the inputs stay as they were");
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
  Require(names == std::set<std::string>{"T.CFG", "ACT.LOG", "HDR", "OUT.BBS", "OUT.RIP"},
          "no new file is left but WORK.DAT");
  Require(number != 0 || !PathExistsForTest("WORK.DAT"), "a run that ends normally deletes WORK.DAT");
  Require(!PathExistsForTest("WORK.DAT") || LinesEndInCrLf(ReadWholeFile("WORK.DAT")),
          "a WORK.DAT left is complete");
  return 0;
}
