// The keyboard and the speaker, as the PC's BIOS gave them to the programs.
#pragma once

// True when a key is waiting. Draws the screen first.
bool KeyPressed();

// Waits for the next key and gives its character; a key without a
// character gives 0 first and its extended code on the next call.
char ReadKey();

// Starts a tone of the given frequency; NoSound stops it.
void Sound(int hertz);
void NoSound();
