// A board checked against its sequence in a real terminal: a channel set up
// with the Function editor and saved as .RVX, the register values it ends
// with read off the Register Summary as a board's dump, and `rvx check`
// naming the one field changed in that dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "device/model.hpp"
#include "e2e/function_editor_steps.hpp"
#include "e2e/tmux_session.hpp"

namespace {

namespace fs = std::filesystem;
using rvx::e2e::answerRoutine;
using rvx::e2e::implement;
using rvx::e2e::quit;
using rvx::e2e::saveAs;
using rvx::e2e::TmuxSession;

// The register values the Register Summary shows ("CMR   =  606").
std::map<std::string, unsigned> summaryValues(const std::string& screen) {
  std::map<std::string, unsigned> values;
  const std::regex cell(R"(([A-Z0-9]+) += +([0-9a-f]+))");
  for (auto it = std::sregex_iterator(screen.begin(), screen.end(), cell);
       it != std::sregex_iterator(); ++it)
    if (rvx::FindRegister((*it)[1].str()))
      values[(*it)[1]] = static_cast<unsigned>(std::stoul((*it)[2], nullptr, 16));
  return values;
}

std::string check(const fs::path& sequence, const fs::path& dump) {
  return rvx::e2e::run("'" RVX_BINARY "' check '" + sequence.string() + "' '" + dump.string() +
                       "' 2>&1; echo \"status $?\"");
}

TEST(CheckEndToEnd, BoardDumpWithOneFieldChangedNamesThatField) {
  const fs::path dir(RVX_TEST_TMP);
  const fs::path saved = dir / "CHKE2E.RVX";
  const fs::path dump = dir / "chke2e-board.txt";
  fs::remove(saved);
  TmuxSession session(80, 25);
  ASSERT_TRUE(session.showsMainScreen());

  // Configuration, then Protocol = HDLC, each question answered as offered.
  implement(session, "Defined Enter", true);
  answerRoutine(session, {});
  implement(session, "Down Down Down Down Down HDLC Enter", false);
  answerRoutine(session, {});

  session.send("F3");
  ASSERT_TRUE(session.shows("Register Summary"));
  const std::map<std::string, unsigned> values = summaryValues(session.capture());
  session.send("Escape");
  ASSERT_TRUE(session.shows("Edit Initialization variables"));
  ASSERT_EQ(values.size(), static_cast<std::size_t>(rvx::kRegisterCount)) << session.capture();
  ASSERT_EQ(values.at("CMR") & 0x0F00u, 0x0600u);  // TxMode = HDLC
  ASSERT_TRUE(saveAs(session, "CHKE2E"));
  EXPECT_TRUE(quit(session, 2));
  ASSERT_TRUE(fs::exists(saved));

  // The board as programmed passes; with the transmitter left asynchronous
  // it fails on TxMode alone.
  const auto writeDump = [&](unsigned cmr) {
    std::ofstream out(dump);
    out << "# KPX channel registers\n";
    for (const auto& [name, value] : values) {
      char line[32];
      std::snprintf(line, sizeof line, "%s %04x\n", name.c_str(), name == "CMR" ? cmr : value);
      out << line;
    }
  };
  writeDump(values.at("CMR"));
  const std::string same = check(saved, dump);
  EXPECT_TRUE(same.starts_with("0 of ")) << same;
  EXPECT_TRUE(same.ends_with("status 0\n")) << same;

  writeDump(values.at("CMR") & ~0x0F00u);
  const std::string flipped = check(saved, dump);
  const std::string line = "CMR.TxMode: sequence HDLC (0110), board Asynchronous (0000)\n";
  EXPECT_TRUE(flipped.starts_with(line + "1 of ")) << flipped;
  EXPECT_TRUE(flipped.ends_with(" compared fields differs\nstatus 1\n")) << flipped;

  fs::remove(saved);
  fs::remove(dump);
}

}  // namespace
