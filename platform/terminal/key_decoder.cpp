#include "platform/terminal/key_decoder.h"

#include <cstddef>

#include "platform/terminal/keyboard.h"
#include "platform/text/cp437.h"
#include "platform/text/text.h"

namespace {

constexpr char escape = '\x1B';

// A key as the terminals send it: the bytes after ESC, with any modifier
// parameter taken off, and its PC extended code.
struct KeyEntry {
  std::string_view sequence;
  std::uint8_t code;
};

constexpr KeyEntry keyTable[] = {
    // Cursor keys: CSI normally, SS3 in cursor-key mode.
    {"[A", keyUp},
    {"OA", keyUp},
    {"[B", keyDown},
    {"OB", keyDown},
    {"[C", keyRight},
    {"OC", keyRight},
    {"[D", keyLeft},
    {"OD", keyLeft},
    // Home and End: xterm, cursor-key mode, VT220 style (tmux, Linux console), rxvt.
    {"[H", keyHome},
    {"OH", keyHome},
    {"[1~", keyHome},
    {"[7~", keyHome},
    {"[F", keyEnd},
    {"OF", keyEnd},
    {"[4~", keyEnd},
    {"[8~", keyEnd},
    {"[2~", keyInsert},
    {"[3~", keyDelete},
    {"[5~", keyPageUp},
    {"[6~", keyPageDown},
    // F1-F5: SS3 (xterm, tmux), CSI n~ (rxvt and others), the Linux console's
    // CSI [ X, and CSI X, which is what CSI 1;m X leaves once its modifier is off.
    {"OP", keyF1},
    {"OQ", keyF2},
    {"OR", keyF3},
    {"OS", keyF4},
    {"[11~", keyF1},
    {"[12~", keyF2},
    {"[13~", keyF3},
    {"[14~", keyF4},
    {"[15~", keyF5},
    {"[[A", keyF1},
    {"[[B", keyF2},
    {"[[C", keyF3},
    {"[[D", keyF4},
    {"[[E", keyF5},
    {"[P", keyF1},
    {"[Q", keyF2},
    {"[R", keyF3},
    {"[S", keyF4},
    {"[17~", keyF6},
    {"[18~", keyF7},
    {"[19~", keyF8},
    {"[20~", keyF9},
    {"[21~", keyF10},
    {"[23~", keyF11},
    {"[24~", keyF12},
    // rxvt's own Ctrl+Left and Ctrl+Right.
    {"Od", keyCtrlLeft},
    {"Oc", keyCtrlRight},
    {"[Z", keyShiftTab},
};

// While a CSI sequence waits for its final byte only its first maxCsiLength
// bytes are kept, so `pending` stays small however many parameter bytes
// come. That much is already too long for any key or mouse report, so the
// sequence is swallowed when it ends.
constexpr std::size_t maxCsiLength = 64;

void AddEvent(std::vector<InputEvent>& events, InputEvent::Kind kind, std::uint8_t code) {
  InputEvent event;
  event.kind = kind;
  event.code = code;
  events.push_back(event);
}

// Adds the extended key `code`; 0 (no key) adds nothing.
void AddKey(std::vector<InputEvent>& events, std::uint8_t code) {
  if (code != 0) AddEvent(events, InputEvent::extended, code);
}

// The PC code of an unmodified sequence (the bytes after ESC), or 0 when no
// key sends it.
std::uint8_t LookupKey(std::string_view sequence) {
  for (const KeyEntry& entry : keyTable) {
    if (entry.sequence == sequence) return entry.code;
  }
  return 0;
}

// A decimal number of one to five digits, or -1 for anything else.
int ParseNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > 5) return -1;
  int value = 0;
  for (char digit : digits) {
    if (!ByteInRange(digit, '0', '9')) return -1;
    value = value * 10 + (digit - '0');
  }
  return value;
}

// Ctrl (4 in the modifier parameter less one) turns Left and Right into the
// word moves; every other modifier leaves the key as it is.
std::uint8_t ApplyModifier(std::uint8_t code, int modifier) {
  if (((modifier - 1) & 4) == 0) return code;
  if (code == keyLeft) return keyCtrlLeft;
  if (code == keyRight) return keyCtrlRight;
  return code;
}

