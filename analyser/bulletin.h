// The colour display file: title, sysop and date lines, legend, callers
// table, statistics and footer; then the RIP display file.
#pragma once
#include <string>
#include <string_view>

#include "platform/files.h"

// Writes the colour display file from WORK.DAT, deletes WORK.DAT and has
// the RIP display file written.
void WriteBulletins();

// Stops with access denied at the create of the display file `output`
// when it names the same file as the activity log, the header drawn,
// WORK.DAT or the other display file, so that nothing the run reads is
// written over.
void RefuseOutputOverInputs(std::string_view output, std::string_view otherOutput);

// Today's date, as "Sunday, March 5th, 1995".
std::string TodayText();

// The text centred in exactly `width` characters (the left side gets the
// odd blank); a longer text is cut to its first `width`.
std::string CentreText(std::string_view text, int width);

// Copies the rest of the text file, line by line: each line cut to 255
// characters and ended with CR LF, up to a Ctrl-Z.
void CopyTextFile(TextReader& source, TextWriter& target);

// CopyTextFile for a file that this program wrote itself with WriteTextLine
// (WORK.DAT, the colour page): its lines hold no CR and no Ctrl-Z and are
// at most 255 characters, so a line-by-line copy would give its bytes
// unchanged, and the bytes are copied as they stand, inside the system
// where it can.
void CopyOwnTextFile(TextReader& source, TextWriter& target);
