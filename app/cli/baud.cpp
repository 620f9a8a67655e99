/*
 * Checks the command line of `rvx baud`, has the planner choose dividers for a bit rate from a
 * given clock, and prints the resulting plan. The `take` callback gathers the options first;
 * operands and combinations of options are judged only afterwards, so the order of options on the
 * line does not matter. The checked values become a PlanRequest, PlanBaudRate turns it into a
 * BaudPlan, and that goes to `out` as text or JSON. Remarks about a missed rate go to `err` and
 * leave the exit status at 0.
 */
#include "app/cli/baud.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/command_line.hpp"
#include "app/cli/json_output.hpp"
#include "wizard/baud_planner.hpp"
#include "wizard/variable_entry.hpp"

namespace rvx {
namespace {

// A rate achieved further than this from the one asked for is reported.
constexpr int kCloseRatePercent = 5;

bool RateErrorTooLarge(std::uint32_t wanted, std::uint32_t achieved) {
  // The larger value comes first because an unsigned subtraction the other way round would wrap.
  const std::uint64_t difference = wanted > achieved ? wanted - achieved : achieved - wanted;
  // Both sides are scaled up in 64 bits, which avoids a rounding division and an overflow. For
  // 9600 wanted, 9120 achieved gives 480 * 100 = 48000 against 9600 * 5 = 48000 and is still close
  // enough; 9119 gives 48100 and is too far.
  return difference * 100 > std::uint64_t{wanted} * kCloseRatePercent;
}

// A factor option's value: "auto" is 0; otherwise one of `factors`.
std::optional<std::uint32_t> FactorValue(std::string_view text,
                                         std::initializer_list<std::uint32_t> factors) {
  // This is a result that holds 0, not an empty one, so callers must test whether there is a value
  // and not whether it is zero.
  if (text == "auto") return 0;
  for (std::uint32_t factor : factors) {
    // The comparison is by decimal text, so neither "016" nor "0x10" passes for 16.
    if (text == std::to_string(factor)) return factor;
  }
  return std::nullopt;
}

}  // namespace

int RunBaud(int argc, char** argv, std::ostream& out, std::ostream& err) {
  static const option kOptions[] = {{"protocol", required_argument, nullptr, 'p'},
                                    {"dpll", required_argument, nullptr, 'd'},
                                    {"async-factor", required_argument, nullptr, 'a'},
                                    {"no-ctr", no_argument, nullptr, 'n'},
                                    {"json", no_argument, nullptr, 'j'},
                                    {"help", no_argument, nullptr, 'h'},
                                    {nullptr, 0, nullptr, 0}};
  // Asynchronous is the default, so --dpll with "auto" or a factor is refused below unless
  // --protocol hdlc is given too.
  bool asynchronous = true;
  bool useDpll = false;
  std::uint32_t dpllFactor = 0;
  std::uint32_t asyncFactor = 0;
  bool asyncFactorGiven = false;
  bool ctrNotUsed = false;
  bool json = false;
  const auto take = [&](int option, const char* text) -> std::optional<std::string> {
    const std::string_view value = text != nullptr ? text : "";
    const auto bad = [value](std::string_view name) {
      return "bad value for " + std::string(name) + ": " + Excerpt(value);
    };
    switch (option) {
      case 'n':
        ctrNotUsed = true;
        return std::nullopt;
      case 'j':
        json = true;
        return std::nullopt;
      case 'p':
        if (value != "async" && value != "hdlc") return bad("--protocol");
        asynchronous = value == "async";
        return std::nullopt;
      case 'd':
        if (value == "no") {
          useDpll = false;
        } else if (const auto factor = FactorValue(value, {8, 16, 32})) {
          useDpll = true;
          dpllFactor = *factor;
        } else {
          return bad("--dpll");
        }
        return std::nullopt;
      // Only 'a' is left here, as ReadOptions deals with the help option and getopt's error codes
      // itself.
      default: {
        const auto factor = FactorValue(value, {16, 32, 64});
        if (!factor) return bad("--async-factor");
        asyncFactor = *factor;
        // "auto" counts as not given: it is accepted together with hdlc, and a later "auto" takes
        // back an earlier 16.
        asyncFactorGiven = asyncFactor != 0;
        return std::nullopt;
      }
    }
  };
  // Only -h has a short form. The other letters in kOptions are codes for `take`, so -p is an
  // unknown option. optind marks the first operand once this has returned nothing.
  if (auto status = ReadOptions(argc, argv, "baud", ":h", kOptions, take, out, err)) return *status;
  const std::vector<std::string_view> positional(argv + optind, argv + argc);
  if (positional.size() < 2)
    return UsageError(err, "baud", positional.empty() ? "RATE and CLOCK missing" : "CLOCK missing");
  if (positional.size() > 2)
    return UsageError(err, "baud", "unexpected argument: " + Excerpt(positional[2]));
  const std::optional<std::uint32_t> rate = parseNumber(positional[0]);
  if (!rate || *rate == 0)
    return UsageError(err, "baud", "bad RATE: " + Excerpt(positional[0]));
  const std::optional<std::uint32_t> clock = parseNumber(positional[1]);
  if (!clock) return UsageError(err, "baud", "bad CLOCK: " + Excerpt(positional[1]));
  // RATE is at least 1 by now, so this also rules out a CLOCK of 0.
  if (*clock < *rate) return UsageError(err, "baud", "CLOCK is below RATE");
  // The DPLL recovers the clock of synchronous data only, and the clock-rate
  // factor exists only in asynchronous mode.
  if (useDpll && asynchronous) return UsageError(err, "baud", "--dpll needs --protocol hdlc");
  if (asyncFactorGiven && !asynchronous)
    return UsageError(err, "baud", "--async-factor needs --protocol async");

  const PlanRequest request =
      MakePlanRequest(*rate, *clock, useDpll, asynchronous, dpllFactor, asyncFactor, ctrNotUsed);
  const BaudPlan plan = PlanBaudRate(request);
  // Without a plan the command ends here, before anything is written to `out`.
  if (!plan.found) {
    err << "rvx: baud: no combination of dividers is slow enough for " << *rate << " from "
        << *clock << "\n";
    return 1;
  }
  // The notes of the BaudRate variable's routine, where the rate is missed.
  if (plan.smallestDivider)
    err << "rvx: baud: smallest possible divider is selected; " << *rate
        << " is not reached from " << *clock << "\n";
  else if (RateErrorTooLarge(*rate, plan.achievedRate))
    err << "rvx: baud: no divider comes within " << kCloseRatePercent << " % of " << *rate
        << " from " << *clock << "\n";
  // The notes above went to `err`, so `out` carries the JSON document alone.
  if (json) {
    PutBaudJson(out, request, asynchronous, plan);
    return 0;
  }
  out << "Clock plan: " << static_cast<int>(request.plan) << " (" << ClockPlanText(request.plan)
      << ")\n"
      << "Factor: " << plan.factor << "\n"
      << "CTR0 divisor: " << plan.ctrDivisor << "\n"
      << "Final divider: " << plan.finalDivider << "\n"
      << "Time constant: " << plan.timeConstant << "\n"
      << "Candidates: " << plan.candidates[0].rate << " (TC " << plan.candidates[0].timeConstant
      << "), " << plan.candidates[1].rate << " (TC " << plan.candidates[1].timeConstant << ")\n"
      << "Achieved rate: " << plan.achievedRate << "\n"
      << "Error: " << RateErrorText(*rate, plan.achievedRate) << " %\n";
  return 0;
}

}  // namespace rvx
