// The page of a display file written out for other places: an ANSI file for
// any BBS, UTF-8 text for today's terminals, one HTML page for the web.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/system.h"

enum class PageFormat {
  ansi,       // code page 437, SGR colours, CR LF, SAUCE record at the end
  utf8,       // UTF-8 glyphs, SGR colours, LF
  utf8Plain,  // UTF-8 glyphs, LF, no colours
  html,       // one self-contained HTML page
};

// Writes the page of the display file at `dosPath` to `out`, streaming it
// line by line. The file's own name is the title (SAUCE, HTML). A file error
// stops with its run-time error; a failed write to `out` with 101.
void WritePage(std::string_view dosPath, PageFormat format, std::FILE* out);

// The end-of-file byte and the 128-byte SAUCE record of an ANSI file of
// `fileSize` bytes and `lines` lines of 80 columns, dated `date`.
std::string SauceRecord(std::string_view title, std::uint32_t fileSize, std::uint16_t lines, CalendarDate date);

// The last component of a DOS or native path.
std::string_view FileNameOf(std::string_view path);
