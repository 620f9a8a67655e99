/*
 * Runs the save and load commands with a scripted dialogue in place of the user, and checks both
 * the order of prompts and messages and the files left on disk. A test queues names and yes/no
 * answers, calls a command with the context that ties sequence, level selections and dialogue
 * together, and then compares the dialogue's log. The queues must be filled before the call, since
 * a prompt that finds its queue empty fails the test.
 */
#include "files/commands.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "sequence/sequence_test_support.hpp"

namespace rvx {
namespace {

namespace fs = std::filesystem;
using testing::FieldNamed;
using testing::Shape;

// Answers the prompts from a script and records what was shown.
class ScriptedDialogue : public FileDialogue {
 public:
  // Used up from the front; a nullopt stands for a prompt the user cancels.
  std::deque<std::optional<std::string>> names;
  std::deque<bool> answers;
  std::vector<std::string> shown;  // questions, labels, messages, indicator texts

  std::optional<std::string> askFileName(std::string_view extension) override {
    shown.push_back("name? " + std::string(extension));
    if (names.empty()) ADD_FAILURE() << "unexpected file-name prompt";
    // An empty queue also answers as a cancel, so a command that repeats its prompt until it gets
    // a name can still come to an end.
    auto name = names.empty() ? std::nullopt : names.front();
    if (!names.empty()) names.pop_front();
    return name;
  }
  bool askYesNo(std::string_view label, std::string_view question) override {
    shown.push_back(std::string(label) + std::string(question));
    if (answers.empty()) ADD_FAILURE() << "unexpected question " << label;
    const bool answer = !answers.empty() && answers.front();
    if (!answers.empty()) answers.pop_front();
    return answer;
  }
  void showStatusLabel(std::string_view label, std::string_view) override {
    shown.push_back(std::string(label));
  }
  void showStatusAndWait(std::string_view message) override {
    shown.push_back("wait: " + std::string(message));
  }
  void showFileName(std::string_view indicator) override {
    shown.push_back("indicator " + std::string(indicator));
  }
};

class FileCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(RVX_TEST_TMP) /
          ("commands-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // These two steps give the Shape "RCA", which the tests use to tell whether a sequence was
    // loaded or left unchanged.
    sequence.AppendCommand(FieldNamed("TxMode"), 6);
    sequence.AppendApply();
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  std::string read(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path dir;
  CodeSequence sequence;
  LevelSelections levels;
  ScriptedDialogue dialogue;
  // Declared after the members it is built from, as members are initialised in that order. The
  // fixed stamp keeps saved files independent of the clock.
  FileCommandContext context{sequence, levels, dialogue, [] {
                               return Stamp{"03/07/91", "14:05:09.33"};
                             }};
};

TEST_F(FileCommandsTest, SaveAsksBeforeOverwritingAndLoadRebuilds) {
  std::ofstream(path("DEMO.RVX")) << "old";
  // The name is typed without an extension; .RVX is added before the check for an existing file,
  // so DEMO meets DEMO.RVX and raises the question.
  dialogue.names = {path("DEMO"), path("DEMO")};
  dialogue.answers = {false, true};  // No asks for the name again
  ASSERT_TRUE(SaveCodeSequence(context));
  EXPECT_EQ(dialogue.shown,
            (std::vector<std::string>{"name? .RVX", "File already exists - Overwrite ? (Y/N) ",
                                      "name? .RVX", "File already exists - Overwrite ? (Y/N) ",
                                      "Saving...", "indicator \"DEMO.RVX\""}));
  // rfind from position 0 can match at the very start alone, so this tests the first line. It
  // holds the path as typed plus the extension, not the bare name.
  EXPECT_EQ(read("DEMO.RVX").rfind("------ RVX file: " + path("DEMO.RVX") + " ------\r\n", 0), 0u);

  // The target starts empty, so the shape found below must have come from the file.
  CodeSequence loaded;
  FileCommandContext loading{loaded, levels, dialogue};
  dialogue.shown.clear();
  dialogue.names = {"   ", path("DEMO.RVX")};  // nothing typed: asked again
  dialogue.answers = {true};
  ASSERT_TRUE(LoadCodeSequence(loading));
  EXPECT_EQ(Shape(loaded), "RCA");
  // The warning about lost values comes before the name prompt and is not repeated when a blank
  // name leads to a second prompt.
  EXPECT_EQ(dialogue.shown,
            (std::vector<std::string>{"Current values will be lost - Load ? (Y/N) ", "name? .RVX",
                                      "name? .RVX", "Loading...", "indicator \"DEMO.RVX\""}));
}

TEST_F(FileCommandsTest, LoadingABadOrMissingFileChangesNothing) {
  std::ofstream(path("BAD.RVX")) << "------ RVX file: BAD.RVX ------\n001,0606\n";
  fs::create_directory(path("DIR.RVX"));
  struct Case {
    std::string name;
    std::string message;
  };
  for (const Case& c : {Case{"BAD.RVX",
                             "wait: Invalid code sequence file: the file ends before the "
                             "sequence end line 999"},
                        Case{"NONE.RVX", "wait: Unable to open file"},
                        Case{"DIR.RVX", "wait: Unable to open file"}}) {
    dialogue.shown.clear();
    dialogue.names = {path(c.name)};
    dialogue.answers = {true};
    EXPECT_FALSE(LoadCodeSequence(context));
    EXPECT_EQ(Shape(sequence), "RCA");
    EXPECT_EQ(dialogue.shown.back(), c.message);
    // The indicator must not name a file that was not loaded.
    for (const std::string& s : dialogue.shown) EXPECT_EQ(s.find("indicator"), std::string::npos);
  }
  // The name queue is empty by now, so a No that still led to the name prompt would fail the test.
  dialogue.answers = {false};
  EXPECT_FALSE(LoadCodeSequence(context));
}

TEST_F(FileCommandsTest, CancellingTheIncludeFileLeavesTheCFileAsItWas) {
  std::ofstream(path("A.C")) << "keep";
  // The order is C file name, overwrite question, include question, include file name. The cancel
  // comes last, so A.C may not be touched before all the answers are in.
  dialogue.names = {path("A"), std::nullopt};
  dialogue.answers = {true, true};  // overwrite A.C, with include
  EXPECT_FALSE(SaveCSequence(context, CStyle::Out));
  EXPECT_EQ(read("A.C"), "keep");

  dialogue.names = {path("A"), path("A")};
  // A.H does not exist yet, so its name raises no overwrite question and two answers are enough.
  dialogue.answers = {true, true};
  ASSERT_TRUE(SaveCSequence(context, CStyle::Modify));
  EXPECT_NE(read("A.C").find("#include \"" + path("A.H") + "\""), std::string::npos);
  EXPECT_NE(read("A.H").find("#define CMR_Offset"), std::string::npos);
}

TEST_F(FileCommandsTest, AFileThatCannotBeCreatedIsReported) {
  std::ofstream(path("plain")) << "x";
  // plain is a regular file, so no file can be created below it, whoever runs the test.
  dialogue.names = {path("plain/OUT")};
  EXPECT_FALSE(SaveAsm(context));
  EXPECT_EQ(dialogue.shown.back(), "wait: Unable to open file");
  // A sequence that was not saved is not shown as saved; a directory in the
  // file's place is no file to overwrite, and cannot be opened for writing:
  // both are refused at the prompt.
  fs::create_directory(path("DIR.RVX"));
  for (const std::string typed : {"plain/OUT", "DIR"}) {
    dialogue.shown.clear();
    dialogue.names = {path(typed)};
    // No answer is queued, so an overwrite question for DIR.RVX would fail the test.
    EXPECT_FALSE(SaveCodeSequence(context));
    // Neither "Saving..." nor an indicator may appear in the log.
    EXPECT_EQ(dialogue.shown,
              (std::vector<std::string>{"name? .RVX", "wait: Unable to open file"}));
  }
  dialogue.names = {path("ALL")};
  ASSERT_TRUE(SaveCInclude(context));
  dialogue.names = {path("RESET")};
  ASSERT_TRUE(SaveCReset(context));
  // The names were typed bare, so these two files also show the default extensions: .H for the
  // include file and .C for the reset code.
  EXPECT_TRUE(fs::exists(dir / "ALL.H"));
  EXPECT_TRUE(fs::exists(dir / "RESET.C"));
}

}  // namespace
}  // namespace rvx
