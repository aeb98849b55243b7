// The 16 PC text colours as SGR (Select Graphic Rendition) colours: the one
// table of the terminal presenter and of the viewer's ANSI writers.
#pragma once
#include <cstdint>
#include <string>

// The SGR colour offset (0-7, added to 30, 40 or 90) of the PC colour's low
// three bits: bits 0 and 2 swapped (PC blue 1 is SGR 4, PC red 4 is SGR 1).
int SgrColourOffset(int pcColour);

// Appends the SGR sequence that sets a PC attribute from a reset, for a
// terminal of 16 colours: foreground 30-37 or 90-97 for the bright colours 8-15,
// background 40-47, blink (bit 7) as SGR 5, e.g. "\x1b[0;97;44m".
void AppendAttributeSgr(std::string& out, std::uint8_t attribute);
