// The Command editor in a real terminal: a set recorded through the Register
// editor is deleted again in the Code Sequence window, and the saved file
// holds only the reset entry.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/tmux_session.hpp"
#include "support/shell.hpp"

namespace {

using rvx::e2e::quit;
using rvx::e2e::recordOneSet;
using rvx::e2e::saveAs;
using rvx::e2e::TmuxSession;
using rvx::testing::ReadFile;

TEST(CodeSequenceEndToEnd, DeletingTheOnlySetLeavesTheResetEntry) {
  const std::filesystem::path saved = std::filesystem::path(RVX_TEST_TMP) / "CSEQE2E.RVX";
  std::filesystem::remove(saved);
  TmuxSession session(80, 25);
  ASSERT_TRUE(session.showsMainScreen());
  ASSERT_TRUE(recordOneSet(session));

  // Edit -> Commands: the window opens on the set's apply entry.
  session.send("c");
  session.send("Enter");
  ASSERT_TRUE(session.shows("-------------- APPLY COMMANDS ---------------"));
  ASSERT_TRUE(session.shows("CCAR :  ChannelReset"));
  // PgUp jumps over the set to the reset entry; Down is the set's command.
  session.send("PPage");
  session.send("Down");
  session.send("F7");
  ASSERT_TRUE(session.shows("Delete the current set of commands ? (Y/N):"));
  session.send("y");
  // The redraw lists the reset entry alone.
  ASSERT_TRUE(session.shows("--------------  RESET VALUES  ---------------"));
  for (int i = 0; i < 50 && session.capture().find("APPLY COMMANDS") != std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(session.capture().find("APPLY COMMANDS"), std::string::npos) << session.capture();
  session.send("Enter");
  ASSERT_TRUE(session.shows("Edit Code Sequence"));

  // Files -> Save as CSEQE2E.
  ASSERT_TRUE(saveAs(session, "CSEQE2E"));
  const std::string text = ReadFile(saved);
  EXPECT_EQ(text,
            "------ RVX file: CSEQE2E.RVX ------\r\n999,ffff\r\n" + std::string(70, '-') + "\r\n");

  EXPECT_TRUE(quit(session, 2));
  std::filesystem::remove(saved);
}

// A code sequence of 30 sets, set n writing CMR = 0x0600 + n and TC0R = n.
void writeThirtySets(const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary);
  out << "------ RVX file: " << path.filename().string() << " ------\r\n";
  char line[16];
  for (int n = 0; n < 30; ++n) {
    std::snprintf(line, sizeof line, "001,%04x\r\n", 0x0600 + n);
    out << line;
    std::snprintf(line, sizeof line, "021,%04x\r\n", n);
    out << line << "998,ffff\r\n";
  }
  out << "999,ffff\r\n" << std::string(70, '-') << "\r\n";
}

// The captured screen once it has stopped changing.
std::string settledScreen(const TmuxSession& session) {
  std::string last = session.capture();
  for (int i = 0; i < 40; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    std::string now = session.capture();
    if (now == last) return now;
    last = std::move(now);
  }
  return last;
}

// Whether the Code Sequence window's 22 rows show the thirty sets' listing
// as it is, some part of it: every row inside the frame's sides, and each
// row the one that follows the row above it.
::testing::AssertionResult showsConsecutiveRows(const std::string& screen) {
  std::vector<std::string> lines;
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (lines.size() < 24) return ::testing::AssertionFailure() << "no screen:\n" << screen;
  // Each row as a kind (C: CMR, T: TC0R, A: apply) and its set's number.
  char kind = 0;
  int set = -1;
  for (int r = 2; r <= 23; ++r) {
    const std::string& line = lines[static_cast<std::size_t>(r)];
    const auto fail = [&](const char* what) {
      return ::testing::AssertionFailure() << what << " in row " << r << ":\n" << screen;
    };
    // Box drawing; the VT100's line-drawing characters, which tmux captures
    // by their names; ASCII where the terminal has no line-drawing set.
    const auto side = [](std::string_view s) {
      return s == "│" || s == "┼" || s == "x" || s == "n" || s == "|" || s == "+";
    };
    const std::size_t sideLength = line.starts_with("\xE2") ? 3 : 1;
    if (line.size() < 2 * sideLength || !side(std::string_view(line).substr(0, sideLength)) ||
        !side(std::string_view(line).substr(line.size() - sideLength)))
      return fail("a side of the frame is missing");
    char k = 0;
    int n = -1;
    if (line.find("RESET VALUES") != std::string::npos) {
      k = 'A';
    } else if (line.find("APPLY COMMANDS") != std::string::npos) {
      k = 'A';
      n = set;
    } else if (const auto at = line.find("CMR   = 0x06"); at != std::string::npos) {
      k = 'C';
      n = std::stoi(line.substr(at + 12, 2), nullptr, 16);
    } else if (const auto at = line.find("TC0R  = 0x00"); at != std::string::npos) {
      k = 'T';
      n = std::stoi(line.substr(at + 12, 2), nullptr, 16);
    } else {
      return fail("a row that is not in the listing");
    }
    const bool follows = kind == 0 || (kind == 'C' && k == 'T' && n == set) ||
                         (kind == 'T' && k == 'A') ||
                         (kind == 'A' && k == 'C' && (set < 0 || n == set + 1));
    if (!follows) return fail("a row that does not follow the one above");
    kind = k;
    set = n;
  }
  return ::testing::AssertionSuccess();
}

// Scrolling moves the rows on the terminal where it can (a scrolling region
// with several rows per step, the same on a terminal that clears rows in a
// background of its own, one with single rows, line insertion and deletion):
// the screen shows the listing as it is after each way of moving.
TEST(CodeSequenceEndToEnd, ScrollingShowsTheListingRowsInOrder) {
  const std::filesystem::path file = std::filesystem::path(RVX_TEST_TMP) / "ROWMOVE.RVX";
  writeThirtySets(file);
  for (const char* environment :
       {"TERM=xterm-256color LANG=C.UTF-8", "TERM=screen-256color LANG=C.UTF-8",
        "TERM=vt100 LANG=C", "TERM=sun LANG=C"}) {
    SCOPED_TRACE(environment);
    TmuxSession session(80, 25, environment);
    ASSERT_TRUE(session.showsMainScreen());
    session.send("Enter");
    session.send("o");
    session.send("Enter");
    ASSERT_TRUE(session.shows("Load ? (Y/N)"));
    session.send("y");
    ASSERT_TRUE(session.shows("Enter Filename:"));
    session.send("ROWMOVE");
    session.send("Enter");
    ASSERT_TRUE(session.shows("\"ROWMOVE.RVX\""));
    session.send("Right c Enter");
    ASSERT_TRUE(session.shows("TC0R  = 0x001D"));
    // The frame's top and bottom rows stay as they are.
    const auto edges = [](const std::string& screen) {
      std::vector<std::string> lines;
      std::istringstream in(screen);
      for (std::string line; std::getline(in, line);) lines.push_back(line);
      return lines.size() < 25 ? std::string() : lines[1] + "\n" + lines[24];
    };
    const std::string frameEdges = edges(settledScreen(session));
    // Up from the last entry and on at the top, Down back and on at the
    // bottom, and pages from the middle of the window, which keep some rows.
    const auto times = [](int n, const std::string& key) {
      std::string keys;
      for (int i = 0; i < n; ++i) keys += key + " ";
      return keys;
    };
    for (const std::string& keys :
         {times(28, "Up"), times(1, "Up"), times(10, "Down"), times(1, "PPage"), times(1, "PPage"),
          times(40, "Down"), times(1, "Down"), times(10, "Up"), times(1, "NPage"),
          times(1, "NPage")}) {
      session.send(keys);
      const std::string screen = settledScreen(session);
      EXPECT_TRUE(showsConsecutiveRows(screen)) << keys;
      EXPECT_EQ(edges(screen), frameEdges) << keys;
    }
    session.send("Escape");
    EXPECT_TRUE(quit(session, 2));
  }
  std::filesystem::remove(file);
}

}  // namespace
