// How many frames the Register editor sends to the display: one per key,
// however many windows, pop-ups and rows the key's work passes through.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/editor/register_editor.hpp"
#include "screen/backend/headless.hpp"
#include "app/shell/app.hpp"
#include "app/shell/startup.hpp"
#include "support/catalogue_support.hpp"

namespace rvx {
namespace {

using testing::FieldNamed;

// The keys that take the cursor from CCAR's first field to CMR's TxMode and
// highlight HDLC in its pop-up.
constexpr std::string_view kToHdlc = "PgDn End End End End End";

// Frames drawn while the editor runs from `start` over `keys`, up to and
// including the one shown when it waited for the key the script did not have.
int framesOfRun(const Field& start, std::string_view keys, std::string* lastFrame = nullptr) {
  HeadlessScreen screen;
  App app(screen);
  StartUp(app);
  const int before = screen.headless().drawCount();
  screen.headless().addKeys(keys);
  EXPECT_THROW(RunRegisterEditor(app, &start), ScriptExhausted);
  if (lastFrame != nullptr) *lastFrame = screen.headless().screenText();
  return screen.headless().drawCount() - before;
}

// Frames drawn by the whole program over `keys` until it waits for more.
int framesOfProgram(std::string_view keys) {
  HeadlessScreen screen(keys);
  App app(screen);
  EXPECT_THROW(RunProgram(app), ScriptExhausted);
  return screen.headless().drawCount();
}

const Field& start() {
  return FieldNamed("ChannelCommand");
}

TEST(RegisterEditorFrames, EveryKeyOfTheTypicalRoadIsOneFrame) {
  // The first frame shows the run's start; then one for each key.
  EXPECT_EQ(framesOfRun(start(), ""), 1);
  EXPECT_EQ(framesOfRun(start(), "PgDn"), 2);
  EXPECT_EQ(framesOfRun(start(), kToHdlc), 7);
  EXPECT_EQ(framesOfRun(start(), std::string(kToHdlc) + " Enter"), 8);
}

TEST(RegisterEditorFrames, TxModePickIsOneFrameWithTheNextPopupOpen) {
  std::string before;
  std::string after;
  const int withoutPick = framesOfRun(start(), kToHdlc, &before);
  const int withPick = framesOfRun(start(), std::string(kToHdlc) + " Enter", &after);
  EXPECT_EQ(withPick - withoutPick, 1);
  // TxMode's pop-up was on the screen before the key, RxMode's is after it:
  // both lists begin with "Asynchronous" under a "Pick One" title.
  for (const std::string* frame : {&before, &after}) {
    EXPECT_NE(frame->find("Pick One"), std::string::npos) << *frame;
    EXPECT_NE(frame->find("Asynchronous"), std::string::npos) << *frame;
  }
  EXPECT_NE(before.find("HDLC"), std::string::npos);
  EXPECT_NE(after.find("ExternalSync"), std::string::npos) << after;  // only RxMode's list has it
}

TEST(RegisterEditorFrames, PgDnIsOneFrame) {
  EXPECT_EQ(framesOfRun(start(), "PgDn PgDn") - framesOfRun(start(), "PgDn"), 1);
  // From a register row too.
  EXPECT_EQ(framesOfRun(start(), "Tab PgDn") - framesOfRun(start(), "Tab"), 1);
}

TEST(RegisterEditorFrames, CtrlEnterIsOneFrame) {
  // Ctrl-Enter ends the run, records the set and goes back to the menus,
  // which wait for the next key.
  const std::string road = "F5 F5 " + std::string(kToHdlc) + " Enter";
  EXPECT_EQ(framesOfProgram(road + " Ctrl-Enter") - framesOfProgram(road), 1);
}

}  // namespace
}  // namespace rvx
