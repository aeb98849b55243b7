#include "screen/form_editor.h"

#include <cmath>
#include <optional>

#include "platform/system/system.h"
#include "platform/terminal/cells.h"
#include "platform/terminal/console.h"
#include "platform/terminal/keyboard.h"
#include "platform/text/text.h"
#include "screen/primitives.h"

namespace {

// EditForm's exit code for Esc; any other is the extended code of the key.
constexpr std::int16_t exitEscape = 0;

// The field being edited: where it is, its text in the edit buffer (exactly
// `layout.width` characters, pad characters where there is none), the
// cursor's index in the buffer, and whether typing, Del or Backspace
// changed the text (moving keys do not).
struct FieldEdit {
  FieldLayout layout;
  std::string buffer;
  int cursor = 0;
  bool edited = false;
};

// The mouse's text cell that GetFormKey centres the pointer on.
constexpr int mouseCentreColumn = 40;
constexpr int mouseCentreRow = 13;

// The number a value holds, 0 when it holds none (and never -0).
double ValueNumber(std::string_view value) {
  double number = 0;
  if (!TextToReal(value, number) || number == 0) return 0;
  return number;
}

// The text the editor starts a field with: a numeric field's number
// formatted (nothing for zero), a text field's value as it is.
std::string StartingText(std::string_view value, char type, int width, int decimals) {
  if (type != 'N') return std::string(value);
  double number = ValueNumber(value);
  return number == 0 ? std::string() : RealToText(number, width, decimals);
}

// Exactly `width` characters: cut, or filled up with pad characters.
std::string FitToWidth(std::string text, int width) {
  text.resize(static_cast<std::size_t>(width), padCharacter);
  return text;
}

// The blanks that end the text become pad characters. A value comes back
// from editing padded with blanks to its width; without this, Ctrl+Right on
// a field edited before would skip over them to the end of the field.
void PadTrailingBlanks(std::string& buffer) {
  for (std::size_t at = buffer.size(); at > 0 && (buffer[at - 1] == ' ' || buffer[at - 1] == padCharacter); --at) {
    buffer[at - 1] = padCharacter;
  }
}

// Writes the whole buffer at the field's start.
void WriteBuffer(const FieldEdit& edit) {
  MoveCursor(edit.layout.column, edit.layout.row);
  WriteText(edit.buffer);
}

// True when the numeric field takes the number: zero always, otherwise
// between 10 to the power -m and 10 to the power m (negatives refused).
bool NumberInRange(double number, int width, int decimals) {
  if (number == 0) return true;
  int m = decimals != 0 ? width - decimals - 1 : width;
  return number < Power(10, m) && number > Power(10, -m);
}

// True when a field of the type refuses the character. No field takes a
// control character: a saved Ctrl+Z would end the file for every reader.
bool RefusedCharacter(char character, char type) {
  return static_cast<unsigned char>(character) < 32 || (type == 'N' && (character < '-' || character > '9'));
}

// Puts a typed character into the buffer at the cursor, by overwrite or
// insert; true when it went into the field (neither refused nor lost after
// the last position).
bool TypeCharacter(FieldEdit& edit, char character) {
  if (toolkit.upperCaseInput && character >= 'a' && character <= 'z') character = static_cast<char>(character - 32);
  if (RefusedCharacter(character, edit.layout.type)) {
    Beep();
    return false;
  }
  int width = edit.layout.width;
  bool goesIn = edit.cursor < width;
  if (toolkit.insertMode) {
    edit.buffer.insert(static_cast<std::size_t>(edit.cursor), 1, character);
    edit.buffer.resize(static_cast<std::size_t>(width));
  } else {
    if (edit.cursor == 0) edit.buffer = RepeatChar(width, padCharacter);
    if (goesIn) edit.buffer[static_cast<std::size_t>(edit.cursor)] = character;
  }
  ++edit.cursor;
  return goesIn;
}

// Removes the character at index `at`, a pad character coming in at the
// end, and shows the buffer.
void RemoveCharacter(FieldEdit& edit, int at) {
  edit.edited = true;
  edit.buffer.erase(static_cast<std::size_t>(at), 1);
  edit.buffer += padCharacter;
  WriteBuffer(edit);
}

// Acts on a key without a character; the field's end for a key that is
// none of the editing keys.
std::optional<FieldEnd> ActOnExtendedKey(std::uint8_t code, FieldEdit& edit) {
  switch (code) {
    case keyLeft:
      --edit.cursor;
      break;
    case keyRight:
      ++edit.cursor;
      break;
    case keyCtrlLeft:
      if (edit.cursor == 0) Beep();
      edit.cursor = 0;
      break;
    case keyCtrlRight:
      edit.cursor = edit.layout.width;
      while (edit.cursor > 0 && edit.buffer[static_cast<std::size_t>(edit.cursor - 1)] == padCharacter) {
        --edit.cursor;
      }
      break;
    case keyInsert:
      ToggleInsert();
      break;
    case keyDelete:
      if (edit.cursor < edit.layout.width) RemoveCharacter(edit, edit.cursor);
      break;
    default:
      return FieldEnd{FieldExit::otherKey, code};
  }
  return std::nullopt;
}

// Acts on a character key; the field's end for Esc, Enter and Ctrl+S, which
// is F1 for the terminals that keep F1 for their own help.
std::optional<FieldEnd> ActOnCharacter(char character, FieldEdit& edit) {
  switch (character) {
    case 27:
      return FieldEnd{FieldExit::escape};
    case 13:
      return FieldEnd{FieldExit::enter};
    case 19:
      return FieldEnd{FieldExit::otherKey, keyF1};
    case 8:
      if (edit.cursor > 0) {
        RemoveCharacter(edit, edit.cursor - 1);
        --edit.cursor;
      } else {
        Beep();
      }
      break;
    default:
      if (TypeCharacter(edit, character)) edit.edited = true;
      WriteBuffer(edit);  // a character lost after the last position beeps in KeepCursorInField
      break;
  }
  return std::nullopt;
}

// Acts on one key; the field's end when the key ends the field.
std::optional<FieldEnd> ActOnKey(FormKey key, FieldEdit& edit) {
  if (key.character == 0) return ActOnExtendedKey(key.extendedCode, edit);
  return ActOnCharacter(key.character, edit);
}

// A cursor moved before the field's start or past its end comes back, with
// a beep.
void KeepCursorInField(FieldEdit& edit) {
  if (edit.cursor < 0) {
    edit.cursor = 0;
    Beep();
  }
  if (edit.cursor > edit.layout.width) {
    edit.cursor = edit.layout.width;
    Beep();
  }
}

// The buffer's text with its pad characters as blanks, after LeftJustifyField.
std::string FinishedText(std::string& buffer) {
  LeftJustifyField(buffer);
  std::string text = buffer;
  for (char& character : text) {
    if (character == padCharacter) character = ' ';
  }
  return text;
}

}  // namespace

