// The form field editor: fields, each given by its layout (type, row,
// column, width, case or decimals), shown and edited one at a time inside
// the current text window from the keyboard, or with the mouse as four
// arrow keys, Enter and Esc.
#pragma once
#include <cstdint>
#include <span>
#include <string>

// Code 255: fills the positions of the edit buffer that hold no character.
constexpr char padCharacter = '\xFF';

// Where a field stands on the form and what it takes.
struct FieldLayout {
  char type = 'S';  // 'S' text, 'N' number
  int row = 0;      // within the current text window, from 1
  int column = 0;
  int width = 0;
  int decimals = 0;        // 'N' fields only
  bool upperCase = false;  // 'S' fields only: typed letters become capitals
};

// How a field was left: Esc, Enter, or another key that is no editing key
// (its extended code in `key`).
enum class FieldExit { escape, enter, otherKey };
struct FieldEnd {
  FieldExit how = FieldExit::escape;
  std::uint8_t key = 0;
};

// Where an edit of the form stands: the field (from 1) and the key that
// ended the edit, 0 for Esc, else that key's extended code (59 for F1).
struct FormPlace {
  std::int16_t field = 1;
  std::int16_t exitKey = 0;
};

// Shows every field (each value cut to its field's width), then (with
// editMode) edits from the field of `start` on until a key that the form
// does not move by ends it, and gives the field it ended on and that key;
// a form only shown, or started past its last field, gives `start` back.
// Edited values are stored back.
FormPlace EditForm(std::span<const FieldLayout> fields, std::span<std::string> values, std::int16_t count,
                   FormPlace start, bool editMode, std::uint8_t editAttribute, std::uint8_t normalAttribute);

// Edits one value in place in the field and tells how the field was left;
// Ctrl+S leaves it as F1 does.
// A value longer than the field is shown cut and comes back whole unless
// typing, Del or Backspace changed the field's text.
FieldEnd EditField(const FieldLayout& field, std::string& value, std::uint8_t editAttribute,
                   std::uint8_t normalAttribute);

// A key or mouse event: the character, or 0 and the extended code.
struct FormKey {
  char character = 0;
  std::uint8_t extendedCode = 0;
};
FormKey GetFormKey();

// The pointer's text cell (from 0) and the buttons.
struct MouseReading {
  int column = 0;
  int row = 0;
  bool left = false;
  bool right = false;
};
MouseReading ReadMouse();
void PlaceMouse(int column, int row);

// Flips insertMode, with the half-block cursor for insert.
void ToggleInsert();

// 880 Hz for 150 milliseconds.
void Beep();

// Drops leading blanks, filling up with pad characters at the end.
void LeftJustifyField(std::string& buffer);

// x (above 0) to the power of n.
double Power(double x, int n);
