// Standard output for the programs' usage texts, pages and documents,
// written through its stdio buffer. A write that fails stops with the disk
// write error at "write of standard output", so that a full disk is never
// reported as done; a pipe whose reader has gone ends the program as
// SIGPIPE would.
#pragma once
#include <string_view>

// Writes the text into the buffer, and on when the buffer is full.
void WriteStandardOutput(std::string_view text);

// Writes out what the buffer holds; for the end of a program's output.
void FlushStandardOutput();