FormPlace EditForm(std::span<const FieldLayout> fields, std::span<std::string> values, std::int16_t count,
                   FormPlace start, bool editMode, std::uint8_t editAttribute, std::uint8_t normalAttribute) {
  SetTextAttribute(normalAttribute);
  for (int i = 1; i <= count; ++i) {
    const FieldLayout& field = fields[i - 1];
    MoveCursor(field.column, field.row);
    const std::string& value = values[i - 1];
    std::string shown = field.type == 'N' ? RealToText(ValueNumber(value), field.width, field.decimals) : value;
    WriteText(LimitText(shown, static_cast<std::size_t>(field.width)));
  }
  if (!editMode) return start;
  FormPlace place = start;
  int i = start.field;
  while (i <= count) {
    FieldEnd end = EditField(fields[i - 1], values[i - 1], editAttribute, normalAttribute);
    place.field = static_cast<std::int16_t>(i);
    if (end.how == FieldExit::escape) {
      place.exitKey = exitEscape;
      return place;
    }
    std::uint8_t key = end.how == FieldExit::enter ? std::uint8_t{keyDown} : end.key;
    if (key == keyDown) {
      i = i < count ? i + 1 : 1;
    } else if (key == keyHome) {
      i = 1;
    } else if (key == keyUp) {
      i = i > 1 ? i - 1 : count;
    } else if (key == keyEnd) {
      i = count;
    } else {
      place.exitKey = key;
      return place;
    }
  }
  return place;
}

