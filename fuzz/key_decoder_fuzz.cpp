// The key decoder over the fuzzed bytes (the first byte picks UTF-8 or a
// set of one byte a character): the keys do not depend on how the bytes
// are cut into reads, every event is a key of its kind, and once flushed
// nothing is pending.
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/terminal/key_decoder.h"

namespace {

// Latin-1: bytes 80-FF are the Unicode characters of the same numbers.
std::vector<char32_t> Latin1Characters() {
  std::vector<char32_t> characters;
  for (char32_t c = 0x80; c <= 0xFF; ++c) characters.push_back(c);
  return characters;
}
const std::vector<char32_t> latin1 = Latin1Characters();

bool SameEvent(const InputEvent& a, const InputEvent& b) {
  return a.kind == b.kind && a.code == b.code && a.mouseButton == b.mouseButton && a.mouseColumn == b.mouseColumn &&
         a.mouseRow == b.mouseRow && a.mouseRelease == b.mouseRelease;
}

bool IsKeyOfItsKind(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::typed:
    case InputEvent::refused:
      return true;
    case InputEvent::extended:
      return event.code != 0;
    case InputEvent::mouse:  // the numbers as reported, never wrapped round
      return event.mouseButton >= 0 && event.mouseColumn >= 0 && event.mouseRow >= 0;
  }
  return false;
}

std::vector<InputEvent> Decode(std::string_view bytes, bool singleByte, std::size_t readSize) {
  KeyDecoder decoder;
  if (singleByte) decoder.singleByteCharacters = latin1.data();
  std::vector<InputEvent> events;
  for (std::size_t at = 0; at < bytes.size(); at += readSize) DecodeInput(decoder, bytes.substr(at, readSize), events);
  FlushDecoder(decoder, events);
  Require(!DecoderPending(decoder), "nothing is pending once flushed");
  return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  bool singleByte = data[0] & 1;
  std::string_view bytes = BytesAsText(data + 1, size - 1);
  std::vector<InputEvent> whole = Decode(bytes, singleByte, bytes.size() + 1);
  std::vector<InputEvent> byteByByte = Decode(bytes, singleByte, 1);
  Require(whole.size() == byteByByte.size() && std::equal(whole.begin(), whole.end(), byteByByte.begin(), SameEvent),
          "the keys are the same however the bytes are cut into reads");
  for (const InputEvent& event : whole) Require(IsKeyOfItsKind(event), "every event is a key of its kind");
  return 0;
}
