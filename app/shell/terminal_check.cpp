/*
 * Gathers what the process knows about its terminal and turns the first unmet need into a one-line
 * refusal. The checks run from the streams to TERM to the terminal type, so later messages can
 * quote a TERM known to be present.
 */
#include "app/shell/terminal_check.hpp"

#include <unistd.h>

#include <cstdlib>

#include "files/printable.hpp"

namespace rvx {
namespace {

constexpr const char* kBatchHint = " (for batch work use \"rvx generate\", see \"rvx --help\")";

}  // namespace

TerminalFacts CurrentTerminalFacts() {
  return {::isatty(STDIN_FILENO) == 1, ::isatty(STDOUT_FILENO) == 1, std::getenv("TERM"),
          std::nullopt};
}

std::optional<std::string> TerminalRefusal(const TerminalFacts& facts) {
  if (!facts.inputIsTerminal)
    return std::string("rvx: standard input is not a terminal") + kBatchHint;
  if (!facts.outputIsTerminal)
    return std::string("rvx: standard output is not a terminal") + kBatchHint;
  if (facts.term == nullptr || *facts.term == '\0')
    return std::string("rvx: TERM is not set; the full-screen program needs the terminal type");
  // The type is quoted as it would print: a hostile TERM cannot drive the terminal.
  const std::string type = "rvx: the terminal type \"" + Printable(facts.term) + "\"";
  // A type not yet read is nullopt, which equals neither value, so facts straight from
  // CurrentTerminalFacts pass both type checks.
  if (facts.type == TerminalType::Unknown) return type + " is not known";
  if (facts.type == TerminalType::CannotAddress)
    return type + " cannot move the cursor; the full-screen program needs one that can";
  return std::nullopt;
}

}  // namespace rvx