// A CSI key in the table's form, with its modifier parameter (1 for none).
struct CsiKey {
  std::string sequence;  // empty when the parameters fit no key
  int modifier = 1;
};

// Takes the modifier off a CSI key: "1;5D" and "D" give "[D", "3;2~" and
// "3~" give "[3~". Letter keys carry a modifier as 1;m, tilde keys as n;m.
CsiKey UnmodifiedCsiKey(std::string_view parameters, char final) {
  std::size_t semicolon = parameters.find(';');
  std::string_view number = parameters.substr(0, semicolon);
  int modifier = 1;
  if (semicolon != std::string_view::npos) {
    modifier = ParseNumber(parameters.substr(semicolon + 1));
    if (modifier < 1) return {};
    if (final != '~') {
      if (number != "1") return {};
      number = {};
    }
  }
  CsiKey key{"[", modifier};
  key.sequence += number;
  key.sequence += final;
  return key;
}

// An SGR mouse report, CSI < b ; x ; y M for a press or motion, m for a
// release; `fields` are the parameters after the "<". Malformed: no event.
void DecodeMouse(std::string_view fields, char final, std::vector<InputEvent>& events) {
  if (final != 'M' && final != 'm') return;
  std::size_t first = fields.find(';');
  std::size_t second = fields.find(';', first + 1);  // npos + 1 searches from 0 and finds none either
  if (second == std::string_view::npos) return;
  InputEvent event;
  event.kind = InputEvent::mouse;
  event.mouseButton = ParseNumber(fields.substr(0, first));
  event.mouseColumn = ParseNumber(fields.substr(first + 1, second - first - 1));
  event.mouseRow = ParseNumber(fields.substr(second + 1));
  event.mouseRelease = final == 'm';
  if (event.mouseButton < 0 || event.mouseColumn < 0 || event.mouseRow < 0) return;
  events.push_back(event);
}

// A complete CSI sequence: its parameter and intermediate bytes, and its
// final byte. Anything that is neither a mouse report nor a key is swallowed.
void InterpretCsi(std::string_view parameters, char final, std::vector<InputEvent>& events) {
  if (!parameters.empty() && parameters[0] == '<') {
    DecodeMouse(parameters.substr(1), final, events);
    return;
  }
  CsiKey key = UnmodifiedCsiKey(parameters, final);
  AddKey(events, ApplyModifier(LookupKey(key.sequence), key.modifier));
}

// A sequence of `prefixLength` bytes (ESC O, or the Linux console's ESC [ [)
// and one byte. Returns the bytes it takes, 0 while incomplete; a control
// or non-ASCII byte in place of the last one cuts the sequence short: the
// prefix is swallowed and that byte is decoded afresh.
std::size_t DecodeOneByteKey(std::string_view bytes, std::size_t prefixLength, std::vector<InputEvent>& events) {
  if (bytes.size() <= prefixLength) return 0;
  if (!ByteInRange(bytes[prefixLength], 0x20, 0x7E)) return prefixLength;
  AddKey(events, LookupKey(bytes.substr(1, prefixLength)));
  return prefixLength + 1;
}

// A CSI sequence; `bytes` starts with ESC [. Returns the bytes it takes, 0
// while incomplete. A byte that fits no CSI (ESC, a control, non-ASCII) cuts
// the sequence short: what came before it is swallowed and that byte is
// decoded afresh.
std::size_t DecodeCsi(std::string_view bytes, std::vector<InputEvent>& events) {
  if (bytes.size() < 3) return 0;
  if (bytes[2] == '[') return DecodeOneByteKey(bytes, 3, events);
  std::size_t end = 2;
  while (end < bytes.size() && ByteInRange(bytes[end], 0x20, 0x3F)) ++end;
  if (end == bytes.size()) return 0;
  if (!ByteInRange(bytes[end], 0x40, 0x7E)) return end;
  InterpretCsi(bytes.substr(2, end - 2), bytes[end], events);
  return end + 1;
}

// A typed character of code page 437 code `code`, or refused for -1.
void AddCharacter(std::vector<InputEvent>& events, int code) {
  if (code < 0) {
    AddEvent(events, InputEvent::refused, 0);
  } else {
    AddEvent(events, InputEvent::typed, static_cast<std::uint8_t>(code));
  }
}

