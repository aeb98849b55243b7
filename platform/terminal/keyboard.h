// The keyboard and the speaker, as the PC's BIOS gave them to the programs.
#pragma once
#include <cstdint>

// True when a key is waiting. Draws the screen first.
bool KeyPressed();

// Waits for the next key and gives its character; a key without a
// character gives 0 first and its extended code (a PcKey) on the next call.
char ReadKey();

// The PC's extended codes of the keys without a character.
enum PcKey : std::uint8_t {
  keyShiftTab = 15,
  keyF1 = 59,
  keyF2 = 60,
  keyF3 = 61,
  keyF4 = 62,
  keyF5 = 63,
  keyF6 = 64,
  keyF7 = 65,
  keyF8 = 66,
  keyF9 = 67,
  keyF10 = 68,
  keyHome = 71,
  keyUp = 72,
  keyPageUp = 73,
  keyLeft = 75,
  keyRight = 77,
  keyEnd = 79,
  keyDown = 80,
  keyPageDown = 81,
  keyInsert = 82,
  keyDelete = 83,
  keyCtrlLeft = 115,
  keyCtrlRight = 116,
  keyF11 = 133,
  keyF12 = 134,
};

// Starts a tone of the given frequency; NoSound stops it.
void Sound(int hertz);
void NoSound();
