/*
 * Turns a failed operation into an exception that carries an error number and a location, and that
 * exception into one line of text and an exit code. RuntimeError throws, and EndAfterStop gives
 * the terminal back before it prints to standard error. Both forms of the report pass the location
 * through the same escaping and differ only in the meaning put after the number.
 */
#include "platform/system/runtime_error.h"

#include <cstdio>
#include <string_view>

#include "platform/terminal/console.h"
#include "platform/text/locale.h"
#include "platform/text/text.h"

namespace {

// How many bytes from the front of `bytes` pass as they are: 0 when the
// first must be escaped.
std::size_t ShownLength(std::string_view bytes, ReportCharset charset) {
  // Needs at least one byte. The cast matters where char is signed: 0xE9 would otherwise be
  // negative and count as a control below 32.
  auto first = static_cast<unsigned char>(bytes[0]);
  if (first < 32 || first == 127) return 0;
  if (first < 128) return 1;
  // 0x80 to 0x9F, and U+0080 to U+009F, are the C1 controls: terminals act
  // on them as on ESC.
  if (charset == ReportCharset::singleByte) return first >= 0xA0 ? 1 : 0;
  if (charset == ReportCharset::ascii) return 0;
  // A valid character passes whole: C3 A9 gives 2. C2 85 is valid too but is U+0085, so it gives 0
  // and comes out as \xC2\x85, one byte per turn of the caller's loop.
  Utf8Scan character = ScanUtf8(bytes);
  bool shown = character.valid && character.codePoint >= 0xA0;
  return shown ? character.length : 0;
}

std::string EscapedLocation(std::string_view location, ReportCharset charset) {
  std::string text;
  while (!location.empty()) {
    std::size_t length = ShownLength(location, charset);
    if (length == 0) {
      // Room for a backslash, x, two hex digits and the closing zero.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(location[0]));
      text += escape;
      length = 1;
    } else {
      text += location.substr(0, length);
    }
    // The length is at least 1 here, as an escaped byte counts as one, so the loop ends.
    location.remove_prefix(length);
  }
  return text;
}

// "Runtime error NUMBER at LOCATION.", the location escaped.
std::string ReportOf(const std::string& number, std::string_view location, ReportCharset charset) {
  return "Runtime error " + number + " at " + EscapedLocation(location, charset) + ".";
}

}  // namespace

void RuntimeError(int number, const std::string& location) { throw RuntimeStop{number, location}; }

ReportCharset ReportCharsetOf(const LocaleCharacters& locale) {
  if (locale.utf8) return ReportCharset::utf8;
  return locale.ascii ? ReportCharset::ascii : ReportCharset::singleByte;
}

std::string RuntimeErrorReport(const RuntimeStop& stop, ReportCharset charset) {
  return ReportOf(std::to_string(stop.number), stop.location, charset);
}

std::string_view RuntimeErrorMeaning(int number) {
  switch (number) {
    case fileNotFound:
      return "file not found";
    case pathNotFound:
      return "path not found";
    case tooManyOpenFiles:
      return "too many open files";
    case accessDenied:
      return "access denied";
    case diskReadError:
      return "disk read error";
    case diskWriteError:
      return "disk write error";
    case invalidNumericFormat:
      return "invalid numeric format";
    // An empty meaning makes RuntimeErrorLine leave out the parentheses.
    default:
      return {};
  }
}

std::string RuntimeErrorLine(const RuntimeStop& stop, ReportCharset charset) {
  std::string number = std::to_string(stop.number);
  std::string_view meaning = RuntimeErrorMeaning(stop.number);
  if (!meaning.empty()) number += " (" + std::string(meaning) + ")";
  return ReportOf(number, stop.location, charset);
}

int EndAfterStop(const RuntimeStop& stop) {
  ConsoleEnd();
  std::fprintf(stderr, "%s\n", RuntimeErrorLine(stop, ReportCharsetOf(UserLocale())).c_str());
  return stop.number;
}
