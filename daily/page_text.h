// What the pages share, the analyser's and TVNHIST's: the date line,
// centred text, frame lines, the title box and copies of text files.
#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/files/text_reader.h"
#include "platform/files/text_writer.h"
#include "platform/system/system.h"

// Today's date, as "Sunday, March 5th, 1995".
std::string TodayText();

// A date as TodayText writes today's.
std::string DateLongText(const CalendarDate& date);

// The text centred in exactly `width` characters (the left side gets the
// odd blank); a longer text is cut to its first `width`.
std::string CentreText(std::string_view text, int width);

// A frame line of double lines: the colours, the corner `first`, then one
// run of `runs[k]` lines per cell joined by `joint`, and the corner `last`.
std::string FrameLine(std::string_view colours, char first, char joint, char last, std::span<const int> runs);

// The title box that stands for a missing header file: the BBS's name
// centred in a double frame of the page's width, white on blue.
std::array<std::string, 3> TitleBoxLines(std::string_view bbsName);

// Copies the rest of the text file, line by line: each line cut to 255
// characters and ended with CR LF, up to a Ctrl-Z.
void CopyTextFile(TextReader& source, TextWriter& target);

// CopyTextFile for a file that this program wrote itself with WriteTextLine
// (WORK.DAT, the colour page): its lines hold no CR and no Ctrl-Z and are
// at most 255 characters, so a line-by-line copy would give its bytes
// unchanged, and the bytes are copied as they stand (CopyRestOfFile).
void CopyOwnTextFile(TextReader& source, TextWriter& target);
