/*
 * Finds the user's character set by briefly putting the environment's LC_CTYPE in force and asking
 * for its codeset. For a set other than UTF-8 it also probes the C library's conversions to fill
 * the two tables. The earlier locale is put back before the result is returned, and one cached
 * result then serves later callers.
 */
#include "platform/text/locale.h"

#include <langinfo.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <string_view>

#include "platform/text/cp437.h"

namespace {

// True when the name of the locale in force says UTF-8.
bool NamesUtf8() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    // The first variable that is set and not empty decides, even if a later one names UTF-8.
    if (value == nullptr || *value == '\0') continue;
    std::string name;
    for (const char* at = value; *at != '\0'; ++at) {
      if (*at != '-' && *at != '_') name += static_cast<char>(*at | 0x20);
    }
    return name.find("utf8") != std::string::npos;
  }
  return false;
}

// The tables of a set of one byte a character, from the locale in force.
void ReadSingleByteSet(LocaleCharacters& locale) {
  for (int code = 0; code < 256; ++code) {
    // A fresh state for each code, since a failed conversion leaves the state unspecified.
    std::mbstate_t state{};
    char bytes[MB_LEN_MAX];
    auto character = static_cast<wchar_t>(Cp437ToUnicode(static_cast<unsigned char>(code)));
    if (std::wcrtomb(bytes, character, &state) == 1) locale.byteOfCode[code] = bytes[0];
  }
  for (int byte = 0x80; byte < 0x100; ++byte) {
    std::wint_t character = std::btowc(byte);
    if (character != WEOF) locale.characterOfByte[byte - 0x80] = static_cast<char32_t>(character);
  }
}

}  // namespace

LocaleCharacters ReadLocaleCharacters() {
  LocaleCharacters locale;
  // Copied, because a later setlocale call may overwrite the string it returned.
  std::string previous = std::setlocale(LC_CTYPE, nullptr);
  if (std::setlocale(LC_CTYPE, "") == nullptr) {
    locale.utf8 = NamesUtf8();
    locale.ascii = !locale.utf8;
  } else {
    std::string_view codeset = nl_langinfo(CODESET);
    locale.utf8 = codeset == "UTF-8";
    locale.ascii = codeset == "ANSI_X3.4-1968";
    // Must run before the old locale is restored, as the conversions follow the locale in force.
    if (!locale.utf8) ReadSingleByteSet(locale);
  }
  std::setlocale(LC_CTYPE, previous.c_str());
  return locale;
}

const LocaleCharacters& UserLocale() {
  static const LocaleCharacters locale = ReadLocaleCharacters();
  return locale;
}
