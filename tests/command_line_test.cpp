// The command line: the missing argument, --help and --version.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/command_line.h"

namespace {

// Two blanks already count as a name, as the fourth case shows. The vectors hold no closing
// nullptr as main's argv does, so the count alone bounds what may be read.
TEST(CommandLine, TheArgumentIsMissingWhenAbsentEmptyOrOneBlank) {
  struct Case {
    std::vector<const char*> argv;
    bool missing;
  } cases[] = {
      {{"TOLVAN30"}, true},        {{"TOLVAN30", ""}, true},       {{"TOLVAN30", " "}, true},
      {{"TOLVAN30", "  "}, false}, {{"TOLVAN30", "A.CFG"}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ArgumentMissing(static_cast<int>(c.argv.size()), c.argv.data()), c.missing) << c.argv.size();
  }
}

// Only --help, -h, --version and -V as the only argument are answered;
// anything else is the name of a configuration file.
TEST(CommandLine, HelpAndVersionAsTheOnlyArgument) {
  struct Case {
    std::vector<const char*> argv;
    const char* firstLine;  // nullptr: not answered, nothing written
  } cases[] = {
      {{"TOLVAN30", "--help"}, "PROGRAM LINES"},
      {{"TOLVAN30", "-h"}, "PROGRAM LINES"},
      {{"TOLVAN30", "--version"}, "Tolvane v3.03 (build "},
      {{"TOLVAN30", "-V"}, "Tolvane v3.03 (build "},
      {{"TOLVAN30", "--help", "A.CFG"}, nullptr},
      {{"TOLVAN30", "-help"}, nullptr},
      {{"TOLVAN30", "--HELP"}, nullptr},
      {{"TOLVAN30", "A.CFG"}, nullptr},
      {{"TOLVAN30"}, nullptr},
  };
  for (const Case& c : cases) {
    // Each pass pairs this with GetCapturedStdout, since gtest allows only one stdout capture at a
    // time.
    testing::internal::CaptureStdout();
    bool answered = AnswerInformationOption(static_cast<int>(c.argv.size()), c.argv.data(), "PROGRAM LINES\n",
                                            "   0  PROGRAM CODES\n");
    std::string output = testing::internal::GetCapturedStdout();
    // The last case has only the program name, so argv[1] is read only when the count allows it.
    std::string argument = c.argv.size() > 1 ? c.argv[1] : "";
    EXPECT_EQ(answered, c.firstLine != nullptr) << argument;
    if (c.firstLine == nullptr) {
      EXPECT_EQ(output, "") << argument;
    } else {
      // rfind from position 0 can match only at the very start, so this is a prefix test. The
      // version prefix stops after "(build ", leaving the rest free to change.
      EXPECT_EQ(output.rfind(c.firstLine, 0), 0u) << argument << ": " << output;
    }
  }
}

TEST(CommandLine, TheUsageListsTheTwelveLinesAndTheExitCodes) {
  const char* argv[] = {"TVNCONFG", "--help"};
  testing::internal::CaptureStdout();
  AnswerInformationOption(2, argv, "PROGRAM LINES\n", "   0  PROGRAM CODES\n");
  std::string output = testing::internal::GetCapturedStdout();
  // Each text is searched from the start, so their order goes unchecked, except in the "Exit
  // codes:" entry, which spans three lines and so pins the caller's codes between the heading and
  // code 2.
  for (const char* line : {"   1  the BBS's activity log", "   8  Y to show local logons", "  12  fourth name",
                           "Exit codes:\n   0  PROGRAM CODES\n   2  file not found", "106  line 4", "README"}) {
    EXPECT_NE(output.find(line), std::string::npos) << line;
  }
}

}  // namespace
