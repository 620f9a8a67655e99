/*
 * Checks the planner that divides a clock down to a requested baud rate, and the text that states
 * the remaining error. A plan multiplies a factor by a time constant plus one, and the factor
 * itself is split into a counter divisor and a final divider. A table of worked cases fixes exact
 * plans and limits, a sweep over many rates checks the split for five clock plans, and the other
 * tests cover failure reasons and rounding.
 */
#include "wizard/baud_planner.hpp"

#include <gtest/gtest.h>

namespace rvx {
namespace {

// One request with the plan expected for it. The rows are filled by position, so the order of the
// members must match the table.
struct PlannerCase {
  const char* what;
  PlanRequest request;
  bool found;
  // True where the clock is below the rate times the smallest factor, so that even a time constant
  // of 0 is too slow. A clock that meets the rate exactly at 0, as in the times one row of 64000,
  // leaves it false.
  bool smallestDivider;
  // The factor is ctrDivisor times finalDivider, for example 256 = 4 x 64. The time constant is
  // one less than the count it divides by.
  std::uint32_t factor, ctrDivisor, finalDivider, timeConstant;
  // Usually the two neighbouring time constants around the requested rate, the faster first. Both
  // hold the same pair where there is no second choice, as at the smallest divider or when nothing
  // is slow enough.
  RateCandidate first, second;
  std::uint32_t achievedRate;
};

constexpr ClockPlan kDpllAuto = ClockPlan::DpllAutomatic;
constexpr ClockPlan kAsyncAuto = ClockPlan::AsyncAutomatic;
constexpr ClockPlan kAsyncFixed = ClockPlan::AsyncFixed;
constexpr ClockPlan kTimesOne = ClockPlan::TimesOne;

// Rates are rounded to whole numbers. For 9600 from 10000000 at factor 16, time constant 64 gives
// 10000000 / (16 x 65) = 9615 and 65 gives 9470; 9615 is only 15 away, so 64 is chosen. For 300
// both candidates round to 300 and the first is kept.
const PlannerCase kCases[] = {
    // what, {B, C, plan, fixed, ctrNotUsed}, found, smallest, F, ctr, final, TC, R1, R2, rate
    {"9600 exact, counter not needed",
     {9600, 9830400, kAsyncAuto, 0, false},
     true,
     false,
     16,
     1,
     16,
     63,
     {9600, 63},
     {9452, 64},
     9600},
    {"1200 exact",
     {1200, 9830400, kAsyncAuto, 0, false},
     true,
     false,
     16,
     1,
     16,
     511,
     {1200, 511},
     {1198, 512},
     1200},
    {"9600 inexact, faster candidate closer",
     {9600, 10000000, kAsyncAuto, 0, false},
     true,
     false,
     16,
     1,
     16,
     64,
     {9615, 64},
     {9470, 65},
     9615},
    {"300 from 10M",
     {300, 10000000, kAsyncAuto, 0, false},
     true,
     false,
     16,
     1,
     16,
     2082,
     {300, 2082},
     {300, 2083},
     300},
    {"1 from 10M needs CTR0 by 4",
     {1, 10000000, kAsyncAuto, 0, false},
     true,
     false,
     256,
     4,
     64,
     39061,
     {1, 39061},
     {1, 39062},
     1},
    {"1 from 10M without counter: nothing slow enough",
     {1, 10000000, kAsyncAuto, 0, true},
     false,
     false,
     64,
     1,
     64,
     0,
     {2, 65535},
     {2, 65535},
     0},
    {"clock too slow for the smallest factor",
     {1000000, 10000000, kAsyncAuto, 0, false},
     true,
     true,
     16,
     1,
     16,
     0,
     {625000, 0},
     {625000, 0},
     625000},
    {"HDLC without DPLL, slower candidate closer",
     {64000, 9830400, kTimesOne, 0, false},
     true,
     false,
     1,
     1,
     1,
     153,
     {64251, 152},
     {63834, 153},
     63834},
    {"DPLL automatic",
     {64000, 10000000, kDpllAuto, 0, false},
     true,
     false,
     8,
     1,
     8,
     19,
     {65789, 18},
     {62500, 19},
     62500},
    {"fixed asynchronous factor 32",
     {9600, 9830400, kAsyncFixed, 32, false},
     true,
     false,
     32,
     1,
     32,
     31,
     {9600, 31},
     {9309, 32},
     9600},
    {"clock equal to the rate, times one",
     {64000, 64000, kTimesOne, 0, false},
     true,
     false,
     1,
     1,
     1,
     0,
     {64000, 0},
     {32000, 1},
     64000},
    // N is exactly 65536 at F 16: the rate of TC 65535 at F 16 is chosen and
    // F 16 is programmed, not the next factor the search went on to.
    {"divisor exactly 65536",
     {10, 10485760, kAsyncAuto, 0, false},
     true,
     false,
     16,
     1,
     16,
     65535,
     {10, 65535},
     {5, 65535},
     10},
    {"clock above 4.29 GHz / 2 does not wrap",
     {9600, 4294967295u, kAsyncAuto, 0, false},
     true,
     false,
     16,
     1,
     16,
     27961,
     {9600, 27961},
     {9600, 27962},
     9600},
    {"B x F of 2^32 does not wrap to 0",
     {1u << 28, 4294967295u, kAsyncAuto, 0, false},
     true,
     true,
     16,
     1,
     16,
     0,
     {268435456, 0},
     {268435456, 0},
     268435456},
    {"B x F of 2^32, clock equal to the rate",
     {1u << 28, 1u << 28, kAsyncAuto, 0, false},
     true,
     true,
     16,
     1,
     16,
     0,
     {16777216, 0},
     {16777216, 0},
     16777216},
};

TEST(BaudPlanner, WorkedExamplesAndBoundaries) {
  for (const PlannerCase& c : kCases) {
    // Names the row in a failure message, since all rows share the same expectations.
    SCOPED_TRACE(c.what);
    const BaudPlan plan = PlanBaudRate(c.request);
    EXPECT_EQ(plan.found, c.found);
    EXPECT_EQ(plan.smallestDivider, c.smallestDivider);
    EXPECT_EQ(plan.factor, c.factor);
    EXPECT_EQ(plan.ctrDivisor, c.ctrDivisor);
    EXPECT_EQ(plan.finalDivider, c.finalDivider);
    EXPECT_EQ(plan.candidates[0].rate, c.first.rate);
    EXPECT_EQ(plan.candidates[0].timeConstant, c.first.timeConstant);
    EXPECT_EQ(plan.candidates[1].rate, c.second.rate);
    EXPECT_EQ(plan.candidates[1].timeConstant, c.second.timeConstant);
    // Without a plan the time constant and achieved rate carry no result, so the zeros in that row
    // are not compared. The candidates above are checked either way.
    if (c.found) {
      EXPECT_EQ(plan.timeConstant, c.timeConstant);
      EXPECT_EQ(plan.achievedRate, c.achievedRate);
      // The programmed chain gives the rate shown.
      const std::uint64_t divisor =
          std::uint64_t{plan.factor} * (std::uint64_t{plan.timeConstant} + 1);
      // Adding half the divisor rounds to the nearest rate. The clock is widened first because
      // 4294967295 plus that half would wrap in 32 bits. With factor 16 and time constant 64 the
      // divisor is 1040, and (10000000 + 520) / 1040 gives 9615.
      EXPECT_EQ((std::uint64_t{c.request.clockRate} + divisor / 2) / divisor, plan.achievedRate);
    }
  }
}

TEST(BaudPlanner, FailuresSayWhy) {
  // With the counter ruled out the largest factor is 64, and 10000000 / (64 x 65536) is still
  // about 2.4, faster than the 1 requested.
  EXPECT_EQ(PlanBaudRate({1, 10000000, kAsyncAuto, 0, true}).failure, PlanFailure::NotSlowEnough);
  EXPECT_EQ(PlanBaudRate({9600, 9830400, kAsyncAuto, 0, false}).failure, PlanFailure::None);
  // No rate, or a fixed plan without its factor, divides by nothing.
  for (const PlanRequest& request :
       {PlanRequest{0, 9830400, kAsyncAuto, 0, false}, PlanRequest{0, 0, kTimesOne, 0, true},
        PlanRequest{9600, 9830400, kAsyncFixed, 0, false}}) {
    const BaudPlan plan = PlanBaudRate(request);
    EXPECT_FALSE(plan.found);
    // The fixed plan reports NoRate as well, although its rate is 9600, because its factor is 0.
    EXPECT_EQ(plan.failure, PlanFailure::NoRate);
  }
}

// Every factor the search settles on can be programmed: CTR0 never divides by 2,
// and the final divider is one the plan allows.
TEST(BaudPlanner, SplitsNeverUseACounterOfTwo) {
  for (ClockPlan plan : {kDpllAuto, ClockPlan::DpllFixed, kAsyncAuto, kAsyncFixed, kTimesOne}) {
    // Only the two fixed plans get a factor; 0 marks the others and also skips the last check in
    // the loop.
    const std::uint32_t fixed = plan == ClockPlan::DpllFixed ? 16 : plan == kAsyncFixed ? 64 : 0;
    // Runs through 1, 4, 13, 40 and so on up to 2391484, which covers rates that need large
    // divisors as well as rates too fast for factor 16 at this clock.
    for (std::uint32_t rate = 1; rate < 4000000; rate = rate * 3 + 1) {
      const BaudPlan p = PlanBaudRate({rate, 10000000, plan, fixed, false});
      // A factor of 64 split as 2 x 32 would fail here, while 4 x 16 would pass.
      EXPECT_NE(p.ctrDivisor, 2u) << static_cast<int>(plan) << " " << rate;
      EXPECT_EQ(p.factor, p.ctrDivisor * p.finalDivider);
      if (plan == kAsyncAuto) {
        EXPECT_TRUE(p.finalDivider >= 16 && p.finalDivider <= 64);
      }
      if (plan == kDpllAuto) {
        EXPECT_TRUE(p.finalDivider >= 8 && p.finalDivider <= 32);
      }
      if (fixed != 0) {
        EXPECT_EQ(p.finalDivider, fixed);
      }
    }
  }
}

// The error is the difference relative to the requested rate, with a sign and two decimals. The
// sign follows the direction even when the digits round to zero: 999999 for 1000000 gives -0.00,
// while an exact match gives +0.00.
TEST(BaudPlanner, RateErrorInHundredthsOfAPercent) {
  struct Case {
    std::uint32_t requested, achieved;
    const char* text;
  } const cases[] = {
      {9600, 9600, "+0.00"},       {9600, 9615, "+0.16"},    // 0.15625 rounds away from zero
      {64000, 63834, "-0.26"},     {64000, 62500, "-2.34"},  // -2.34375
      {1000000, 625000, "-37.50"}, {8, 9, "+12.50"},
      {1000000, 999999, "-0.00"},  {1, 4294967295u, "+429496729400.00"},
      {200000, 200001, "+0.00"},  // 0.0005 %
      {20000, 20001, "+0.01"},    // 0.005 % rounds away from zero
      {20000, 19999, "-0.01"},
  };
  // The pair 1 and 4294967295 needs wide arithmetic, as the difference times 100 no longer fits in
  // 32 bits.
  for (const Case& c : cases) {
    EXPECT_EQ(RateErrorText(c.requested, c.achieved), c.text) << c.requested << " " << c.achieved;
  }
}

}  // namespace
}  // namespace rvx
