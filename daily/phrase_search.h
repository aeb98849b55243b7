// Many phrases looked for in a text at once: one pass over the text tells
// which of them it holds. A window as long as the shortest phrase moves
// along the text; its last two characters, by a table of pairs, tell how
// far it may move on without passing the start of any phrase, most
// often four characters.
// Only where that is none are the phrases that start at the window looked
// up, by their first four characters.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// A phrase and the bits it sets in a search's result when it is found.
struct Phrase {
  std::string_view text;  // at least `windowLength` characters
  std::uint32_t bits;
};

struct PhraseSet {
  static constexpr int maxPhrases = 32;
  static constexpr int slotCount = 4096;
  static constexpr int pairCount = 1 << 15;
  static constexpr int windowLength = 5;
  struct Entry {
    std::uint8_t phrase;  // index into `phrases`
    std::uint8_t next;    // the next entry + 1 in the same slot, 0 for none
    std::uint32_t key;    // the phrase's first four characters
  };
  std::array<Phrase, maxPhrases> phrases{};
  // The phrases filed by a hash of their first four characters.
  std::array<Entry, maxPhrases> entries{};
  std::array<std::uint8_t, slotCount> firstEntry{};  // entry + 1, 0 for none
  // By the two characters ending the window: how far the window may move
  // on. A pair at index j of some phrase's first `windowLength` characters
  // allows only as far as that phrase's window end, the others the whole
  // window but one character.
  std::array<std::uint8_t, pairCount> shift = [] {
    std::array<std::uint8_t, pairCount> whole;
    whole.fill(windowLength - 1);
    return whole;
  }();
  int phraseCount = 0;
};

// Files one more phrase (at most `maxPhrases` in all).
void AddPhrase(PhraseSet& set, Phrase phrase);

// The bits of every phrase of the set that occurs in the text (case
// counts), or-ed together; 0 when none does.
std::uint32_t FindPhrases(const PhraseSet& set, std::string_view text);
