/*
 * Reads the date and the time of day from the system clock in local time, and draws random numbers
 * from one generator that SeedRandom and RandomBelow share.
 */
#include "platform/system/system.h"

#include <sys/time.h>

#include <ctime>
#include <random>

namespace {

// Until SeedRandom runs, it gives the same sequence in every run.
std::mt19937 generator;

}  // namespace

CalendarDate TodayDate() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0: 95 and 2 become 1995 and 3.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
}

int MinutesOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 60 + local.tm_min;
}

void SeedRandom() {
  timeval now{};
  gettimeofday(&now, nullptr);
  generator.seed(static_cast<std::mt19937::result_type>(now.tv_sec * 1000000LL + now.tv_usec));
}

int RandomBelow(int n) {
  if (n <= 0) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(generator);
}
