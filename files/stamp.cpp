/*
 * Breaks a count of seconds down into calendar parts, in UTC for a given text and in local time
 * for the clock, and passes both through FormatStamp, so the two sources share one fixed-width
 * layout.
 */
#include "files/stamp.hpp"

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace rvx {
namespace {

// "%2d" with blanks then replaced by zeros, of a value taken modulo 100.
void AppendTwoDigits(std::string& text, int value) {
  value %= 100;
  // A remainder keeps the sign of the value, so -1 is still -1 here; adding 100 makes it 99 and
  // keeps both characters digits.
  if (value < 0) value += 100;
  text.push_back(static_cast<char>('0' + value / 10));
  text.push_back(static_cast<char>('0' + value % 10));
}

}  // namespace

Stamp FormatStamp(int year, int month, int day, int hours, int minutes, int seconds,
                  int hundredths) {
  Stamp stamp;
  AppendTwoDigits(stamp.date, month);
  stamp.date.push_back('/');
  AppendTwoDigits(stamp.date, day);
  stamp.date.push_back('/');
  AppendTwoDigits(stamp.date, year);
  AppendTwoDigits(stamp.time, hours);
  stamp.time.push_back(':');
  AppendTwoDigits(stamp.time, minutes);
  stamp.time.push_back(':');
  AppendTwoDigits(stamp.time, seconds);
  stamp.time.push_back('.');
  AppendTwoDigits(stamp.time, hundredths);
  return stamp;
}

std::optional<Stamp> StampFromEpochText(std::string_view text) {
  // Eighteen digits reach at most 999999999999999999, which fits a long long, so the sum below
  // cannot overflow.
  if (text.empty() || text.size() > 18) return std::nullopt;
  long long seconds = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    seconds = seconds * 10 + (c - '0');
  }
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  // Null when the year does not fit tm_year's int, as eighteen nines would give.
  if (gmtime_r(&time, &parts) == nullptr) return std::nullopt;
  return FormatStamp(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                     parts.tm_min, parts.tm_sec, 0);
}

Stamp CurrentStamp() {
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    if (auto stamp = StampFromEpochText(epoch)) return *stamp;
  }
  const auto now = std::chrono::system_clock::now();
  const auto sinceEpoch = now.time_since_epoch();
  const std::time_t time = std::chrono::system_clock::to_time_t(now);
  // The part below a hundredth is cut, not rounded: 1234567 ms leaves 567, then 56.
  const int hundredths = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000 / 10);
  std::tm parts{};
  localtime_r(&time, &parts);
  return FormatStamp(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                     parts.tm_min, parts.tm_sec, hundredths);
}

}  // namespace rvx
