// `rvx baud` on any arguments (the input split at NUL bytes): it plans,
// refuses with exit status 1 when no divider is slow enough, or reports a
// usage error with 2; its messages hold no control bytes, and a printed plan
// keeps the divider chain's rules: F is the CTR0 divisor times the final
// divider, each of its possible values, and the achieved rate is the clock
// through that chain, rounded.
#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/cli/baud.hpp"
#include "fuzz_checks.hpp"
#include "support/batch_command.hpp"
#include "support/screen_lines.hpp"
#include "wizard/variable_entry.hpp"

namespace {

using rvx::fuzz::Check;

bool OneOf(std::uint64_t value, std::initializer_list<std::uint64_t> allowed) {
  for (const std::uint64_t a : allowed)
    if (value == a) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> arguments = rvx::fuzz::ArgumentsOf(bytes, 12);
  const auto run = rvx::testing::RunBatchCommand("baud", arguments, rvx::RunBaud);
  Check(rvx::fuzz::IsPlainText(run.out), "baud printed a control byte", run.out);
  Check(rvx::fuzz::IsPlainText(run.err), "baud's message holds a control byte", run.err);
  Check(run.status >= 0 && run.status <= 2, "baud's exit status");
  if (run.status != 0 || run.out.starts_with("Usage:")) {
    Check(run.status == 0 || !run.err.empty(), "baud failed without a message");
    return 0;
  }
  // A plan may come with notices (the smallest divider chosen, say).
  for (const std::string& line : rvx::testing::LinesOf(run.err))
    Check(line.starts_with("rvx: baud: "), "a notice of baud's that does not name it", run.err);

  // The plan as "Name: value" lines, or with --json as a document.
  std::map<std::string, std::uint64_t> plan;
  const bool json = run.out.starts_with('{');
  if (json) {
    const nlohmann::json document = nlohmann::json::parse(run.out, nullptr, false);
    Check(document.is_object(), "baud --json wrote no JSON document", run.out);
    for (const char* name :
         {"factor", "ctr0Divisor", "finalDivider", "timeConstant", "achievedRate", "clock"}) {
      Check(document.contains(name) && document[name].is_number_unsigned(),
            "the plan's document lacks a number", name);
      plan[name] = document[name].get<std::uint64_t>();
    }
  } else {
    const char* const names[][2] = {{"Factor", "factor"},
                                    {"CTR0 divisor", "ctr0Divisor"},
                                    {"Final divider", "finalDivider"},
                                    {"Time constant", "timeConstant"},
                                    {"Achieved rate", "achievedRate"}};
    for (const std::string& line : rvx::testing::LinesOf(run.out)) {
      const std::size_t colon = line.find(": ");
      Check(colon != std::string::npos, "a plan line is not \"Name: value\"", run.out);
      for (const auto& [shown, name] : names)
        if (line.substr(0, colon) == shown) plan[name] = std::stoull(line.substr(colon + 2));
    }
    Check(plan.size() == std::size(names), "the plan lacks a line", run.out);
  }
  const std::uint64_t factor = plan["factor"];
  const std::uint64_t ctr = plan["ctr0Divisor"];
  const std::uint64_t last = plan["finalDivider"];
  const std::uint64_t timeConstant = plan["timeConstant"];
  const std::uint64_t achieved = plan["achievedRate"];
  Check(OneOf(ctr, {1, 4, 8, 16, 32}), "a CTR0 divisor the counter does not have", run.out);
  Check(OneOf(last, {1, 8, 16, 32, 64}), "a final divider the channel does not have", run.out);
  Check(factor == ctr * last, "F is not the CTR0 divisor times the final divider", run.out);
  Check(timeConstant <= 65535, "a time constant beyond the BRG's 16 bits", run.out);

  // The clock is the second operand: the arguments that are no option.
  const auto clockOperand = [&arguments]() -> std::uint64_t {
    std::vector<std::string> operands;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      const std::string& a = arguments[i];
      if (a == "--") {
        operands.insert(operands.end(), arguments.begin() + static_cast<long>(i) + 1,
                        arguments.end());
        break;
      }
      if (a.starts_with('-') && a.size() > 1) {
        // A long option's value may be the next argument.
        const bool takesValue = a.find('=') == std::string::npos && !a.starts_with("--n") &&
                                !a.starts_with("--h") && !a.starts_with("--j") &&
                                a.starts_with("--");
        if (takesValue) ++i;
        continue;
      }
      operands.push_back(a);
    }
    Check(operands.size() == 2, "a plan without RATE and CLOCK");
    return *rvx::parseNumber(operands[1]);
  };
  const std::uint64_t clock = json ? plan["clock"] : clockOperand();
  const std::uint64_t divisor = factor * (timeConstant + 1);
  Check(achieved == (clock + divisor / 2) / divisor, "the achieved rate is not the clock divided",
        run.out);
  return 0;
}
