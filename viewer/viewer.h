// TVNVIEW: the command line, then the preview or one of the writers.
#pragma once

// Runs the viewer with the program's arguments and gives its exit code: 0,
// or 1 for a wrong command line (the usage on standard error). A file error
// stops with RuntimeStop.
int RunViewer(int argc, char** argv);
