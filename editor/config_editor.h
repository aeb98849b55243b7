// TVNCONFG: the full-screen form that creates or changes the configuration
// file the log analyser reads.
#pragma once

// One run of the editor (the usage or the version for --help or
// --version); gives the exit code (file errors stop with RuntimeError).
int RunEditor(int argc, const char* const* argv);
