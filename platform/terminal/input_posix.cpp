// The keyboard, the mouse and the speaker on a POSIX terminal. Keys are
// read from standard input, terminal or not, through the key decoder, as
// characters of the user's locale; once that input has ended every key is
// Esc. The mouse is the terminal's, when standard input is one and the
// screen is shown on one: a virtual pointer that SetMousePixelPosition
// places and the real pointer's motion moves.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <string_view>
#include <vector>

#include "platform/terminal/console.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal_posix.h"
#include "platform/text/locale.h"

namespace {

constexpr int sequenceWaitMs = 50;  // how long the rest of a sequence may take to come
constexpr int keyWaitMs = 20;       // KeyPressed waits this long, so a polling loop does not spin
constexpr int pointerRightEdge = 639;
constexpr int pointerBottomEdge = 199;
constexpr int leftButton = 1;
constexpr int rightButton = 2;

// Typed characters in the user's locale: UTF-8, or one byte a character.
KeyDecoder LocaleDecoder() {
  KeyDecoder decoder;
  if (!UserLocale().utf8) decoder.singleByteCharacters = UserLocale().characterOfByte;
  return decoder;
}

struct Input {
  KeyDecoder decoder = LocaleDecoder();
  std::deque<InputEvent> keys;  // typed and extended keys not yet read
  bool ended = false;           // standard input has ended (or failed)
  int heldExtendedCode = -1;    // the code that follows a 0 from ReadKey
  int pointerX = 0;             // the virtual pointer, pixels
  int pointerY = 0;
  int reportedColumn = -1;  // the real pointer's cell at the last report, -1 none yet
  int reportedRow = -1;
  int buttons = 0;  // buttons held down
  int pressed = 0;  // buttons pressed since the last reading, released or not
};

Input input;

// A mouse report: the pointer moved by the real pointer's motion, the
// buttons pressed or released (the wheel is left alone).
void TakeMouseReport(const InputEvent& report) {
  int column = report.mouseColumn - 1;
  int row = report.mouseRow - 1;
  if (input.reportedColumn >= 0) {
    input.pointerX = std::clamp(input.pointerX + (column - input.reportedColumn) * 8, 0, pointerRightEdge);
    input.pointerY = std::clamp(input.pointerY + (row - input.reportedRow) * 8, 0, pointerBottomEdge);
  }
  input.reportedColumn = column;
  input.reportedRow = row;
  if (report.mouseButton & (32 | 64)) return;  // motion or wheel
  int button = report.mouseButton & 3;
  int bit = button == 0 ? leftButton : button == 2 ? rightButton : 0;
  if (report.mouseRelease) {
    input.buttons &= ~bit;
  } else {
    input.buttons |= bit;
    input.pressed |= bit;
  }
}

void TakeEvents(const std::vector<InputEvent>& events) {
  for (const InputEvent& event : events) {
    switch (event.kind) {
      case InputEvent::typed:
      case InputEvent::extended:
        input.keys.push_back(event);
        break;
      case InputEvent::mouse:
        TakeMouseReport(event);
        break;
      case InputEvent::refused:
        Sound(880);
        break;
    }
  }
}

// Waits up to `timeoutMs` (-1: for ever) for bytes on standard input and
// decodes what came; false when nothing came. At the end of the input the
// decoder gives up what it holds.
bool ReadBytes(int timeoutMs, std::vector<InputEvent>& events) {
  pollfd ready{STDIN_FILENO, POLLIN, 0};
  if (poll(&ready, 1, timeoutMs) <= 0) return false;
  char bytes[4096];
  ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (count <= 0) {
    input.ended = true;
    FlushDecoder(input.decoder, events);
    return false;
  }
  DecodeInput(input.decoder, std::string_view(bytes, static_cast<std::size_t>(count)), events);
  return true;
}

// Takes in what standard input has within `timeoutMs`; a sequence that is
// cut short gets a little longer to complete, then is taken as it stands
// (a lone Esc is the Esc key).
void ReadInput(int timeoutMs) {
  if (input.ended) return;
  std::vector<InputEvent> events;
  ReadBytes(timeoutMs, events);
  while (!input.ended && DecoderPending(input.decoder)) {
    if (!ReadBytes(sequenceWaitMs, events) && !input.ended) FlushDecoder(input.decoder, events);
  }
  TakeEvents(events);
}

bool KeyWaiting() { return input.heldExtendedCode >= 0 || !input.keys.empty() || input.ended; }

}  // namespace

bool KeyPressed() {
  PresentScreen();
  if (!KeyWaiting()) ReadInput(keyWaitMs);
  return KeyWaiting();
}

char ReadKey() {
  if (input.heldExtendedCode >= 0) {
    char code = static_cast<char>(input.heldExtendedCode);
    input.heldExtendedCode = -1;
    return code;
  }
  while (!KeyWaiting()) {
    PresentScreen();  // again after a signal woke the wait (a resize repaints)
    ReadInput(-1);
  }
  if (input.keys.empty()) return 27;
  InputEvent key = input.keys.front();
  input.keys.pop_front();
  if (key.kind == InputEvent::typed) return static_cast<char>(key.code);
  input.heldExtendedCode = key.code;
  return 0;
}

bool MouseDriverInstalled() { return isatty(STDIN_FILENO) != 0 && ConsoleOnTerminal(); }

int ResetMouseDriver() { return MouseDriverInstalled() ? 2 : 0; }

void SetMousePixelPosition(int x, int y) {
  input.pointerX = std::clamp(x, 0, pointerRightEdge);
  input.pointerY = std::clamp(y, 0, pointerBottomEdge);
}

MouseDriverState ReadMouseDriver() {
  EnableMouseReporting();
  ReadInput(0);
  MouseDriverState state{input.pointerX, input.pointerY, input.buttons | input.pressed};
  input.pressed = 0;
  return state;
}

void Sound(int) { RingBell(); }

void NoSound() {}
