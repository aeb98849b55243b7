// Writes a synthetic BBS activity log for load tests and benchmarks:
//
//   generate_log [--calls-only] LINES SEED > FILE
//
// Exactly LINES lines, each ending in CR LF. The same arguments give the
// same bytes. Calls follow one another through the day: a logon line (a
// modem speed or a local logon), a few event lines, then "Time Logged:";
// between calls the BBS now and then waits for calls or runs an event.
// With --calls-only each call is its logon line and its "Time Logged:"
// line and nothing else: every line is one that makes a caller's row.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

namespace {

std::mt19937 generator;

// Multiply-shift instead of std::uniform_int_distribution, whose results
// differ between standard libraries: the bytes depend on the seed alone.
int RandomBelow(int n) {
  return static_cast<int>((static_cast<std::uint64_t>(generator()) * static_cast<std::uint64_t>(n)) >> 32);
}

template <std::size_t N>
const char* Pick(const char* const (&choices)[N]) {
  return choices[RandomBelow(static_cast<int>(N))];
}

// --- Output: one large buffer, written with fwrite when nearly full. ---

constexpr std::size_t bufferSize = std::size_t{1} << 20;
constexpr std::size_t longestLine = 256;
char buffer[bufferSize];
std::size_t used = 0;
std::size_t lineStart = 0;
long long linesLeft = 0;

void Flush() {
  if (std::fwrite(buffer, 1, used, stdout) != used) {
    std::perror("generate_log: write");
    std::exit(1);
  }
  used = 0;
}

void Put(std::string_view text) {
  std::memcpy(buffer + used, text.data(), text.size());
  used += text.size();
}

void PutTwoDigits(int value) {
  buffer[used++] = static_cast<char>('0' + value / 10);
  buffer[used++] = static_cast<char>('0' + value % 10);
}

void PutNumber(int value) {
  if (value >= 10) PutNumber(value / 10);
  buffer[used++] = static_cast<char>('0' + value % 10);
}

// Starts a line with its time of day, "HH:MM ".
void BeginLine(int minute) {
  lineStart = used;
  minute %= 24 * 60;
  PutTwoDigits(minute / 60);
  Put(":");
  PutTwoDigits(minute % 60);
  Put(" ");
}

// Once the log holds its LINES lines, every further line is taken back,
// so a call may be cut off at the end of the log.
void EndLine() {
  if (linesLeft == 0) {
    used = lineStart;
    return;
  }
  Put("\r\n");
  --linesLeft;
  if (used > bufferSize - longestLine) Flush();
}

void WriteLine(int minute, std::string_view text) {
  BeginLine(minute);
  Put(text);
  EndLine();
}

// --- Decks: each kind of line comes up a fixed number of times per round
// in shuffled order, so every kind is present in any log of a few hundred
// lines while the mix still looks random. ---

struct Deck {
  std::vector<int> cards;
  std::size_t next = 0;
};

template <typename Kind, std::size_t N>
Deck MakeDeck(const Kind (&kinds)[N]) {
  Deck deck;
  for (std::size_t kind = 0; kind < N; ++kind)
    deck.cards.insert(deck.cards.end(), static_cast<std::size_t>(kinds[kind].copies), static_cast<int>(kind));
  deck.next = deck.cards.size();
  return deck;
}

int Draw(Deck& deck) {
  if (deck.next == deck.cards.size()) {
    for (std::size_t i = deck.cards.size() - 1; i > 0; --i)
      std::swap(deck.cards[i], deck.cards[static_cast<std::size_t>(RandomBelow(static_cast<int>(i + 1)))]);
    deck.next = 0;
  }
  return deck.cards[deck.next++];
}

// --- What the BBS writes. ---

const char* const firstNames[] = {"ADA", "BO", "CY",  "DOT", "ED",  "FAY", "GUS", "HAL",
                                  "IVY", "JO", "KIT", "LEN", "MAE", "NED", "OLA", "RAY"};
const char* const lastNames[] = {"ASH",  "BELL", "COLE", "DUNN", "EKWU", "FORD", "GRAY", "HALE",
                                 "IVES", "JOST", "KANE", "LUND", "MOSS", "NASH", "OAKS", "PRYCE"};
const char* const towns[] = {"ELM GAP", "SALTON",  "HOLLIS",  "PINEWICK", "CRANE",  "OXBOW",
                             "WILLOW",  "BRACKEN", "DUNMOOR", "HARLOW",   "CINDER", "LARKS"};
const char* const states[] = {"OR", "ME", "TN", "VT", "KS", "IA", "MI", "OH"};
const char* const securityLevels[] = {"10", "20", "20", "20", "30", "50"};
const char* const fileNames[] = {"QWK.ZIP",  "TULIP.GIF", "FONT.ZIP", "ASM2.ZIP",  "NET.ZIP",
                                 "LOG3.ZIP", "CHK.ZIP",   "BAY.GIF",  "FRAC4.ZIP", "SCRN.ZIP"};

struct LogonKind {
  const char* speed;  // nullptr: a logon at the BBS's own console
  int copies;
};

const LogonKind logonKinds[] = {{nullptr, 3}, {"300", 1},   {"1200", 2},  {"2400", 5},  {"4800", 1}, {"9600", 4},
                                {"14400", 7}, {"16800", 2}, {"19200", 2}, {"38400", 2}, {"57600", 1}};

// In an event's text "&" stands for a digit 1 to 9, "*" for a file name
// and "=" for the caller's name. Events of a call come in stage order:
// 0 right after the logon, 1 during the call, 2 how it ended.
struct EventKind {
  const char* text;
  int stage;
  int copies;
};

const EventKind eventKinds[] = {
    {"New user added", 0, 1},
    {"Birthday Greeting Displayed", 0, 1},
    {"Fast Login access", 0, 2},
    {"Read Bulletin &", 1, 3},
    {"* downloaded from area &", 1, 5},
    {"* UPLOADED via Zmodem", 1, 2},
    {"Opened DOOR #: &", 1, 2},
    {"Read && messages", 1, 3},
    {"Entered file area &", 1, 2},
    {"Left a message", 1, 1},
    {"Listed new files", 1, 1},
    {"Joined conference &", 1, 3},
    {"Paged the SysOp", 1, 1},
    {"= EXCEEDED their time", 2, 1},
    {"Auto logoff for NO ACTIVITY", 2, 1},
    {"Off by DROPPING CARRIER", 2, 2},
};

enum Pause { noPause, waitForCalls, runEvent };

struct PauseKind {
  Pause pause;
  int copies;
};

const PauseKind pauseKinds[] = {{noPause, 4}, {waitForCalls, 3}, {runEvent, 1}};

constexpr int maxEventsPerCall = 6;

bool callsOnly = false;

Deck logonDeck;
Deck eventDeck;
Deck pauseDeck;
int clockMinute = 0;

struct Caller {
  const char* firstName;
  const char* lastName;
};

void PutName(const Caller& caller) {
  Put(caller.firstName);
  Put(" ");
  Put(caller.lastName);
}

void WriteLogon(int minute, const Caller& caller) {
  const LogonKind& kind = logonKinds[Draw(logonDeck)];
  BeginLine(minute);
  PutName(caller);
  Put(" [");
  Put(Pick(securityLevels));
  Put("] - ");
  if (kind.speed == nullptr) {
    Put("on locally");
  } else {
    Put(Pick(towns));
    Put(", ");
    Put(Pick(states));
    Put(" at ");
    Put(kind.speed);
    Put(" bps");
  }
  EndLine();
}

void WriteEvent(int minute, const EventKind& kind, const Caller& caller) {
  BeginLine(minute);
  for (const char* c = kind.text; *c != '\0'; ++c) {
    if (*c == '&')
      PutNumber(1 + RandomBelow(9));
    else if (*c == '*')
      Put(Pick(fileNames));
    else if (*c == '=')
      PutName(caller);
    else
      buffer[used++] = *c;
  }
  EndLine();
}

// Draws a call's events and puts them in stage order.
int DrawEvents(int (&events)[maxEventsPerCall]) {
  int count = 1 + RandomBelow(maxEventsPerCall);
  for (int i = 0; i < count; ++i) {
    int event = Draw(eventDeck);
    int j = i;
    for (; j > 0 && eventKinds[events[j - 1]].stage > eventKinds[event].stage; --j) events[j] = events[j - 1];
    events[j] = event;
  }
  return count;
}

void WriteCall() {
  Caller caller{Pick(firstNames), Pick(lastNames)};
  int start = clockMinute + 1 + RandomBelow(15);
  int minutes = 1 + RandomBelow(60);
  WriteLogon(start, caller);
  int events[maxEventsPerCall];
  int count = callsOnly ? 0 : DrawEvents(events);
  for (int i = 0; i < count; ++i) WriteEvent(start + (i + 1) * minutes / (count + 1), eventKinds[events[i]], caller);
  clockMinute = start + minutes;
  BeginLine(clockMinute);
  PutName(caller);
  Put(" Time Logged: ");
  PutNumber(minutes);
  Put(" with ");
  PutNumber(60 - minutes);
  Put(" left");
  EndLine();
}

void WriteBetweenCalls() {
  switch (pauseKinds[Draw(pauseDeck)].pause) {
    case noPause:
      break;
    case waitForCalls:
      WriteLine(clockMinute, "READY FOR CALLS");
      break;
    case runEvent:
      WriteLine(clockMinute, "EVENT 1 started");
      clockMinute += 5 + RandomBelow(10);
      WriteLine(clockMinute, "EVENT 1 finished");
      WriteLine(clockMinute, "READY FOR CALLS");
      break;
  }
}

bool ParseCount(const char* text, long long& value) {
  char* end = nullptr;
  value = std::strtoll(text, &end, 10);
  return end != text && *end == '\0' && value >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  long long lines = 0;
  long long seed = 0;
  callsOnly = argc == 4 && std::strcmp(argv[1], "--calls-only") == 0;
  char** counts = argv + (callsOnly ? 2 : 1);
  if (argc != (callsOnly ? 4 : 3) || !ParseCount(counts[0], lines) || !ParseCount(counts[1], seed)) {
    std::fprintf(stderr, "usage: generate_log [--calls-only] LINES SEED > FILE\n");
    return 2;
  }
  generator.seed(static_cast<std::uint32_t>(seed));
  logonDeck = MakeDeck(logonKinds);
  eventDeck = MakeDeck(eventKinds);
  pauseDeck = MakeDeck(pauseKinds);
  linesLeft = lines;
  while (linesLeft > 0) {
    WriteCall();
    if (!callsOnly) WriteBetweenCalls();
  }
  Flush();
  return 0;
}
