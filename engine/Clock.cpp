// Wall clocks and the date arithmetic behind the daily stamps (100 ns ticks since
// 0001-01-01, the count the stored "dailyCoins" and "DialogNoti" values use).
#include "engine/Clock.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

namespace engine {

namespace {

constexpr std::int64_t kTicksPerDay = 864'000'000'000LL;
// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr std::int64_t kDaysFromYear1ToEpoch = 719'162;

// Days since 1970-01-01 of a civil date (H. Hinnant's days_from_civil).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

LocalDateTime WallClock::local() const {
  const std::time_t seconds = static_cast<std::time_t>(floorDiv(utcMicros(), 1'000'000));
  std::tm tm{};
  LocalDateTime out;
  if (localtime_r(&seconds, &tm) == nullptr) return out;
  out.year = tm.tm_year + 1900;
  out.month = tm.tm_mon + 1;
  out.day = tm.tm_mday;
  out.hour = tm.tm_hour;
  out.minute = tm.tm_min;
  out.second = tm.tm_sec;
  return out;
}

std::int64_t WallClock::localMidnightTicks() const {
  const LocalDateTime now = local();
  return ticksOfDate(now.year, now.month, now.day);
}

std::int64_t SystemWallClock::utcMicros() const {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t VirtualWallClock::utcMicros() const {
  return start_ + static_cast<std::int64_t>(std::llround(game_.time() * 1e6));
}

std::int64_t ticksOfDate(int year, int month, int day) {
  const std::int64_t days =
      daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
      kDaysFromYear1ToEpoch;
  return days * kTicksPerDay;
}

bool parseLocalDateTime(const char* text, std::int64_t& utcMicros) {
  if (text == nullptr) return false;
  const std::size_t length = std::strlen(text);
  // Fixed-width fields only: "2026-1-5", signs, spaces or trailing junk are typos, not dates.
  if (length != 10 && length != 16 && length != 19) return false;
  const char* pattern = "dddd-dd-ddTdd:dd:dd";
  for (std::size_t i = 0; i < length; ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) return false;
  }
  const auto field = [text](std::size_t at, std::size_t width) {
    int v = 0;
    for (std::size_t i = at; i < at + width; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  const int y = field(0, 4), mo = field(5, 2), d = field(8, 2);
  const int h = length >= 16 ? field(11, 2) : 0;
  const int mi = length >= 16 ? field(14, 2) : 0;
  const int s = length == 19 ? field(17, 2) : 0;
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return false;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  // mktime moves 02-30 into March; such a date is refused rather than silently shifted.
  if (tm.tm_year != y - 1900 || tm.tm_mon != mo - 1 || tm.tm_mday != d) return false;
  utcMicros = static_cast<std::int64_t>(t) * 1'000'000;
  return true;
}

}  // namespace engine
