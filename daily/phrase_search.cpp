#include "daily/phrase_search.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// The characters at `at` read as one number of their size.
template <typename Number>
Number CharactersAt(const char* at) {
  Number characters;
  std::memcpy(&characters, at, sizeof characters);
  return characters;
}

// A multiplicative hash to 12 bits.
unsigned SlotOf(std::uint32_t key) { return (key * 2654435761u) >> 20; }

// The entry of the two characters at `at` in the shift table: the first
// whole and the second's low seven bits, a few steps cheaper than a hash
// at every move of the window. Pairs that share an entry (a second
// character past 127 shares that of the one 128 below) only move on less.
unsigned PairAt(const char* at) { return CharactersAt<std::uint16_t>(at) & (PhraseSet::pairCount - 1); }

// Whether the phrase's characters after its first four (the key's, equal
// already) stand at `text`: compared as numbers of four or eight, the last
// one ending at the phrase's end, overlapping the ones before it where the
// phrase is shorter. Reads no character past `length` of either.
static_assert(PhraseSet::windowLength >= 4, "a phrase is at least its key");
bool RestEqual(const char* phrase, const char* text, std::size_t length) {
  if (length <= 8)
    return CharactersAt<std::uint32_t>(phrase + length - 4) == CharactersAt<std::uint32_t>(text + length - 4);
  for (std::size_t i = 4; i + 8 < length; i += 8) {
    if (CharactersAt<std::uint64_t>(phrase + i) != CharactersAt<std::uint64_t>(text + i)) return false;
  }
  return CharactersAt<std::uint64_t>(phrase + length - 8) == CharactersAt<std::uint64_t>(text + length - 8);
}

// The bits of the phrases filed under `entry` (and the entries after it in
// its slot) that start at `start` in the text. Out of the search's loop:
// most windows move on.
[[gnu::noinline]] std::uint32_t PhrasesAt(const PhraseSet& set, std::string_view text, std::size_t start,
                                          std::uint32_t key, unsigned entry) {
  std::uint32_t found = 0;
  for (unsigned e = entry; e != 0; e = set.entries[e - 1].next) {
    const PhraseSet::Entry& filed = set.entries[e - 1];
    if (filed.key != key) continue;
    const Phrase& phrase = set.phrases[filed.phrase];
    std::size_t length = phrase.text.size();
    if (start + length <= text.size() && RestEqual(phrase.text.data(), text.data() + start, length))
      found |= phrase.bits;
  }
  return found;
}

}  // namespace

void AddPhrase(PhraseSet& set, Phrase phrase) {
  if (set.phraseCount == PhraseSet::maxPhrases || phrase.text.size() < PhraseSet::windowLength) {
    throw std::length_error("a phrase set holds at most 32 phrases of at least 5 characters");
  }
  auto index = static_cast<std::size_t>(set.phraseCount++);
  set.phrases[index] = phrase;
  std::uint32_t key = CharactersAt<std::uint32_t>(phrase.text.data());
  unsigned slot = SlotOf(key);
  set.entries[index] = {static_cast<std::uint8_t>(index), set.firstEntry[slot], key};
  set.firstEntry[slot] = static_cast<std::uint8_t>(index + 1);
  for (int j = 0; j + 1 < PhraseSet::windowLength; ++j) {
    auto toWindowEnd = static_cast<std::uint8_t>(PhraseSet::windowLength - 2 - j);
    std::uint8_t& shift = set.shift[PairAt(phrase.text.data() + j)];
    shift = std::min(shift, toWindowEnd);
  }
}

std::uint32_t FindPhrases(const PhraseSet& set, std::string_view text) {
  constexpr std::size_t last = PhraseSet::windowLength - 1;  // the window's last character
  std::uint32_t found = 0;
  for (std::size_t end = last; end < text.size();) {
    std::uint8_t shift = set.shift[PairAt(text.data() + end - 1)];
    if (shift != 0) {
      end += shift;
      continue;
    }
    std::size_t start = end - last;
    std::uint32_t key = CharactersAt<std::uint32_t>(text.data() + start);
    unsigned entry = set.firstEntry[SlotOf(key)];
    if (entry != 0) found |= PhrasesAt(set, text, start, key, entry);
    ++end;
  }
  return found;
}
