/*
 * Turns the arguments of the baud command into one clock plan and prints it. RunBaud first reads
 * options and operands in any mix, then checks them together, and hands the result to
 * MakePlanRequest and PlanBaudRate. Bad arguments go through UsageError, which returns 2; a
 * request that no divider combination can meet returns 1, and a printed plan returns 0.
 */
#include "cli/baud.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.hpp"
#include "wizard/baud_planner.hpp"
#include "wizard/variable_entry.hpp"

namespace rvx {
namespace {

// A factor option's value: "auto" is 0; otherwise one of `factors`.
std::optional<std::uint32_t> FactorValue(std::string_view text,
                                         std::initializer_list<std::uint32_t> factors) {
  if (text == "auto") return 0;
  for (std::uint32_t factor : factors) {
    // The text has to match the decimal spelling exactly, so "16" is accepted and "016" or "0x10"
    // is not.
    if (text == std::to_string(factor)) return factor;
  }
  return std::nullopt;
}

}  // namespace

int RunBaud(int argc, char** argv, std::ostream& out, std::ostream& err) {
  std::vector<std::string_view> positional;
  bool asynchronous = true;
  bool useDpll = false;
  std::uint32_t dpllFactor = 0;
  std::uint32_t asyncFactor = 0;
  bool asyncFactorGiven = false;
  bool ctrNotUsed = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    // A word with one dash, such as "-5", counts as an operand and is judged later as RATE or
    // CLOCK.
    if (!argument.starts_with("--")) {
      positional.push_back(argument);
      continue;
    }
    if (argument == "--no-ctr") {
      ctrNotUsed = true;
      continue;
    }
    // "--name value" or "--name=value".
    std::string_view name = argument;
    // An unset value differs from an empty one: "--dpll=" holds an empty text and is rejected as a
    // bad value, while "--dpll" takes the next argument.
    std::optional<std::string_view> value;
    if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
    }
    // --no-ctr takes no value, so "--no-ctr=1" misses the test above and ends here as an unknown
    // option.
    if (name != "--protocol" && name != "--dpll" && name != "--async-factor")
      return UsageError(err, "baud", "unknown option " + std::string(argument));
    if (!value) {
      if (i + 1 == argc) return UsageError(err, "baud", std::string(name) + " needs a value");
      // The next word is taken as the value even when it begins with "--", and the loop then skips
      // it.
      value = argv[++i];
    }
    const std::string bad = "bad value for " + std::string(name) + ": " + std::string(*value);
    if (name == "--protocol") {
      if (*value != "async" && *value != "hdlc") return UsageError(err, "baud", bad);
      asynchronous = *value == "async";
    } else if (name == "--dpll") {
      if (*value == "no") {
        useDpll = false;
      } else if (const auto factor = FactorValue(*value, {8, 16, 32})) {
        useDpll = true;
        dpllFactor = *factor;
      } else {
        return UsageError(err, "baud", bad);
      }
    } else {
      const auto factor = FactorValue(*value, {16, 32, 64});
      if (!factor) return UsageError(err, "baud", bad);
      asyncFactor = *factor;
      // "auto" counts as not given, so "--async-factor auto" passes with either protocol.
      asyncFactorGiven = asyncFactor != 0;
    }
  }
  if (positional.size() < 2)
    return UsageError(err, "baud", positional.empty() ? "RATE and CLOCK missing" : "CLOCK missing");
  if (positional.size() > 2)
    return UsageError(err, "baud", "unexpected argument " + std::string(positional[2]));
  const std::optional<std::uint32_t> rate = parseNumber(positional[0]);
  if (!rate || *rate == 0) return UsageError(err, "baud", "bad RATE " + std::string(positional[0]));
  const std::optional<std::uint32_t> clock = parseNumber(positional[1]);
  if (!clock) return UsageError(err, "baud", "bad CLOCK " + std::string(positional[1]));
  // RATE is already nonzero, so a CLOCK that passes is nonzero too; a CLOCK equal to RATE is
  // accepted here.
  if (*clock < *rate) return UsageError(err, "baud", "CLOCK is below RATE");
  // The DPLL recovers the clock of synchronous data only, and the clock-rate
  // factor exists only in asynchronous mode.
  if (useDpll && asynchronous) return UsageError(err, "baud", "--dpll needs --protocol hdlc");
  // Checked after the loop, since --protocol may stand after this option on the command line.
  if (asyncFactorGiven && !asynchronous)
    return UsageError(err, "baud", "--async-factor needs --protocol async");

  const PlanRequest request =
      MakePlanRequest(*rate, *clock, useDpll, asynchronous, dpllFactor, asyncFactor, ctrNotUsed);
  const BaudPlan plan = PlanBaudRate(request);
  if (!plan.found) {
    err << "rvx: baud: no combination of dividers is slow enough for " << *rate << " from "
        << *clock << "\n";
    return 1;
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
