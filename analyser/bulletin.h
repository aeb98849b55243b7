// The colour display file: title, sysop and date lines, legend, callers
// table, statistics and footer; then the RIP display file.
#pragma once

// Writes the colour display file from WORK.DAT, deletes WORK.DAT and has
// the RIP display file written.
void WriteBulletins();