namespace {

// Ends the edit: the finished text written in the normal attribute and
// stored back into the value; false, with the field shown for editing
// again, when a numeric field refuses its number.
bool FinishField(FieldEdit& edit, std::string& value, std::uint8_t editAttribute, std::uint8_t normalAttribute) {
  const FieldLayout& field = edit.layout;
  // A value longer than its field was shown cut; unless its text was
  // edited it comes back whole, so that opening and saving a file keeps it.
  bool keptWhole = !edit.edited && value.size() > static_cast<std::size_t>(field.width);
  SetTextAttribute(normalAttribute);
  MoveCursor(field.column, field.row);
  std::string text = FinishedText(edit.buffer);
  double number = 0;
  if (field.type == 'N' && !keptWhole) {
    text = text.substr(0, text.find(' '));
    number = ValueNumber(text);
    if (!NumberInRange(number, field.width, field.decimals)) {
      Beep();
      edit.buffer = FitToWidth(text, field.width);
      edit.cursor = 0;
      SetTextAttribute(editAttribute);
      WriteBuffer(edit);
      return false;
    }
    text = RealToText(number, field.width, field.decimals);
  }
  WriteText(text);
  if (toolkit.insertMode) ToggleInsert();
  toolkit.upperCaseInput = false;
  if (!keptWhole) value = field.type == 'N' && number == 0 ? std::string() : LimitText(text, maxConfigValueLength);
  return true;
}

}  // namespace

FieldEnd EditField(const FieldLayout& field, std::string& value, std::uint8_t editAttribute,
                   std::uint8_t normalAttribute) {
  std::uint8_t notedAttribute = CurrentTextAttribute();
  toolkit.upperCaseInput = field.upperCase;
  FieldEdit edit{field, StartingText(value, field.type, field.width, field.decimals)};
  LeftJustifyField(edit.buffer);
  edit.buffer = FitToWidth(edit.buffer, field.width);
  PadTrailingBlanks(edit.buffer);
  SetTextAttribute(editAttribute);
  WriteBuffer(edit);
  for (;;) {
    KeepCursorInField(edit);
    MoveCursor(field.column + edit.cursor, field.row);
    std::optional<FieldEnd> end = ActOnKey(GetFormKey(), edit);
    if (end && FinishField(edit, value, editAttribute, normalAttribute)) {
      SetTextAttribute(notedAttribute);
      return *end;
    }
  }
}

FormKey GetFormKey() {
  FormKey key;
  if (toolkit.mousePresent) PlaceMouse(mouseCentreColumn, mouseCentreRow);
  bool mouseEvent = false;
  bool clicked = false;
  for (;;) {
    if (toolkit.mousePresent) {
      MouseReading mouse = ReadMouse();
      if (mouse.left != mouse.right) {
        key.character = mouse.left ? 13 : 27;
        mouseEvent = clicked = true;
      }
      int threshold = toolkit.mouseColumnThreshold;
      if (mouse.row > mouseCentreRow + 1) {
        key.extendedCode = keyDown;
      } else if (mouse.row < mouseCentreRow - 1) {
        key.extendedCode = keyUp;
      } else if (mouse.column > mouseCentreColumn + threshold) {
        key.extendedCode = keyRight;
      } else if (mouse.column < mouseCentreColumn - threshold) {
        key.extendedCode = keyLeft;
      }
      if (key.extendedCode != 0) mouseEvent = true;
    }
    if (mouseEvent || KeyPressed()) break;
  }
  if (!mouseEvent) {
    key.character = ReadKey();
    if (key.character == 0) key.extendedCode = static_cast<std::uint8_t>(ReadKey());
  }
  if (clicked) Pause(toolkit.mouseClickPause);
  return key;
}

MouseReading ReadMouse() {
  MouseDriverState state = ReadMouseDriver();
  return {state.x / 8, state.y / 8, (state.buttons & 1) != 0, (state.buttons & 2) != 0};
}

void PlaceMouse(int column, int row) { SetMousePixelPosition(column * 8, row * 8); }

void ToggleInsert() {
  toolkit.insertMode = !toolkit.insertMode;
  if (toolkit.insertMode) {
    CursorInsert();
  } else {
    CursorOn();
  }
}

void Beep() {
  Sound(880);
  Pause(150);
  NoSound();
}

void LeftJustifyField(std::string& buffer) {
  while (!buffer.empty() && buffer.front() == ' ') {
    buffer.erase(0, 1);
    buffer += padCharacter;
  }
}

double Power(double x, int n) { return std::pow(x, n); }
