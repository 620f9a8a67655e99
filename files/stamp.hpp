// The date and time written into every generated header: "03/07/91" and
// "14:05:09.33" (month/day/year modulo 100, hours:minutes:seconds.hundredths).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rvx {

struct Stamp {
  std::string date;
  std::string time;
  bool operator==(const Stamp&) const = default;
};

// The texts for a broken-down time (year as a full number, month 1-12).
Stamp FormatStamp(int year, int month, int day, int hours, int minutes, int seconds,
                  int hundredths);

// The stamp for seconds since the epoch, in UTC, hundredths 00; nullopt when
// `text` is not a plain non-negative decimal number.
std::optional<Stamp> StampFromEpochText(std::string_view text);

// The stamp now: from SOURCE_DATE_EPOCH when it is set to a valid number
// (reproducible output), otherwise from the system clock in local time.
Stamp CurrentStamp();

}  // namespace rvx
