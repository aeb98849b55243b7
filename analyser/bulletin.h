// The colour display file: title, sysop and date lines, legend, callers
// table, statistics and footer.
#pragma once
#include <string_view>

#include "platform/files/text_reader.h"

// True when an exclude name of the settings occurs in the row (as
// WriteCallerRow writes it, colour codes included): the row is left out.
bool IsExcluded(std::string_view row);

// True when the settings name anyone to leave out.
bool AnyoneExcluded();

// Writes the colour display file from WORK.DAT, then deletes WORK.DAT.
// `written` is left open on the page just written, at its start, for the
// copy that the RIP display file makes of it.
void WriteColourPage(TextReader& written);
