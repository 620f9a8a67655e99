// `rvx diff A B` on two files, each a code sequence file or a dump (the
// input's two texts, cut at its first NUL byte). Comparing is symmetric: B
// against A has the exit status of A against B; a state that can be read is
// the same as itself; --json has the text's exit status and writes a JSON
// document; nothing printed holds a control byte.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "app/cli/diff.hpp"
#include "board_states.hpp"
#include "fuzz_checks.hpp"
#include "support/batch_command.hpp"

namespace {

using namespace rvx;
using fuzz::Check;

testing::CommandOutcome Diff(std::vector<std::string> arguments) {
  std::istringstream in;
  return testing::RunBatchCommand("diff", std::move(arguments),
                                  [&](int argc, char** argv, std::ostream& out, std::ostream& err) {
                                    return RunDiff(argc, argv, in, out, err);
                                  });
}

void CheckRun(const testing::CommandOutcome& run) {
  Check(fuzz::IsPlainText(run.out), "diff printed a control byte", run.out);
  Check(fuzz::IsPlainText(run.err), "diff's message holds a control byte", run.err);
  Check(run.status >= 0 && run.status <= 2, "diff's exit status");
  Check((run.status == 2) == !run.err.empty(), "diff failed without a message, or with one",
        run.err);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [aText, bText] =
      fuzz::TwoTexts(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string a = fuzz::InputFile(aText, "A.RVX");
  const std::string b = fuzz::InputFile(bText, "B.RVX");

  const auto ab = Diff({a, b});
  const auto ba = Diff({b, a});
  const auto aa = Diff({a, a});
  const auto json = Diff({"--json", a, b});
  for (const auto* run : {&ab, &ba, &aa, &json}) CheckRun(*run);
  Check(ab.status == ba.status, "diff A B and diff B A differ in exit status", ab.out + ba.out);
  Check(json.status == ab.status, "--json changes diff's exit status", ab.err + json.err);
  if (ab.status != 2) {
    Check(aa.status == 0, "a state differs from itself", aa.out);
    const nlohmann::json document = nlohmann::json::parse(json.out, nullptr, false);
    Check(!document.is_discarded(), "diff --json wrote no JSON document", json.out);
  }
  // A sequence file and the dump of every word at its end, read at the FIFO
  // levels the sequence selected last, hold one state.
  if (fuzz::LoadsAsSequence(aText)) {
    const fuzz::EndState end = fuzz::EndStateOf(aText);
    const auto board =
        Diff({"--rx-level", std::to_string(end.levels.rx), "--tx-level",
              std::to_string(end.levels.tx), a, fuzz::InputFile(end.dump, "END.DUMP")});
    Check(board.status == 0, "a sequence differs from the dump of its end state",
          board.out + board.err);
  }
  return 0;
}
