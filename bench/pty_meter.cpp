// Runs a program on a pseudo-terminal of 80 x 25 and measures what it sends
// to it, as a terminal would receive it:
//
//   pty_meter [--marker TEXT] [--report FILE] [--headless] -- PROGRAM [ARGUMENT...]
//
// With --headless the program runs without a terminal, as from cron: its
// standard input and output are /dev/null, and it sends nothing to measure
// (bytes and updates are 0); its proportional set size is then looked at
// every 2 ms while it runs, for peak_pss_kib.
//
// The output is passed on to standard output when that is a terminal, so
// that a run inside tmux is drawn by tmux as it goes. An update is a burst
// of output: bytes that follow each other within a millisecond (the
// presenter sends each screen update with one write, and updates during
// long work are tens of milliseconds apart). The first complete screen is
// the end of the update that holds the marker text. Prints one line of
// "name value" pairs, to the report file when one is given:
//
//   seconds          from the start of the program to its end
//   user_s, sys_s    its CPU time in user space and in the kernel
//   exit             its exit code
//   peak_rss_kib     its peak resident memory
//   bytes            everything it sent to the terminal
//   updates          the number of updates
//   first_screen_ms  from its start to the end of the first complete screen
//   opening_updates  updates before that one
//   max_per_second   the most updates in any one second from that one on
//   peak_pss_kib     with --headless, the most of its proportional set size seen
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double burstGapSeconds = 0.001;

struct Measure {
  long long bytes = 0;
  std::vector<double> updateStarts;  // seconds from the start
  double lastRead = -1;
  int markerUpdate = -1;  // index of the update that held the marker
  double firstScreen = -1;
};

double Seconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void NoteRead(Measure& measure, double now, std::size_t length) {
  if (measure.lastRead < 0 || now - measure.lastRead > burstGapSeconds) {
    if (measure.markerUpdate >= 0 && measure.firstScreen < 0) measure.firstScreen = measure.lastRead;
    measure.updateStarts.push_back(now);
  }
  measure.lastRead = now;
  measure.bytes += static_cast<long long>(length);
}

// The most updates that start within any one second, from update `first` on.
int MaxPerSecond(const std::vector<double>& starts, int first) {
  int best = 0;
  std::size_t from = static_cast<std::size_t>(std::max(first, 0));
  for (std::size_t i = from, j = from; i < starts.size(); ++i) {
    while (starts[i] - starts[j] >= 1.0) ++j;
    best = std::max(best, static_cast<int>(i - j + 1));
  }
  return best;
}

void WriteAll(int descriptor, const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t put = write(descriptor, bytes, length);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    bytes += put;
    length -= static_cast<std::size_t>(put);
  }
}

int Usage() {
  std::fprintf(stderr, "usage: pty_meter [--marker TEXT] [--report FILE] [--headless] -- PROGRAM [ARGUMENT...]\n");
  return 2;
}

// Everything the program sends to the terminal, measured, until it and its
// children have closed it.
void ReadTerminal(int master, const std::string& marker, Clock::time_point start, Measure& measure) {
  bool passOn = isatty(STDOUT_FILENO) != 0;
  std::string tail;  // the last bytes read, to find a marker split between reads
  std::vector<char> buffer(1 << 16);
  for (;;) {
    ssize_t got = read(master, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // EIO once the program and its children have closed the terminal
    auto length = static_cast<std::size_t>(got);
    NoteRead(measure, SecondsSince(start), length);
    if (passOn) WriteAll(STDOUT_FILENO, buffer.data(), length);
    if (!marker.empty() && measure.markerUpdate < 0) {
      tail.append(buffer.data(), length);
      if (tail.find(marker) != std::string::npos)
        measure.markerUpdate = static_cast<int>(measure.updateStarts.size()) - 1;
      if (tail.size() > marker.size()) tail.erase(0, tail.size() - marker.size());
    }
  }
}

// The proportional set size of the running process in KiB, 0 once it has ended.
long PssKib(pid_t process) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/smaps_rollup", static_cast<int>(process));
  FILE* file = std::fopen(path, "r");
  if (file == nullptr) return 0;
  char line[256];
  long kib = 0;
  while (std::fgets(line, sizeof line, file) != nullptr) {
    if (std::sscanf(line, "Pss: %ld kB", &kib) == 1) break;
  }
  std::fclose(file);
  return kib;
}

// The program started without a terminal, its standard input and output
// /dev/null; its peak proportional set size sampled until it ends.
pid_t StartHeadless(char** program, long& peakPss) {
  pid_t child = fork();
  if (child == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    execvp(program[0], program);
    std::perror("pty_meter: exec");
    _exit(127);
  }
  for (;;) {
    // Left to be reaped by wait4, for its resource use.
    siginfo_t ended{};
    if (child < 0 || waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 ||
        ended.si_pid != 0) {
      return child;
    }
    peakPss = std::max(peakPss, PssKib(child));
    usleep(2000);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string marker;
  bool headless = false;
  const char* reportPath = nullptr;
  int programAt = -1;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument == "--" && i + 1 < argc) {
      programAt = i + 1;
      break;
    }
    if (argument == "--marker" && i + 1 < argc) {
      marker = argv[++i];
    } else if (argument == "--report" && i + 1 < argc) {
      reportPath = argv[++i];
    } else if (argument == "--headless") {
      headless = true;
    } else {
      return Usage();
    }
  }
  if (programAt < 0) return Usage();

  Clock::time_point start = Clock::now();
  Measure measure;
  long peakPss = 0;
  pid_t child = headless ? StartHeadless(argv + programAt, peakPss) : -1;
  if (!headless) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    child = forkpty(&master, nullptr, nullptr, &size);
    if (child == 0) {
      execvp(argv[programAt], argv + programAt);
      std::perror("pty_meter: exec");
      _exit(127);
    }
    if (child > 0) ReadTerminal(master, marker, start, measure);
  }
  if (child < 0) {
    std::perror("pty_meter: fork");
    return 1;
  }
  if (measure.markerUpdate >= 0 && measure.firstScreen < 0) measure.firstScreen = measure.lastRead;

  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  double seconds = SecondsSince(start);
  int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);

  char line[512];
  std::snprintf(line, sizeof line,
                "seconds %.3f user_s %.6f sys_s %.6f exit %d peak_rss_kib %ld bytes %lld updates %zu "
                "first_screen_ms %.1f opening_updates %d max_per_second %d peak_pss_kib %ld\n",
                seconds, Seconds(usage.ru_utime), Seconds(usage.ru_stime), exitCode, usage.ru_maxrss, measure.bytes,
                measure.updateStarts.size(), measure.firstScreen < 0 ? -1.0 : measure.firstScreen * 1000,
                std::max(measure.markerUpdate, 0), MaxPerSecond(measure.updateStarts, measure.markerUpdate), peakPss);
  FILE* report = reportPath != nullptr ? std::fopen(reportPath, "w") : stdout;
  if (report == nullptr) {
    std::perror("pty_meter: report");
    return 1;
  }
  std::fputs(line, report);
  if (report != stdout) std::fclose(report);
  return 0;
}
