// The Function editor in a real terminal: a whole channel set up variable by
// variable (Configuration, Protocol HDLC, BaudRate, TxMethod and RxMethod by
// interrupts, Enables), saved with "Save C / OUT" and its include file, and
// the C compiled with the system C compiler and run.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "device/model.hpp"
#include "e2e/function_editor_steps.hpp"
#include "e2e/tmux_session.hpp"
#include "support/shell.hpp"

namespace {

using namespace std::chrono_literals;
using rvx::e2e::answerRoutine;
using rvx::e2e::implement;
using rvx::e2e::openFilesMenu;
using rvx::e2e::quit;
using rvx::e2e::TmuxSession;
using rvx::testing::ReadFile;

std::string runCommand(const std::string& command) {
  return rvx::e2e::run(command + " 2>&1");
}

std::string hexOffset(const char* registerName) {
  std::ostringstream text;
  text << std::hex << rvx::RegisterAt(*rvx::FindRegister(registerName)).offset;
  return text.str();
}

TEST(FunctionEditorEndToEnd, ChannelSetUpSavedAsCompilableC) {
  namespace fs = std::filesystem;
  const fs::path dir(RVX_TEST_TMP);
  for (const char* name : {"FUNCE2E.C", "FUNCE2E.H", "funce2e_harness.c", "funce2e_harness"})
    fs::remove(dir / name);
  TmuxSession session(80, 25);
  ASSERT_TRUE(session.showsMainScreen());

  // Configuration: 8-bit bus, not multiplexed, first processor.
  implement(session, "Defined Enter", true);
  EXPECT_EQ(answerRoutine(session, {}).size(), 3u);

  implement(session, "Down Down Down Down Down HDLC Enter", false);
  answerRoutine(session, {});

  // 9600 bit/s from a 9.8304 MHz clock on /RxC, for both directions.
  implement(session, "Down Down Down Down Down Down Down 9600 Enter", false);
  answerRoutine(session, {{"Selects the External Clock rate", "9830400 Enter"},
                          {"The Baud Rate previously chosen", "RxAndTx Enter"}});

  // Both methods by interrupts; the vectors are asked with the transmitter only.
  implement(session,
            "Down Down Down Down Down Down Down Down Down Down Down Down Down Down "
            "Down Down Interrupt Enter",
            false);
  const std::vector<std::string> tx = answerRoutine(session, {});
  implement(session,
            "Down Down Down Down Down Down Down Down Down Down Down Down Down Down "
            "Down Down Down Down Interrupt Enter",
            false);
  const std::vector<std::string> rx = answerRoutine(session, {});
  const auto askedVectors = [](const std::vector<std::string>& asked) {
    for (const std::string& line : asked)
      if (line.starts_with("Controls whether INTACK cycles return interrupt vectors")) return true;
    return false;
  };
  EXPECT_TRUE(askedVectors(tx));
  EXPECT_FALSE(askedVectors(rx));

  implement(session,
            "Down Down Down Down Down Down Down Down Down Down Down Down Down Down "
            "Down Down Down Down Down Down Set Enter",
            false);
  answerRoutine(session, {});

  // Files -> Save C / OUT, with the include file.
  ASSERT_TRUE(openFilesMenu(session));
  session.send("t");
  ASSERT_TRUE(session.shows("Save Code Sequence using C function calls: OUT"));
  session.send("Enter");
  ASSERT_TRUE(session.shows("Enter Filename:"));
  session.send("FUNCE2E Enter");
  ASSERT_TRUE(session.shows("\"Include\" file"));
  session.send("y");
  ASSERT_TRUE(session.shows("(default extension: .H"));
  session.send("Enter");
  for (int i = 0; i < 100 && !fs::exists(dir / "FUNCE2E.H"); ++i) std::this_thread::sleep_for(50ms);
  ASSERT_TRUE(fs::exists(dir / "FUNCE2E.C")) << session.capture();
  ASSERT_TRUE(fs::exists(dir / "FUNCE2E.H")) << session.capture();

  const std::string c = ReadFile(dir / "FUNCE2E.C");
  EXPECT_NE(c.find("#include \"FUNCE2E.H\""), std::string::npos) << c;
  EXPECT_NE(c.find("TxMode_HDLC"), std::string::npos) << c;
  EXPECT_NE(c.find("MasterIntEnable_Yes"), std::string::npos) << c;

  // Compiled and run against a harness that prints every write.
  std::ofstream(dir / "funce2e_harness.c")
      << "#include <stdio.h>\n"
         "static void OUT(unsigned offset, unsigned value) { printf(\"OUT %x %x\\n\", offset, "
         "value); }\n"
         "int main(void) {\n"
         "#include \"FUNCE2E.C\"\n"
         "  return 0;\n"
         "}\n";
  const std::string d = dir.string();
  const std::string compiled =
      runCommand(std::string("'") + RVX_C_COMPILER + "' -std=c99 -Wno-comment -o '" + d +
                 "/funce2e_harness' '" + d + "/funce2e_harness.c'");
  ASSERT_EQ(compiled, "") << c;
  const std::string writes = runCommand("'" + d + "/funce2e_harness'");
  // Both modes HDLC in CMR; the master interrupt enable is the last write.
  EXPECT_NE(writes.find("OUT " + hexOffset("CMR") + " 606\n"), std::string::npos) << writes;
  std::string last = writes;
  while (!last.empty() && last.back() == '\n') last.pop_back();
  last = last.substr(last.rfind('\n') + 1);
  EXPECT_EQ(last.substr(0, last.rfind(' ')), "OUT " + hexOffset("ICR")) << writes;
  EXPECT_NE(std::stoul(last.substr(last.rfind(' ') + 1), nullptr, 16) & 0x8000u, 0u) << writes;

  EXPECT_TRUE(quit(session, 2));
  for (const char* name : {"FUNCE2E.C", "FUNCE2E.H", "funce2e_harness.c", "funce2e_harness"})
    fs::remove(dir / name);
}

}  // namespace
