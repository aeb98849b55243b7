// The page of a display file written out for other places: an ANSI file for
// any BBS, UTF-8 text for today's terminals, one HTML page for the web.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/system/system.h"

enum class PageFormat {
  ansi,       // code page 437, SGR colours, CR LF, SAUCE record at the end
  utf8,       // UTF-8 glyphs, SGR colours, LF
  utf8Plain,  // UTF-8 glyphs, LF, no colours
  html,       // one self-contained HTML page
};

// What to write and whose page it is: with a configuration given, the BBS's
// and the sysop's names from it; empty otherwise.
struct PageRequest {
  PageFormat format = PageFormat::ansi;
  std::string bbsName;
  std::string sysopName;
};

// Writes the page of the display file at `dosPath` to standard output,
// streaming it line by line. The SAUCE record takes the file's own name as
// its title and the sysop's and the BBS's names as its author and group;
// the HTML page the BBS's name as its title and in its description, or
// without one the file's name as its title. A file error stops with its run-time error; a
// failed write of standard output with 101.
void WritePage(std::string_view dosPath, const PageRequest& request);

// The same into the file `outputPath`, by safe replacement: the old file
// stays as it was until the new one is complete.
void WritePageToFile(std::string_view dosPath, const PageRequest& request, std::string_view outputPath);

// The texts of a SAUCE record, each cut to its field.
struct SauceTexts {
  std::string_view title;
  std::string_view author;
  std::string_view group;
};

// The end-of-file byte and the 128-byte SAUCE record of an ANSI file of
// `fileSize` bytes and `lines` lines of 80 columns, dated `date`. Every
// control byte of the texts is written as "?".
std::string SauceRecord(const SauceTexts& texts, std::uint32_t fileSize, std::uint16_t lines, CalendarDate date);

// The last component of a DOS or native path.
std::string_view FileNameOf(std::string_view path);
