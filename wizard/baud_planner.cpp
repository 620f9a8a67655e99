/*
 * Searches for the clock dividers that bring a clock closest to a wanted bit rate, and words the
 * remaining error. MakePlanRequest turns the clocking choices into a request; PlanBaudRate hands
 * it to a Planner, whose constructor sets the range of factors and whose plan() walks it upwards.
 * The walk yields two candidate rates, and splitFactor() then turns the chosen one's factor into
 * separate dividers. The error functions stand apart and need just the two rates.
 */
#include "wizard/baud_planner.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace rvx {
namespace {

// The largest BRG division: a time constant of 65535.
constexpr std::uint64_t kBrgSteps = 65536;

// (a + b / 2) / b: the nearest integer, halves up. The quotient of a 32-bit
// clock by a divisor of at least 1 always fits 32 bits.
std::uint32_t roundedDivide(std::uint64_t a, std::uint64_t b) {
  // Adding half the divisor first makes the truncating division round: 10000000 / 1056 is 9469.7
  // and gives 9470.
  return static_cast<std::uint32_t>((a + b / 2) / b);
}

// One factor shared between CTR0 and the divider after the BRG; the product of the two is the
// factor that was split.
struct Split {
  std::uint32_t ctrDivisor = 1;
  std::uint32_t finalDivider = 1;
  // CTR0 cannot divide by 2.
  bool valid() const { return ctrDivisor != 2; }
};

class Planner {
 public:
  explicit Planner(const PlanRequest& request) : m_request(request) {
    switch (request.plan) {
      case ClockPlan::DpllAutomatic:
        m_minFactor = 8;
        m_maxFactor = 32;
        break;
      case ClockPlan::AsyncAutomatic:
        m_minFactor = 16;
        m_maxFactor = 64;
        break;
      case ClockPlan::DpllFixed:
      case ClockPlan::AsyncFixed:
        // A fixed factor of 0 makes the minimum 0, which plan() refuses before splitFactor() could
        // divide by it.
        m_minFactor = m_maxFactor = request.fixedFactor;
        break;
      case ClockPlan::TimesOne:
        m_minFactor = m_maxFactor = 1;
        break;
    }
    // CTR0 divides by up to 32, so it extends the range by five doublings, for example from 64 to
    // 2048.
    if (!request.ctrNotUsed) m_maxFactor <<= 5;
  }

  // Gives the final divider as much of f as it can take and leaves the rest to CTR0. Expects f to
  // be the minimum factor times a power of two, within the range.
  Split splitFactor(std::uint32_t f) const {
    Split split;
    if (m_request.ctrNotUsed) {
      split.finalDivider = f;
      return split;
    }
    switch (m_request.plan) {
      case ClockPlan::DpllAutomatic:
      case ClockPlan::AsyncAutomatic: {
        const std::uint32_t largest = m_request.plan == ClockPlan::DpllAutomatic ? 32 : 64;
        split.finalDivider = std::min(f, largest);
        split.ctrDivisor = f / split.finalDivider;
        // Moves a factor of two across, as CTR0 cannot divide by 2: for an asynchronous 128, 64 x
        // 2 becomes 32 x 4.
        if (split.ctrDivisor == 2) {
          split.ctrDivisor = 4;
          split.finalDivider /= 2;
        }
        break;
      }
      case ClockPlan::DpllFixed:
      case ClockPlan::AsyncFixed:
        split.finalDivider = m_request.fixedFactor;
        split.ctrDivisor = f / split.finalDivider;
        break;
      case ClockPlan::TimesOne:
        split.ctrDivisor = f;
        split.finalDivider = 1;
        break;
    }
    return split;
  }

