#include "platform/runtime_error.h"

#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <string_view>

#include "platform/console.h"

namespace {

bool Between(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

// The length of the valid UTF-8 character that `bytes` start with (its
// first byte above 127), or 0. The second byte's range depends on the
// first, which rules out overlong forms, surrogates and code points past
// U+10FFFF; the later ones are 80 to BF.
std::size_t Utf8CharacterLength(std::string_view bytes) {
  auto at = [bytes](std::size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0; };
  unsigned char first = at(0);
  std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
  unsigned char low = first == 0xE0 ? 0xA0 : first == 0xF0 ? 0x90 : 0x80;
  unsigned char high = first == 0xED ? 0x9F : first == 0xF4 ? 0x8F : 0xBF;
  if (!Between(first, 0xC2, 0xF4) || !Between(at(1), low, high)) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!Between(at(i), 0x80, 0xBF)) return 0;
  }
  return length;
}

// True for the UTF-8 form of a C1 control, U+0080 to U+009F (C2 80 to
// C2 9F): terminals act on these as they do on ESC sequences.
bool Utf8Control(std::string_view bytes) {
  return bytes.size() > 1 && bytes[0] == '\xC2' && static_cast<unsigned char>(bytes[1]) < 0xA0;
}

// How many bytes from the front of `bytes` pass as they are: 0 when the
// first must be escaped.
std::size_t ShownLength(std::string_view bytes, ReportCharset charset) {
  auto first = static_cast<unsigned char>(bytes[0]);
  if (first < 32 || first == 127) return 0;
  if (first < 128 || charset == ReportCharset::singleByte) return 1;
  if (charset == ReportCharset::ascii || Utf8Control(bytes)) return 0;
  return Utf8CharacterLength(bytes);
}

std::string EscapedLocation(std::string_view location, ReportCharset charset) {
  std::string text;
  while (!location.empty()) {
    std::size_t length = ShownLength(location, charset);
    if (length == 0) {
      char escape[5];
      // Without the cast a negative char would be widened with its sign, E9 becoming FFFFFFE9. The
      // four characters and the closing null fill the array exactly.
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(location[0]));
      text += escape;
      length = 1;
    } else {
      text += location.substr(0, length);
    }
    location.remove_prefix(length);
  }
  return text;
}

}  // namespace

void RuntimeError(int number, const std::string& location) {
  throw RuntimeStop{number, location};
}

ReportCharset LocaleReportCharset() {
  std::string previous = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "");
  std::string_view codeset = nl_langinfo(CODESET);
  ReportCharset charset = codeset == "UTF-8"            ? ReportCharset::utf8
                          : codeset == "ANSI_X3.4-1968" ? ReportCharset::ascii
                                                        : ReportCharset::singleByte;
  std::setlocale(LC_CTYPE, previous.c_str());
  return charset;
}

std::string RuntimeErrorReport(const RuntimeStop& stop, ReportCharset charset) {
  return "Runtime error " + std::to_string(stop.number) + " at " + EscapedLocation(stop.location, charset) + ".";
}

int EndAfterStop(const RuntimeStop& stop) {
  ConsoleEnd();
  std::fprintf(stderr, "%s\n", RuntimeErrorReport(stop, LocaleReportCharset()).c_str());
  return stop.number;
}
