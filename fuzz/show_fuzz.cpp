// `rvx show FILE` and `rvx show FILE --values` on any file: a valid code
// sequence file is listed (exit status 0, nothing on standard error), any
// other is refused with one message line (exit status 1); what either prints
// holds no control bytes, and --values only adds the summary after the
// listing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "app/cli/show.hpp"
#include "files/sequence_file.hpp"
#include "fuzz_checks.hpp"
#include "support/batch_command.hpp"

namespace {

using rvx::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string path = rvx::fuzz::InputFile(text);
  // Lines longer than any valid file holds make a file invalid however the
  // rest reads.
  bool tooLong = false;
  for (std::string_view rest = text; !rest.empty();) {
    const std::size_t newline = rest.find('\n');
    tooLong = tooLong || rest.substr(0, newline).size() > rvx::kLongestSequenceFileLine;
    rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
  }
  const bool valid = !tooLong && std::holds_alternative<std::vector<rvx::SequenceFileLine>>(
                                     rvx::ParseSequenceFile(text));

  const auto plain = rvx::testing::RunBatchCommand("show", {path}, rvx::RunShow);
  const auto values = rvx::testing::RunBatchCommand("show", {path, "--values"}, rvx::RunShow);
  for (const auto* run : {&plain, &values}) {
    Check(rvx::fuzz::IsPlainText(run->out), "show printed a control byte", run->out);
    Check(rvx::fuzz::IsPlainText(run->err), "show's message holds a control byte", run->err);
    if (!tooLong) {
      Check(run->status == (valid ? 0 : 1), "show's exit status", run->err);
    } else {
      Check(run->status == 0 || run->status == 1, "show's exit status", run->err);
    }
    if (run->status == 0) {
      Check(run->err.empty(), "show wrote a message for a valid file", run->err);
    } else {
      Check(run->out.empty(), "show printed a listing of a refused file", run->out);
      Check(run->err.starts_with("rvx: " + path + ": ") && run->err.ends_with("\n") &&
                run->err.find('\n') == run->err.size() - 1,
            "show's refusal is not one line naming the file", run->err);
    }
  }
  Check(plain.status == values.status && values.out.starts_with(plain.out),
        "--values changes the listing before the summary");
  if (values.status == 0)
    Check(values.out.find("Register Summary") != std::string::npos, "--values without a summary");
  return 0;
}
