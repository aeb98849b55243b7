#include "screen/form_editor.h"

#include <cmath>

#include "platform/cells.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/system.h"
#include "platform/text.h"
#include "screen/primitives.h"

namespace {

// Exit codes of a field that are no extended key.
constexpr std::int16_t exitEscape = 0;
constexpr std::int16_t exitEnter = 1;

// The mouse's text cell that GetFormKey centres the pointer on.
constexpr int mouseCentreColumn = 40;
constexpr int mouseCentreRow = 13;

// The number in `count` characters of the FieldSpec from `start` (from 1):
// digits after optional blanks, else 0.
int FieldSpecNumber(std::string_view fieldSpec, int start, int count) {
  std::string piece(TakePiece(fieldSpec, start, count));
  std::size_t at = piece.find_first_not_of(' ');
  if (at == std::string::npos) return 0;
  int number = 0;
  for (; at < piece.size(); ++at) {
    if (piece[at] < '0' || piece[at] > '9') return 0;
    number = number * 10 + (piece[at] - '0');
  }
  return number;
}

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
void WriteBuffer(int row, int column, const std::string& buffer) {
  MoveCursor(column, row);
  WriteText(buffer);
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

// Puts a typed character into the buffer at cursor position p, by
// overwrite or insert; true when it went into the field (neither refused
// nor lost after the last position).
bool TypeCharacter(std::string& buffer, int& p, char character, char type, int width) {
  if (toolkit.upperCaseInput && character >= 'a' && character <= 'z') character = static_cast<char>(character - 32);
  if (RefusedCharacter(character, type)) {
    Beep();
    return false;
  }
  bool goesIn = p < width;
  if (toolkit.insertMode) {
    buffer.insert(static_cast<std::size_t>(p), 1, character);
    buffer.resize(static_cast<std::size_t>(width));
  } else {
    if (p == 0) buffer = RepeatChar(width, padCharacter);
    if (goesIn) buffer[static_cast<std::size_t>(p)] = character;
  }
  ++p;
  return goesIn;
}

// Removes the character at index `at`, a pad character coming in at the end.
void RemoveCharacter(std::string& buffer, int at) {
  buffer.erase(static_cast<std::size_t>(at), 1);
  buffer += padCharacter;
}

// Acts on one key; true when it ends the field (exitKey then set). Typing,
// Del and Backspace that change the text set `edited`; moving keys do not.
bool ActOnKey(FormKey key, std::string& buffer, int& p, char type, int width, int row, int column,
              std::int16_t& exitKey, bool& edited) {
  if (key.character == 0) {
    switch (key.extendedCode) {
      case keyLeft: --p; return false;
      case keyRight: ++p; return false;
      case keyCtrlLeft:
        if (p == 0) Beep();
        p = 0;
        return false;
      case keyCtrlRight:
        p = width;
        while (p > 0 && buffer[static_cast<std::size_t>(p - 1)] == padCharacter) --p;
        return false;
      case keyInsert: ToggleInsert(); return false;
      case keyDelete:
        if (p < width) {
          edited = true;
          RemoveCharacter(buffer, p);
          WriteBuffer(row, column, buffer);
        }
        return false;
      default: exitKey = key.extendedCode; return true;
    }
  }
  switch (key.character) {
    case 27: exitKey = exitEscape; return true;
    case 13: exitKey = exitEnter; return true;
    case 8:
      if (p > 0) {
        edited = true;
        RemoveCharacter(buffer, p - 1);
        WriteBuffer(row, column, buffer);
        --p;
      } else {
        Beep();
      }
      return false;
    default:
      if (TypeCharacter(buffer, p, key.character, type, width)) edited = true;
      WriteBuffer(row, column, buffer);
      if (p > width) {
        p = width;
        Beep();
      }
      return false;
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

FieldLayout ParseFieldSpec(std::string_view fieldSpec) {
  FieldLayout layout;
  char type = fieldSpec.empty() ? '\0' : fieldSpec[0];
  layout.type = type >= 'a' && type <= 'z' ? static_cast<char>(type - 32) : type;
  layout.row = FieldSpecNumber(fieldSpec, 2, 2);
  layout.column = FieldSpecNumber(fieldSpec, 4, 2);
  layout.width = FieldSpecNumber(fieldSpec, 6, 2);
  std::string mark(TakePiece(fieldSpec, 8, 1));
  if (layout.type == 'N') layout.decimals = FieldSpecNumber(mark, 1, 1);
  if (layout.type == 'S') toolkit.upperCaseInput = mark == "C" || mark == "c";
  return layout;
}

void EditForm(std::span<const std::string> fieldSpecs, std::span<std::string> values, std::int16_t count,
              std::int16_t& exitKey, std::int16_t& currentField, bool editMode, std::uint8_t editAttribute,
              std::uint8_t normalAttribute) {
  SetTextAttribute(normalAttribute);
  for (int i = 1; i <= count; ++i) {
    FieldLayout field = ParseFieldSpec(fieldSpecs[i - 1]);
    MoveCursor(field.column, field.row);
    const std::string& value = values[i - 1];
    std::string shown = field.type == 'N' ? RealToText(ValueNumber(value), field.width, field.decimals) : value;
    WriteText(LimitText(shown, static_cast<std::size_t>(field.width)));
  }
  if (!editMode) return;
  int i = currentField;
  while (i <= count) {
    FieldLayout field = ParseFieldSpec(fieldSpecs[i - 1]);
    EditField(field.row, field.column, values[i - 1], field.type, field.width, field.decimals, exitKey,
              editAttribute, normalAttribute);
    currentField = static_cast<std::int16_t>(i);
    if (exitKey == exitEnter || exitKey == keyDown) {
      i = i < count ? i + 1 : 1;
      exitKey = exitEnter;
    } else if (exitKey == keyHome) {
      i = 1;
    } else if (exitKey == keyUp) {
      i = i > 1 ? i - 1 : count;
    } else if (exitKey == keyEnd) {
      i = count;
    } else {
      break;
    }
  }
}

void EditField(int row, int column, std::string& value, char type, int width, int decimals, std::int16_t& exitKey,
               std::uint8_t editAttribute, std::uint8_t normalAttribute) {
  std::uint8_t notedAttribute = CurrentTextAttribute();
  std::string buffer = StartingText(value, type, width, decimals);
  LeftJustifyField(buffer);
  buffer = FitToWidth(buffer, width);
  PadTrailingBlanks(buffer);
  SetTextAttribute(editAttribute);
  WriteBuffer(row, column, buffer);
  int p = 0;
  bool edited = false;
  for (;;) {
    if (p < 0) {
      p = 0;
      Beep();
    }
    if (p > width) {
      p = width;
      Beep();
    }
    MoveCursor(column + p, row);
    if (!ActOnKey(GetFormKey(), buffer, p, type, width, row, column, exitKey, edited)) continue;

    // A value longer than its field was shown cut; unless its text was
    // edited it comes back whole, so that opening and saving a file keeps it.
    bool keptWhole = !edited && value.size() > static_cast<std::size_t>(width);
    SetTextAttribute(normalAttribute);
    MoveCursor(column, row);
    std::string text = FinishedText(buffer);
    double number = 0;
    if (type == 'N' && !keptWhole) {
      text = text.substr(0, text.find(' '));
      number = ValueNumber(text);
      if (!NumberInRange(number, width, decimals)) {
        Beep();
        buffer = FitToWidth(text, width);
        p = 0;
        SetTextAttribute(editAttribute);
        WriteBuffer(row, column, buffer);
        continue;
      }
      text = RealToText(number, width, decimals);
    }
    WriteText(text);
    if (toolkit.insertMode) ToggleInsert();
    toolkit.upperCaseInput = false;
    if (!keptWhole) value = type == 'N' && number == 0 ? std::string() : LimitText(text, maxConfigValueLength);
    SetTextAttribute(notedAttribute);
    return;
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
