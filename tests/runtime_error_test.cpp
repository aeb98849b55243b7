// The run-time report: the location written so that it cannot drive the
// terminal, in the character set of the user's locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/system/runtime_error.h"
#include "platform/text/locale.h"

namespace {

TEST(RuntimeErrorReport, TheLocationCannotDriveTheTerminal) {
  constexpr ReportCharset single = ReportCharset::singleByte, utf8 = ReportCharset::utf8, ascii = ReportCharset::ascii;
  struct Case {
    const char* what;
    std::string location;
    ReportCharset charset;
    std::string shown;
  };
  const Case cases[] = {
      {"an ordinary path as it is", "open of C:\\BBS\\ACT.LOG (/BBS/ACT.LOG)", utf8,
       "open of C:\\BBS\\ACT.LOG (/BBS/ACT.LOG)"},
      {"the same in ASCII", "create of TODAY.BBS", ascii, "create of TODAY.BBS"},
      {"an escape sequence", "open of \x1B[2J\x1B]0;X\x07.LOG", single, "open of \\x1B[2J\\x1B]0;X\\x07.LOG"},
      {"a NUL does not cut the report", std::string("open of A\0B.LOG", 15), utf8, "open of A\\x00B.LOG"},
      {"CR, LF, tab and 127", "open of \r\n\t\x7F", utf8, "open of \\x0D\\x0A\\x09\\x7F"},
      {"bytes from 0xA0 in a set of one byte a character, C1 controls escaped",
       "open of M\x81LLER\xC9\x9B"
       "[2J\xA0.LOG",
       single, "open of M\\x81LLER\xC9\\x9B[2J\xA0.LOG"},
      {"the same in UTF-8: not characters", "open of M\x81LLER\xC9.LOG", utf8, "open of M\\x81LLER\\xC9.LOG"},
      {"valid UTF-8 of two, three and four bytes", "open of \xC3\xA9 \xE2\x95\x94 \xF0\x9F\x98\x80", utf8,
       "open of \xC3\xA9 \xE2\x95\x94 \xF0\x9F\x98\x80"},
      {"the same in ASCII", "open of \xC3\xA9", ascii, "open of \\xC3\\xA9"},
      {"overlong forms", "\xC0\xAF \xE0\x80\xAF \xF0\x80\x80\xAF", utf8,
       "\\xC0\\xAF \\xE0\\x80\\xAF \\xF0\\x80\\x80\\xAF"},
      {"a surrogate, past U+10FFFF", "\xED\xA0\x80 \xF4\x90\x80\x80", utf8, "\\xED\\xA0\\x80 \\xF4\\x90\\x80\\x80"},
      {"a character cut short, at the end and before a blank", "\xE2\x95 \xE2\x95", utf8, "\\xE2\\x95 \\xE2\\x95"},
      {"C1 controls in UTF-8, but not the character after them", "\xC2\x9B[2J \xC2\x80 \xC2\xA0", utf8,
       "\\xC2\\x9B[2J \\xC2\\x80 \xC2\xA0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RuntimeErrorReport({2, c.location}, c.charset), "Runtime error 2 at " + c.shown + ".") << c.what;
  }
}

// The locale's character set, from the environment, read once for the
// screen and the report alike: a locale that cannot be loaded counts as
// UTF-8 when its name says so, else as the C locale's ASCII, on both. The
// program's own locale is left as it was.
TEST(RuntimeErrorReport, TheCharsetOfTheLocaleIsTheScreens) {
  struct Case {
    const char* locale;
    ReportCharset charset;
  } cases[] = {
      {"C.UTF-8", ReportCharset::utf8},         {"C", ReportCharset::ascii},
      {"POSIX", ReportCharset::ascii},          {"xx_NOWHERE.UTF-8", ReportCharset::utf8},
      {"xx_NOWHERE.utf8", ReportCharset::utf8}, {"xx_NOWHERE.ISO-8859-1", ReportCharset::ascii},
  };
  const char* saved = std::getenv("LC_ALL");
  std::string before = saved == nullptr ? "" : saved;
  for (const Case& c : cases) {
    setenv("LC_ALL", c.locale, 1);
    LocaleCharacters locale = ReadLocaleCharacters();
    EXPECT_EQ(ReportCharsetOf(locale), c.charset) << c.locale;
    EXPECT_EQ(locale.utf8, c.charset == ReportCharset::utf8) << c.locale;
    if (c.charset == ReportCharset::ascii) {
      EXPECT_EQ(locale.byteOfCode[0x82], '\0') << c.locale << ": e-acute";
    }
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C") << c.locale;
  }
  if (saved == nullptr) {
    unsetenv("LC_ALL");
  } else {
    setenv("LC_ALL", before.c_str(), 1);
  }
}

// Standard error's line gives each number's meaning after it, the report
// otherwise as it is; a number without words keeps the bare report.
TEST(RuntimeErrorReport, TheLineOnStandardErrorSaysWhatTheNumberMeans) {
  const std::pair<int, const char*> meanings[] = {
      {2, "file not found"},    {3, "path not found"},     {4, "too many open files"},      {5, "access denied"},
      {100, "disk read error"}, {101, "disk write error"}, {106, "invalid numeric format"},
  };
  for (const auto& [number, words] : meanings) {
    RuntimeStop stop{number, "open of C:\\ACT\x1B.LOG (/ACT\x1B.LOG)"};
    EXPECT_EQ(RuntimeErrorLine(stop, ReportCharset::utf8), "Runtime error " + std::to_string(number) + " (" + words +
                                                               ") at open of C:\\ACT\\x1B.LOG (/ACT\\x1B.LOG).");
    EXPECT_EQ(RuntimeErrorReport(stop, ReportCharset::utf8),
              "Runtime error " + std::to_string(number) + " at open of C:\\ACT\\x1B.LOG (/ACT\\x1B.LOG).");
  }
  EXPECT_EQ(RuntimeErrorLine({7, "open of X"}, ReportCharset::utf8), "Runtime error 7 at open of X.");
}

}  // namespace
