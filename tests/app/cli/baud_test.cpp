/*
 * Calls RunBaud in process and checks its exit status and both text streams. The baud helper
 * builds argc and argv for the tests and returns what came back as a BaudRun. Status 0 comes with
 * a plan on the output stream, 1 with a rate the clock cannot be divided down to, and 2 with
 * refused arguments.
 */
#include "app/cli/baud.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace rvx {
namespace {

struct BaudRun {
  int status;
  std::string out;
  std::string err;
};

BaudRun baud(std::vector<std::string> arguments) {
  // The command name takes the place of argv[0]. It goes in before any pointer is taken, because
  // the insertion moves the strings and may reallocate the vector.
  arguments.insert(arguments.begin(), "baud");
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  std::ostringstream out, err;
  const int status = RunBaud(static_cast<int>(argv.size()), argv.data(), out, err);
  return {status, out.str(), err.str()};
}

// With TC 64 the rate is 10000000 / 16 / (64 + 1) = 9615.4, which is 0.16 % above 9600; TC 65
// gives 9469.7.
TEST(BaudCommand, PrintsThePlanLineByLine) {
  const BaudRun run = baud({"9600", "10M"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "Clock plan: 2 (asynchronous, automatic)\n"
            "Factor: 16\n"
            "CTR0 divisor: 1\n"
            "Final divider: 16\n"
            "Time constant: 64\n"
            "Candidates: 9615 (TC 64), 9470 (TC 65)\n"
            "Achieved rate: 9615\n"
            "Error: +0.16 %\n");
}

// K and M count in thousands after a decimal number but in 1024s after a hexadecimal one: 0x10K is
// 16384 and 0x1M is 1048576, and 1048576 / 16 / (3 + 1) = 16384.
TEST(BaudCommand, OptionsChooseThePlan) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> lines;  // lines the output holds
  } const cases[] = {
      {{"9600", "9830400"}, {"Time constant: 63\n", "Error: +0.00 %\n"}},
      {{"64K", "9830400", "--protocol", "hdlc"},
       {"Clock plan: 4 (synchronous, times one)\n", "Achieved rate: 63834\n", "Error: -0.26 %\n"}},
      {{"64K", "10M", "--protocol=hdlc", "--dpll", "auto"},
       {"Clock plan: 0 (DPLL, automatic)\n", "Final divider: 8\n", "Time constant: 19\n"}},
      {{"--protocol", "hdlc", "--dpll", "16", "64K", "10M"},
       {"Clock plan: 1 (DPLL, fixed)\n", "Final divider: 16\n"}},
      {{"9600", "9830400", "--async-factor", "32"},
       {"Clock plan: 3 (asynchronous, fixed)\n", "Time constant: 31\n", "Final divider: 32\n"}},
      {{"1", "10M"}, {"Factor: 256\n", "CTR0 divisor: 4\n", "Final divider: 64\n"}},
      {{"0x10K", "0x1M"}, {"Time constant: 3\n", "Achieved rate: 16384\n"}},
      {{"64K", "64K", "--protocol", "hdlc", "--dpll", "no", "--no-ctr"},
       {"Time constant: 0\n", "Achieved rate: 64000\n"}},
  };
  for (const Case& c : cases) {
    const BaudRun run = baud(c.arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    for (const std::string& line : c.lines)
      EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  }
}

// Without CTR0 the divider of 64 leaves 10000000 / 64 = 156250, more than the 65536 counts of a
// 16-bit time constant.
TEST(BaudCommand, NothingSlowEnoughExitsWithOne) {
  const BaudRun run = baud({"1", "10M", "--no-ctr"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("slow enough"), std::string::npos);
  // The arguments are well formed here, so no synopsis is printed.
  EXPECT_EQ(run.err.find("Usage"), std::string::npos);
}

TEST(BaudCommand, UsageErrorsExitWithTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"9600"},
      {"9600", "10M", "20M"},
      {"0", "10M"},
      {"fast", "10M"},
      {"9600", "ten"},
      {"9600", "4800"},  // the clock below the rate
      {"4294967296", "4294967296"},
      {"9600", "10M", "--protocol"},
      {"9600", "10M", "--protocol", "bisync"},
      {"9600", "10M", "--dpll", "4"},
      {"9600", "10M", "--dpll", "8"},  // asynchronous has no DPLL
      {"9600", "10M", "--protocol", "hdlc", "--async-factor", "16"},
      {"9600", "10M", "--async-factor", "8"},
      {"9600", "10M", "--colour"},
  };
  for (const auto& arguments : cases) {
    const BaudRun run = baud(arguments);
    std::string shown;
    for (const std::string& a : arguments) shown += a + " ";
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_EQ(run.out, "") << shown;
    EXPECT_EQ(run.err.rfind("rvx: baud: ", 0), 0u) << shown << run.err;
    // The message, then the synopsis only.
    EXPECT_EQ(run.err.find("\nUsage: rvx"), run.err.find('\n')) << shown << run.err;
    // The two searches above would also agree if neither found anything; this ending contains a
    // line break, which rules that out.
    EXPECT_TRUE(run.err.ends_with("\nTry 'rvx --help' for more.\n")) << shown << run.err;
    EXPECT_EQ(run.err.find("Options:"), std::string::npos) << shown;
  }
}

}  // namespace
}  // namespace rvx
