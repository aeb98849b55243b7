// The one-pass search for many phrases against a plain search for each.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "daily/phrase_search.h"

namespace {

const std::vector<std::string_view> phrases = {"READY FOR CALLS",
                                               "EVENT",
                                               "on locally",
                                               "0 bps",
                                               "7 bps",
                                               "downloaded from",
                                               "DOOR #:",
                                               "Bulletin",
                                               "Birthday Greeting Displayed",
                                               "Off by DROPPING CARRIER",
                                               "Time Logged:",
                                               "EVENTS"};

PhraseSet MakeSet() {
  PhraseSet set;
  for (std::size_t k = 0; k < phrases.size(); ++k) AddPhrase(set, {phrases[k], 1u << k});
  return set;
}

std::uint32_t SearchEach(std::string_view text, const std::vector<std::string_view>& set = phrases) {
  std::uint32_t found = 0;
  for (std::size_t k = 0; k < set.size(); ++k) {
    if (text.find(set[k]) != std::string_view::npos) found |= 1u << k;
  }
  return found;
}

TEST(PhraseSearch, FindsWhatASearchForEachPhraseFinds) {
  PhraseSet set = MakeSet();
  const std::string cases[] = {
      "",
      "EVEN",
      "EVENT",     // the whole text, from an even position
      "xEVENT",    // from an odd one
      "xxEVENTS",  // one phrase inside another
      "12:00 READY FOR CALLS",
      "at 300 bps, at 57 bps",
      "Bulletin Birthday Greeting Displaye",  // the second one cut short at the end
      "DOOR #:DOOR #",
      "Time Logged: 5 with 55 left",
      std::string("EV\0ENT on locally", 17),
      "!1{e Logged: 5 with",  // a key of the same slot as "Time Logged:"'s, not its key
  };
  for (const std::string& text : cases) EXPECT_EQ(FindPhrases(set, text), SearchEach(text)) << text;

  // Random texts made of pieces of the phrases, at every offset.
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    int pieces = static_cast<int>(random() % 6);
    for (int piece = 0; piece < pieces; ++piece) {
      std::string_view phrase = phrases[random() % phrases.size()];
      std::size_t from = random() % 3 == 0 ? random() % phrase.size() : 0;
      std::size_t length = random() % 4 == 0 ? random() % (phrase.size() - from + 1) : phrase.size() - from;
      text += phrase.substr(from, length);
      text.append(random() % 3, static_cast<char>("x @#:"[random() % 5]));
    }
    ASSERT_EQ(FindPhrases(set, text), SearchEach(text)) << text;
  }
}

// Phrase sets of their own over a small alphabet, so that phrases share
// their starts, one phrase's start is a shifted copy of another's ("xxABy",
// "ABzzz") and the two-character pairs that limit the window's moves collide.
TEST(PhraseSearch, RandomPhraseSetsFindWhatASearchForEachFinds) {
  auto check = [](const std::vector<std::string_view>& set, std::string_view text) {
    PhraseSet search;
    for (std::size_t k = 0; k < set.size(); ++k) AddPhrase(search, {set[k], 1u << k});
    return FindPhrases(search, text) == SearchEach(text, set);
  };
  EXPECT_TRUE(check({"xxABy", "ABzzz"}, "xxABzzz"));
  EXPECT_TRUE(check({"xxABy", "ABzzz"}, "xABzzzx"));
  EXPECT_TRUE(check({"ABzzz", "xxABy"}, "qxxAByq"));
  EXPECT_TRUE(check({"ABCDE", "ABCDEF", "BCDEF"}, "ABCDEF"));
  EXPECT_TRUE(check({"aaaaa", "aaaab"}, "aaaaaaab"));

  std::mt19937 random(11);
  auto randomText = [&random](std::size_t length) {
    std::string text;
    for (std::size_t k = 0; k < length; ++k) text += "ABxyz "[random() % 6];
    return text;
  };
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::string> texts;
    int count = 1 + static_cast<int>(random() % 12);
    for (int k = 0; k < count; ++k) texts.push_back(randomText(5 + random() % 5));
    // Now and then a phrase that begins with a shifted piece of another's start.
    if (count > 1 && random() % 2 == 0) texts[1] = texts[0].substr(random() % 3) + randomText(3);
    std::vector<std::string_view> set(texts.begin(), texts.end());
    for (int k = 0; k < 20; ++k) {
      std::string text = randomText(random() % 40);
      // A phrase put in whole at a random place, most times.
      if (random() % 4 != 0) text.insert(random() % (text.size() + 1), set[random() % set.size()]);
      ASSERT_TRUE(check(set, text)) << "text '" << text << "', first phrase '" << set[0] << "'";
    }
  }
}

TEST(PhraseSearch, PhrasesMaySetTheSameBits) {
  PhraseSet set;
  AddPhrase(set, {"0 bps", 1});
  AddPhrase(set, {"9 bps", 1});
  AddPhrase(set, {"Time Logged:", 2});
  EXPECT_EQ(FindPhrases(set, "at 19 bps"), 1u);
  EXPECT_EQ(FindPhrases(set, "at 10 bps Time Logged: 9 bps"), 3u);
  EXPECT_EQ(FindPhrases(set, "at 5 bps"), 0u);
}

// A text that holds a phrase but for one character, at every place of it
// and for phrases of every length, is not found; the phrase itself is. The
// character differs by its high bit alone, which the window's pairs do
// not tell apart.
TEST(PhraseSearch, OneCharacterOffIsNotThePhrase) {
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";
  for (std::size_t length = PhraseSet::windowLength; length <= letters.size(); ++length) {
    std::string phrase = letters.substr(0, length);
    PhraseSet set;
    AddPhrase(set, {phrase, 1});
    EXPECT_EQ(FindPhrases(set, "<" + phrase + ">"), 1u) << phrase;
    for (std::size_t at = 0; at < length; ++at) {
      std::string text = "<" + phrase + ">";
      text[1 + at] = static_cast<char>(text[1 + at] ^ 0x80);
      EXPECT_EQ(FindPhrases(set, text), 0u) << text;
    }
  }
}

}  // namespace
