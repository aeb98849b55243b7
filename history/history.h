// TVNHIST: the day's figures kept in the history file, and the last days
// written as a page or as JSON.
#pragma once

// From the command line to the exit code; a file error stops with
// RuntimeError.
int RunHistory(int argc, const char* const* argv);
