#include "analyser/phrase_search.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// The four characters at `at`, as one number.
std::uint32_t KeyAt(const char* at) {
  std::uint32_t key;
  std::memcpy(&key, at, sizeof key);
  return key;
}

// A multiplicative hash of the key to 12 bits.
unsigned SlotOf(std::uint32_t key) { return (key * 2654435761u) >> 20; }

void FileEntry(PhraseSet& set, int phrase, int offset) {
  std::uint32_t key = KeyAt(set.phrases[static_cast<std::size_t>(phrase)].text.data() + offset);
  unsigned slot = SlotOf(key);
  set.entries[static_cast<std::size_t>(set.entryCount)] = {static_cast<std::uint8_t>(phrase),
                                                           static_cast<std::uint8_t>(offset), set.firstEntry[slot], key};
  set.firstEntry[slot] = static_cast<std::uint8_t>(++set.entryCount);
}

// The bits of the phrases filed under `entry` (and the entries after it in
// its slot) that start at or just before `look` in the text. Out of the
// look-up loop: most looks find an empty slot.
[[gnu::noinline]] std::uint32_t PhrasesAt(const PhraseSet& set, std::string_view text, std::size_t look,
                                          std::uint32_t key, unsigned entry) {
  std::uint32_t found = 0;
  for (unsigned e = entry; e != 0; e = set.entries[e - 1].next) {
    const PhraseSet::Entry& filed = set.entries[e - 1];
    if (filed.key != key || look < filed.offset) continue;
    const Phrase& phrase = set.phrases[filed.phrase];
    std::size_t start = look - filed.offset;
    if (start + phrase.text.size() <= text.size() &&
        std::equal(phrase.text.begin(), phrase.text.end(), text.begin() + static_cast<std::ptrdiff_t>(start))) {
      found |= phrase.bits;
    }
  }
  return found;
}

}  // namespace

void AddPhrase(PhraseSet& set, Phrase phrase) {
  if (set.phraseCount == PhraseSet::maxPhrases || phrase.text.size() < 5) {
    throw std::length_error("a phrase set holds at most 32 phrases of at least 5 characters");
  }
  set.phrases[static_cast<std::size_t>(set.phraseCount)] = phrase;
  FileEntry(set, set.phraseCount, 0);
  FileEntry(set, set.phraseCount, 1);
  ++set.phraseCount;
}

std::uint32_t FindPhrases(const PhraseSet& set, std::string_view text) {
  std::uint32_t found = 0;
  for (std::size_t look = 0; look + 4 <= text.size(); look += 2) {
    std::uint32_t key = KeyAt(text.data() + look);
    unsigned entry = set.firstEntry[SlotOf(key)];
    if (entry != 0) found |= PhrasesAt(set, text, look, key, entry);
  }
  return found;
}
