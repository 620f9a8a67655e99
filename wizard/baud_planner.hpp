// The clock and baud-rate planner: from a wanted bit rate and the rate of an
// external clock, the divider chain that comes closest.
//
// The clock enters on a pin, may be divided by the 5-bit counter CTR0 (by 4, 8,
// 16 or 32), then by a 16-bit Baud Rate Generator (by its time constant + 1),
// then by the DPLL (8, 16, 32) or the asynchronous clock-rate factor (16, 32,
// 64). The factor F is all division except the BRG's, so the bit rate is
// C / (F x (timeConstant + 1)). The search doubles F from the plan's smallest
// factor until the BRG's 16 bits can reach the rate, and keeps the candidate
// rates on either side of the wanted one.
//
// All arithmetic is integer; products and sums are 64-bit, so every 32-bit
// rate and clock is planned without wrapping or dividing by zero.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rvx {

// Which divider follows the BRG.
enum class ClockPlan : std::uint8_t {
  DpllAutomatic = 0,   // DPLL, its divisor chosen by the split (8 to 32)
  DpllFixed = 1,       // DPLL with a fixed divisor
  AsyncAutomatic = 2,  // asynchronous clock-rate factor chosen by the split (16 to 64)
  AsyncFixed = 3,      // asynchronous clock-rate factor fixed
  TimesOne = 4,        // synchronous without DPLL: nothing after the BRG
};

// "asynchronous, automatic" and so on.
std::string_view ClockPlanText(ClockPlan plan);

struct PlanRequest {
  std::uint32_t baudRate = 0;   // B, above 0
  std::uint32_t clockRate = 0;  // C
  ClockPlan plan = ClockPlan::AsyncAutomatic;
  std::uint32_t fixedFactor = 0;  // DpllFixed: 8, 16 or 32; AsyncFixed: 16, 32 or 64
  bool ctrNotUsed = false;        // CTR0 may not divide
};

struct RateCandidate {
  std::uint32_t rate = 0;  // rounded to the nearest integer, halves up
  std::uint32_t timeConstant = 0;
};

// Why no plan was found.
enum class PlanFailure : std::uint8_t {
  None,
  NotSlowEnough,  // even the slowest reachable rate is faster than the wanted one
  NoRate,         // a wanted rate of 0 has no divider
};

struct BaudPlan {
  // False when no plan was found (`failure` says why); the dividers below are
  // then those of the last factor tried.
  bool found = false;
  PlanFailure failure = PlanFailure::None;
  // The clock is too slow even for the smallest factor: the BRG is bypassed.
  bool smallestDivider = false;
  std::uint32_t factor = 0;        // F as programmed: ctrDivisor x finalDivider
  std::uint32_t ctrDivisor = 1;    // 1 (counter bypassed), 4, 8, 16 or 32
  std::uint32_t finalDivider = 1;  // DPLL divisor, clock-rate factor, or 1
  std::uint32_t timeConstant = 0;
  std::uint32_t achievedRate = 0;
  // The rates on either side of the wanted one: the first at least as fast.
  RateCandidate candidates[2];
};

// The request for a clocking choice: the DPLL used (HDLC only) with the
// divisor `dpllFactor`, else in asynchronous mode the clock-rate factor
// `asyncFactor`, else times one; a factor of 0 is automatic.
PlanRequest MakePlanRequest(std::uint32_t baudRate, std::uint32_t clockRate, bool useDpll,
                            bool asynchronous, std::uint32_t dpllFactor, std::uint32_t asyncFactor,
                            bool ctrNotUsed);

// Plans the dividers for `request`.
BaudPlan PlanBaudRate(const PlanRequest& request);

// The signed difference of `achieved` from `requested` in hundredths of a
// percent of `requested`, rounded half away from zero; `requested` above 0.
std::int64_t RateErrorHundredths(std::uint32_t requested, std::uint32_t achieved);
// The same as text in the form "+0.16": sign, units, two decimals.
std::string RateErrorText(std::uint32_t requested, std::uint32_t achieved);

}  // namespace rvx
