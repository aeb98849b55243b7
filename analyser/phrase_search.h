// Many phrases looked for in a text at once: one pass over the text tells
// which of them it holds, for the price of a table look-up at every second
// character instead of a search for each phrase.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// A phrase and the bits it sets in a search's result when it is found.
struct Phrase {
  std::string_view text;  // at least 5 characters
  std::uint32_t bits;
};

// The phrases, filed by a hash of four of their characters. Each phrase
// is filed twice: under its characters 1 to 4 and under 2 to 5, so that a
// look at every second position of a text meets every place it can start.
struct PhraseSet {
  static constexpr int maxPhrases = 32;
  static constexpr int slotCount = 4096;
  struct Entry {
    std::uint8_t phrase;  // index into `phrases`
    std::uint8_t offset;  // 0 or 1: how far before the look the phrase starts
    std::uint8_t next;    // the next entry + 1 in the same slot, 0 for none
    std::uint32_t key;    // the four characters it is filed under
  };
  std::array<Phrase, maxPhrases> phrases{};
  std::array<Entry, 2 * maxPhrases> entries{};
  std::array<std::uint8_t, slotCount> firstEntry{};  // entry + 1, 0 for none
  int phraseCount = 0;
  int entryCount = 0;
};

// Files one more phrase (at most `maxPhrases` in all).
void AddPhrase(PhraseSet& set, Phrase phrase);

// The bits of every phrase of the set that occurs in the text (case
// counts), or-ed together; 0 when none does.
std::uint32_t FindPhrases(const PhraseSet& set, std::string_view text);
