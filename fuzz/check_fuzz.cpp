// `rvx check SEQUENCE -` with a code sequence file and a dump on standard
// input (the input's two texts, cut at its first NUL byte), as text and as
// --json. It compares (0 or 1) when the file loads and the dump reads as
// `rvx decode` reads it, else it names what it cannot read (2); the JSON
// document parses and says what the text says; what either prints holds no
// control bytes. And a board that holds every word the sequence programs
// passes the check.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "app/cli/check.hpp"
#include "app/cli/decode.hpp"
#include "board_states.hpp"
#include "fuzz_checks.hpp"
#include "support/batch_command.hpp"

namespace {

using namespace rvx;
using fuzz::Check;

// A command that reads standard input, run on `input`.
template <typename Run>
testing::CommandOutcome WithInput(const char* name, std::vector<std::string> arguments,
                                  const std::string& input, Run run) {
  std::istringstream in(input);
  return testing::RunBatchCommand(name, std::move(arguments),
                                  [&](int argc, char** argv, std::ostream& out, std::ostream& err) {
                                    return run(argc, argv, in, out, err);
                                  });
}

void CheckPlain(const testing::CommandOutcome& run) {
  Check(fuzz::IsPlainText(run.out), "check printed a control byte", run.out);
  Check(fuzz::IsPlainText(run.err), "check's message holds a control byte", run.err);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [sequenceText, dumpText] =
      fuzz::TwoTexts(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string path = fuzz::InputFile(sequenceText, "SEQUENCE.RVX");
  const std::string dump(dumpText);

  const auto text = WithInput("check", {path, "-"}, dump, RunCheck);
  const auto json = WithInput("check", {"--json", path, "-"}, dump, RunCheck);
  CheckPlain(text);
  CheckPlain(json);
  Check(text.status == json.status, "--json changes check's exit status", text.err + json.err);
  Check(text.status >= 0 && text.status <= 2, "check's exit status");
  Check((text.status == 2) == !text.err.empty(), "check failed without a message, or with one",
        text.err);

  const bool loads = fuzz::LoadsAsSequence(sequenceText);
  const auto decoded = WithInput("decode", {}, dump, RunDecode);
  // A dump that names no register decodes to nothing but compares nothing.
  const bool dumpReads = decoded.status == 0 && !decoded.out.empty();
  Check((text.status != 2) == (loads && dumpReads), "check reads other inputs than it should",
        text.err);

  if (text.status != 2) {
    const nlohmann::json document = nlohmann::json::parse(json.out, nullptr, false);
    Check(!document.is_discarded(), "check --json wrote no JSON document", json.out);
    Check(json.err.empty(), "check --json wrote a message", json.err);
  }
  if (loads) {
    const auto programmed =
        WithInput("check", {path, "-"}, fuzz::EndStateOf(sequenceText).dump, RunCheck);
    Check(programmed.status == 0, "a board holding the sequence's words fails the check",
          programmed.out + programmed.err);
  }
  return 0;
}
