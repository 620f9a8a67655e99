// The built program in a real terminal, as a user would run it.
#include <gtest/gtest.h>

#include <fstream>

#include "e2e/tmux_session.hpp"

namespace {

using rvx::e2e::quit;
using rvx::e2e::TmuxSession;

TEST(EndToEnd, StartsWithTheFramesAndQuitsWithTheClosingPanel) {
  TmuxSession session(80, 25);
  ASSERT_TRUE(session.showsMainScreen());
  // One capture serves every title below, since the menu bar that the wait looked for is drawn
  // last.
  const std::string screen = session.capture();
  for (const char* title :
       {"[ Registers ]", "[ Register Detail ]", "[ Initialization ]", "[ QuickSearch <F4> ]",
        "-- KPX --", "-- No File --", "Files", "Quit<ESC>", "BITVELLUM"}) {
    EXPECT_NE(screen.find(title), std::string::npos) << title << "\n" << screen;
  }
  EXPECT_TRUE(quit(session));
  // The panel can still be read after the program has ended, because the window's shell sleeps for
  // 30 seconds after writing the exit status.
  const std::string closing = session.capture();
  EXPECT_NE(closing.find("TELVO will appreciate your comments"), std::string::npos) << closing;
  EXPECT_NE(closing.find("--oOo--"), std::string::npos) << closing;
}

TEST(EndToEnd, TooSmallTerminalShowsTheNoticeAndCarriesOnWhenResized) {
  // 23 rows is one short of the minimum of 24, so the notice takes the place of the windows.
  TmuxSession session(80, 23);
  ASSERT_TRUE(session.shows("at least 80 x 24"));
  const std::string notice = session.capture();
  EXPECT_NE(notice.find("This terminal is 80 x 23"), std::string::npos) << notice;
  EXPECT_EQ(notice.find("[ Registers ]"), std::string::npos) << notice;
  session.resize(80, 25);
  ASSERT_TRUE(session.shows("[ Register Detail ]"));
  EXPECT_TRUE(quit(session));
}

}  // namespace

namespace {

TEST(EndToEnd, AFileNamedOnTheCommandLineIsOpenedAtStartUp) {
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // program starts; binary mode keeps each \r\n as written.
  std::ofstream(RVX_TEST_TMP "/START.RVX", std::ios::binary)
      << "------ RVX file: START.RVX ------\r\n009,0024\r\n998,ffff\r\n999,ffff\r\n"
         "----------------------------------------------------------------------\r\n";
  // The bare name is enough because the session changes to RVX_TEST_TMP before it runs the
  // program.
  TmuxSession session(80, 25, "TERM=xterm-256color LANG=C.UTF-8", "START.RVX");
  ASSERT_TRUE(session.showsMainScreen());
  EXPECT_TRUE(session.shows("\"START.RVX\""));
  // Register 9, counted from CCAR as 0, is IOCR, so the record 009,0024 shows here.
  EXPECT_TRUE(session.shows("IOCR  = 0024"));
  EXPECT_TRUE(quit(session));
}

}  // namespace