// A typed UTF-8 character: its code page 437 code, or refused when it has
// none or is malformed. Returns the bytes it takes, 0 while incomplete.
std::size_t DecodeUtf8(std::string_view bytes, std::vector<InputEvent>& events) {
  Utf8Scan character = ScanUtf8(bytes);
  if (character.length == 0) return 0;
  AddCharacter(events, character.valid ? Utf8ToCp437(character.codePoint) : -1);
  return character.length;
}

// A typed character of a set of one byte a character: its code page 437
// code, or refused when it has none.
void DecodeSingleByte(const char32_t* characters, unsigned char byte, std::vector<InputEvent>& events) {
  char32_t character = characters[byte - 0x80];
  AddCharacter(events, character == 0 ? -1 : Utf8ToCp437(character));
}

// Alt with a key arrives as ESC and the key's character, and gives no key.
// Returns the bytes it takes (the whole character), 0 while incomplete.
std::size_t AltKeyLength(const KeyDecoder& decoder, std::string_view bytes) {
  if (static_cast<unsigned char>(bytes[1]) < 0x80 || decoder.singleByteCharacters != nullptr) return 2;
  std::size_t length = ScanUtf8(bytes.substr(1)).length;
  return length == 0 ? 0 : 1 + length;
}

// Bytes starting with ESC: the Esc key when another ESC follows, a CSI or
// SS3 sequence, or Alt with a key. Returns the bytes it takes, 0 while
// incomplete (a lone ESC waits for more, or for FlushDecoder).
std::size_t DecodeEscape(const KeyDecoder& decoder, std::string_view bytes, std::vector<InputEvent>& events) {
  if (bytes.size() < 2) return 0;
  switch (bytes[1]) {
    case escape:
      AddEvent(events, InputEvent::typed, 27);
      return 1;
    case '[':
      return DecodeCsi(bytes, events);
    case 'O':
      return DecodeOneByteKey(bytes, 2, events);
    default:
      return AltKeyLength(decoder, bytes);
  }
}

// A single byte below 80 other than ESC: Enter, Backspace or a character.
void DecodeByte(unsigned char byte, bool afterReturn, std::vector<InputEvent>& events) {
  if (byte == '\n' && afterReturn) return;  // CR LF is one Enter
  if (byte == '\r' || byte == '\n') byte = 13;
  if (byte == 0x7F) byte = 8;
  AddEvent(events, InputEvent::typed, byte);
}

// Decodes the item at the front of `bytes`. Returns the bytes it takes, 0
// while it is incomplete.
std::size_t DecodeItem(KeyDecoder& decoder, std::string_view bytes, std::vector<InputEvent>& events) {
  auto first = static_cast<unsigned char>(bytes[0]);
  std::size_t used = 1;
  if (first == escape) {
    used = DecodeEscape(decoder, bytes, events);
  } else if (first >= 0x80 && decoder.singleByteCharacters != nullptr) {
    DecodeSingleByte(decoder.singleByteCharacters, first, events);
  } else if (first >= 0x80) {
    used = DecodeUtf8(bytes, events);
  } else {
    DecodeByte(first, decoder.afterReturn, events);
  }
  if (used > 0) decoder.afterReturn = first == '\r';
  return used;
}

}  // namespace

void DecodeInput(KeyDecoder& decoder, std::string_view bytes, std::vector<InputEvent>& events) {
  decoder.pending.append(bytes);
  std::string_view rest = decoder.pending;
  while (!rest.empty()) {
    std::size_t used = DecodeItem(decoder, rest, events);
    if (used == 0) break;
    rest.remove_prefix(used);
  }
  decoder.pending.erase(0, decoder.pending.size() - rest.size());
  // Only an unfinished CSI sequence can be this long.
  if (decoder.pending.size() > maxCsiLength) decoder.pending.resize(maxCsiLength);
}

bool DecoderPending(const KeyDecoder& decoder) { return !decoder.pending.empty(); }

void FlushDecoder(KeyDecoder& decoder, std::vector<InputEvent>& events) {
  if (decoder.pending.empty()) return;
  if (decoder.pending.size() == 1 && decoder.pending[0] == escape) {
    AddEvent(events, InputEvent::typed, 27);
  } else if (decoder.pending[0] != escape) {
    AddEvent(events, InputEvent::refused, 0);  // half a UTF-8 character
  }
  decoder.pending.clear();
  decoder.afterReturn = false;
}