  // For 9600 from a clock of 10000000 with automatic asynchronous factors, F = 16 gives n = 65.
  // The candidates are 9615 (time constant 64) and 9470 (65), and the first wins, being 15 away
  // rather than 130.
  BaudPlan plan() const {
    const std::uint64_t b = m_request.baudRate;
    const std::uint64_t c = m_request.clockRate;
    BaudPlan result;
    if (b == 0 || m_minFactor == 0) {
      result.failure = PlanFailure::NoRate;
      return result;
    }
    // Each candidate remembers the factor its rate was computed with, so the
    // dividers programmed are those that give the rate shown.
    RateCandidate r1;
    RateCandidate r2;
    std::uint32_t f1 = 0;
    std::uint32_t f2 = 0;
    std::uint32_t f = m_minFactor;
    bool first = true;
    bool found = false;
    bool more = true;
    while (more) {
      const std::uint64_t p = b * f;
      if (first) {
        // Tested for the smallest factor alone: F grows only after n reached at least 65536, so n
        // cannot fall to 0 later.
        if (c < p) {
          result.smallestDivider = true;
          r1 = {roundedDivide(c, f), 0};
          r2 = r1;
          f1 = f2 = f;
          more = false;
        } else {
          first = false;
        }
      }
      if (more) {
        const std::uint64_t n = c / p;
        // Even the longest BRG division is too fast here. The rate is kept in case no larger
        // factor exists.
        if (n > kBrgSteps) {
          r1 = {roundedDivide(c, f * kBrgSteps), 65535};
          // Reached when the previous factor gave n = 65536 exactly: its n + 1 did not fit the
          // BRG, so the slower neighbour comes from this larger factor at full division.
          f1 = f;
        } else if (found) {
          r2 = {roundedDivide(c, f * kBrgSteps), 65535};
          f2 = f;
          more = false;
        } else {
          found = true;
          r1 = {roundedDivide(c, f * n), static_cast<std::uint32_t>(n - 1)};
          f1 = f;
          if (n != kBrgSteps) {
            r2 = {roundedDivide(c, f * (n + 1)), static_cast<std::uint32_t>(n)};
            f2 = f;
            more = false;
          }
        }
      }
      if (more) {
        if (f < m_maxFactor) {
          f *= 2;
          // With a fixed factor or times one, the first doubling would need CTR0 to divide by 2,
          // so F goes straight to four times the minimum.
          if (!splitFactor(f).valid()) f *= 2;
        } else {
          // No slower candidate was found by the largest factor. Copying the first lets the test
          // below tell an exact match from a rate still too fast.
          if (r2.rate == 0) {
            r2 = r1;
            f2 = f1;
          }
          more = false;
        }
      }
    }
    result.candidates[0] = r1;
    result.candidates[1] = r2;

    RateCandidate chosen;
    std::uint32_t factor = f;
    // True just when the clock was too slow for the smallest factor; otherwise the first candidate
    // is at least b, even after rounding.
    if (r1.rate < b) {
      chosen = r1;
      factor = f1;
      result.found = true;
    } else if (r2.rate > b) {
      result.found = false;
      result.failure = PlanFailure::NotSlowEnough;
    } else {
      // Here r1.rate >= b >= r2.rate, so neither unsigned difference wraps. A tie goes to the
      // faster rate.
      const bool firstCloser = r1.rate - b <= b - r2.rate;
      chosen = firstCloser ? r1 : r2;
      factor = firstCloser ? f1 : f2;
      result.found = true;
    }
    const Split split = splitFactor(factor);
    result.ctrDivisor = split.ctrDivisor;
    result.finalDivider = split.finalDivider;
    result.factor = split.ctrDivisor * split.finalDivider;
    result.timeConstant = chosen.timeConstant;
    result.achievedRate = chosen.rate;
    return result;
  }

 private:
  // A reference, so the request must outlive the planner.
  const PlanRequest& m_request;
  std::uint32_t m_minFactor = 1;
  std::uint32_t m_maxFactor = 1;
};

}  // namespace

std::string_view ClockPlanText(ClockPlan plan) {
  switch (plan) {
    case ClockPlan::DpllAutomatic:
      return "DPLL, automatic";
    case ClockPlan::DpllFixed:
      return "DPLL, fixed";
    case ClockPlan::AsyncAutomatic:
      return "asynchronous, automatic";
    case ClockPlan::AsyncFixed:
      return "asynchronous, fixed";
    case ClockPlan::TimesOne:
      return "synchronous, times one";
  }
  return "";
}

PlanRequest MakePlanRequest(std::uint32_t baudRate, std::uint32_t clockRate, bool useDpll,
                            bool asynchronous, std::uint32_t dpllFactor, std::uint32_t asyncFactor,
                            bool ctrNotUsed) {
  PlanRequest request;
  request.baudRate = baudRate;
  request.clockRate = clockRate;
  request.ctrNotUsed = ctrNotUsed;
  if (useDpll) {
    request.plan = dpllFactor == 0 ? ClockPlan::DpllAutomatic : ClockPlan::DpllFixed;
    // May copy a 0, which the automatic plan does not read.
    request.fixedFactor = dpllFactor;
  } else if (asynchronous) {
    request.plan = asyncFactor == 0 ? ClockPlan::AsyncAutomatic : ClockPlan::AsyncFixed;
    request.fixedFactor = asyncFactor;
  } else {
    request.plan = ClockPlan::TimesOne;
  }
  return request;
}

BaudPlan PlanBaudRate(const PlanRequest& request) {
  return Planner(request).plan();
}

// Rounds the magnitude and restores the sign afterwards, so halves move away from zero on both
// sides. For 9600 and 9615: (2 x 150000 + 9600) / 19200 = 16.
std::int64_t RateErrorHundredths(std::uint32_t requested, std::uint32_t achieved) {
  const std::int64_t difference =
      static_cast<std::int64_t>(achieved) - static_cast<std::int64_t>(requested);
  const std::int64_t magnitude = std::llabs(difference) * 10000;
  const std::int64_t r = requested;
  const std::int64_t rounded = (2 * magnitude + r) / (2 * r);
  return difference < 0 ? -rounded : rounded;
}

// Splits the magnitude, not the signed value, into units and decimals: -5 / 100 is 0 and would
// lose the sign.
std::string RateErrorText(std::uint32_t requested, std::uint32_t achieved) {
  const std::int64_t hundredths = RateErrorHundredths(requested, achieved);
  const std::int64_t magnitude = std::llabs(hundredths);
  // A rate just below the wanted one keeps its minus sign even when the
  // error rounds to zero, as a printed "%+.2f" would.
  const char sign = achieved < requested ? '-' : '+';
  char text[32];
  std::snprintf(text, sizeof text, "%c%lld.%02lld", sign, static_cast<long long>(magnitude / 100),
                static_cast<long long>(magnitude % 100));
  return text;
}

}  // namespace rvx
