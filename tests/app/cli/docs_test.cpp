// The manual page, the bash completion and --help describe the same program,
// and the install puts all three where a system looks for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "device/model.hpp"
#include "support/shell.hpp"

namespace rvx {
namespace {

namespace fs = std::filesystem;

// The page as the build makes it, with the project's version.
const std::string kPage = std::string(RVX_BUILD_DIR) + "/doc/rvx.1";
// The completion is taken straight from the source tree, while the page comes from the build
// directory, so the page tests need a finished build.
const std::string kCompletion = std::string(RVX_SOURCE_DIR) + "/doc/rvx.bash-completion";

using testing::ReadFile;
using testing::RunShell;
using testing::ShellResult;

// The exit status of the shell's own lookup decides, so the tests below can skip instead of
// failing where a tool is not installed. The name goes into the command unquoted and must be a
// plain word.
bool have(const std::string& tool) {
  return RunShell("command -v " + tool + " >/dev/null 2>&1").status == 0;
}

// Gathers the first capture group of every match, so each pattern must have one. The set drops
// repeats and order, which lets callers compare texts that list the same names differently.
std::set<std::string> matches(const std::string& text, const std::string& pattern) {
  std::set<std::string> found;
  // The iterator keeps a pointer to the expression, so it needs a named object that outlives the
  // loop.
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
       ++it)
    found.insert((*it)[1].str());
  return found;
}

// The subcommands the page's synopsis lists: ".SY rvx" then ".B name".
std::set<std::string> pageSubcommands() {
  // The name must be alone on the line right after the synopsis request: ".SY rvx", then ".B
  // baud", gives "baud". A synopsis that goes on with an option adds nothing.
  return matches(ReadFile(kPage), R"(\.SY rvx\n\.B ([a-z]+)\n)");
}
// Long options the page names, as "--name".
std::set<std::string> pageOptions() {
  std::set<std::string> options;
  // The page writes every hyphen of an option as the roff escape "\-", so "\-\-rx\-level" is
  // captured as "rx\-level" and the loop turns it into "--rx-level", the spelling --help uses.
  for (const std::string& o : matches(ReadFile(kPage), R"(\\-\\-([a-z]+(?:\\-[a-z]+)*))")) {
    options.insert("--" + std::regex_replace(o, std::regex(R"(\\-)"), "-"));
  }
  return options;
}
// The exit status is dropped here, so a caller has to check that the text is not empty before
// trusting a comparison.
std::string help() {
  return RunShell(std::string("'") + RVX_BINARY + "' --help").out;
}

TEST(Docs, ManualPageRendersWithoutWarnings) {
  if (!have("groff")) GTEST_SKIP() << "groff is not installed (Debian: groff-base)";
  // With -z groff formats the page but prints none of it, so whatever is captured is a diagnostic.
  // A warning leaves the exit status at 0, which is why the output is checked as well.
  const ShellResult groff = RunShell("groff -ww -man -z '" + kPage + "' 2>&1");
  EXPECT_EQ(groff.status, 0);
  EXPECT_EQ(groff.out, "");
  if (have("man")) {
    // The order of the redirections matters: errors go to the captured output first, and only then
    // is the page itself thrown away. The other way round both would be lost.
    const ShellResult man =
        RunShell("MANWIDTH=80 man --warnings -l '" + kPage + "' 2>&1 >/dev/null");
    EXPECT_EQ(man.status, 0);
    EXPECT_EQ(man.out, "");
    // Every section the page promises is there.
    const std::string text = RunShell("MANWIDTH=80 man -l '" + kPage + "' 2>/dev/null").out;
    // The line breaks on both sides make a heading count only when it stands alone at the left
    // margin, not when a sentence mentions it.
    for (const char* heading : {"SYNOPSIS", "COMMANDS", "EXIT STATUS", "ENVIRONMENT", "FILES"})
      EXPECT_NE(text.find(std::string("\n") + heading + "\n"), std::string::npos) << heading;
    for (const char* name : {"TERM", "NO_COLOR", "SOURCE_DATE_EPOCH", "rvx-rescue-PID.RVX"})
      EXPECT_NE(text.find(name), std::string::npos) << name;
  }
}

TEST(Docs, HelpAgreesWithThePage) {
  const std::string text = help();
  ASSERT_FALSE(text.empty());
  // A name counts when it follows "Usage:" or a line break, blanks and "rvx", and has a blank
  // after it. Thus "Usage: rvx baud " gives "baud".
  const std::set<std::string> fromHelp = matches(text, R"((?:Usage:|\n) +rvx ([a-z]+) )");
  const std::set<std::string> fromPage = pageSubcommands();
  EXPECT_EQ(fromHelp, fromPage);
  // The fixed list catches what the comparison above cannot: both patterns finding nothing, or
  // both texts missing the same command. A new subcommand has to be added here too.
  EXPECT_EQ(fromPage,
            (std::set<std::string>{"baud", "check", "decode", "diff", "generate", "show"}));

  const std::set<std::string> helpOptions = matches(text, R"((--[a-z]+(?:-[a-z]+)*))");
  EXPECT_EQ(helpOptions, pageOptions());
  // Every format of generate is in both.
  for (const char* format : {"c-out", "c-mod", "asm", "c-reset", "c-include"}) {
    // Two blanks before and one after tie the match to an entry of the format list. The page is
    // searched for the escaped form, so "c-out" is looked up as ".B c\-out".
    EXPECT_NE(text.find(std::string("  ") + format + " "), std::string::npos) << format;
    EXPECT_NE(ReadFile(kPage).find(".B " + std::regex_replace(format, std::regex("-"), "\\-")),
              std::string::npos)
        << format;
  }
}

// The completion for a command line, in bash without any start-up files,
// run in the directory `in`.
std::string complete(const std::string& line, const std::string& in) {
  // The script lies beside the directory being completed, not in it, or its own name would be
  // offered as a file.
  const fs::path script = fs::path(in).parent_path() / "complete.sh";
  // The line is pasted into a bash array, so a quoted empty word stays a word: "rvx ''" has two
  // and COMP_CWORD is 1. The guard before printf keeps an empty reply from printing a blank. The
  // stream is a temporary, closed at the end of the statement, so bash reads the whole script.
  std::ofstream(script) << "source '" << kCompletion << "' || exit 1\n"
                        << "COMP_WORDS=(" << line << ")\n"
                        << "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                        << "_rvx\n"
                        << "((${#COMPREPLY[@]})) && printf '%s\\n' \"${COMPREPLY[@]}\" | sort | "
                           "tr '\\n' ' '\n";
  // Errors are merged into the result, so a complaint from bash breaks the comparison with the
  // expected words.
  const std::string out =
      RunShell("cd '" + in + "' && bash --norc --noprofile '" + script.string() + "' 2>&1").out;
  fs::remove(script);
  return out;
}

TEST(Docs, CompletionLoadsAndCompletesSubcommandsFormatsAndOptions) {
  if (!have("bash")) GTEST_SKIP() << "bash is not installed";
  // Loading must print nothing, and the exact registration line fixes the name _rvx, which the
  // helper scripts call directly.
  const ShellResult loaded = RunShell("bash --norc --noprofile -c \"source '" + kCompletion +
                                      "' && complete -p rvx\" 2>&1");
  EXPECT_EQ(loaded.status, 0);
  EXPECT_EQ(loaded.out, "complete -F _rvx rvx\n");

  const fs::path dir = fs::path(RVX_TEST_TMP) / "completion";
  fs::remove_all(dir);
  fs::create_directories(dir / "sub");
  // Both spellings of the extension, another kind of file and a directory show the filter at work:
  // "show" offers A.RVX, b.rvx and sub, while "-o" offers c.h as well. Only the names matter, so
  // the files are empty.
  std::ofstream(dir / "A.RVX") << "";
  std::ofstream(dir / "b.rvx") << "";
  std::ofstream(dir / "c.h") << "";
  struct Case {
    const char* line;  // the words, the last one being completed
    const char* expected;
  };
  // The expected words are in text order, so 8 comes after 16 and 32, and each is followed by a
  // blank. An empty string means nothing may be offered, as after both operands of check.
  const Case cases[] = {
      {"rvx ''", "--help --version baud check decode diff generate show "},
      {"rvx g", "generate "},
      {"rvx generate ''", "asm c-include c-mod c-out c-reset rvx "},
      {"rvx generate c-out ''", "A.RVX b.rvx sub "},
      {"rvx generate c-out A.RVX --include ''", "c.h sub "},
      {"rvx generate c-reset ''", ""},
      {"rvx generate c-reset -o ''", "A.RVX b.rvx c.h sub "},
      {"rvx generate c-out A.RVX --", "--help --include --output "},
      {"rvx show ''", "A.RVX b.rvx sub "},
      {"rvx show A.RVX -", "--help --json --values "},
      {"rvx decode --rx-level ''", "1 2 3 "},
      {"rvx decode t", "TC0R= TC1R= TCCR= TCLR= TCSR= TDR= TICR= TMCR= TMDR= TMR= TSR= "},
      {"rvx decode --", "--help --json --rx-level --tx-level "},
      {"rvx baud 9600 9830400 --protocol ''", "async hdlc "},
      {"rvx baud 9600 9830400 --dpll ''", "16 32 8 auto no "},
      {"rvx baud 9600 9830400 --async-factor ''", "16 32 64 auto "},
      {"rvx baud 9600 9830400 --", "--async-factor --dpll --help --json --no-ctr --protocol "},
      {"rvx check ''", "A.RVX b.rvx sub "},
      {"rvx check A.RVX ''", "A.RVX b.rvx c.h sub "},
      {"rvx check A.RVX c.h ''", ""},
      {"rvx check --tx-level ''", "1 2 3 "},
      {"rvx diff --", "--help --json --rx-level --tx-level "},
      {"rvx diff ''", "A.RVX b.rvx c.h sub "},
  };
  for (const Case& c : cases) EXPECT_EQ(complete(c.line, dir.string()), c.expected) << c.line;

  // The completion offers exactly the catalogue's registers.
  std::set<std::string> registers;
  for (const Register& reg : Registers()) registers.insert(std::string(reg.name) + "=");
  std::set<std::string> offered;
  std::istringstream words(complete("rvx decode ''", dir.string()));
  for (std::string word; words >> word;) offered.insert(word);
  EXPECT_EQ(offered, registers);
  // The page's subcommands are the ones completed.
  std::set<std::string> subcommands = pageSubcommands();
  // The synopsis pattern yields only command names, but the first word may also be one of these
  // two options.
  subcommands.insert({"--help", "--version"});
  std::set<std::string> first;
  std::istringstream firstWords(complete("rvx ''", dir.string()));
  for (std::string word; firstWords >> word;) first.insert(word);
  EXPECT_EQ(first, subcommands);
  fs::remove_all(dir);
}

// Names holding a blank complete as one word; the program's own file argument
// completes once a name is begun; every subcommand offers --help.
TEST(Docs, CompletionKeepsNamesWithBlanksWholeAndOffersHelpEverywhere) {
  if (!have("bash")) GTEST_SKIP() << "bash is not installed";
  const fs::path dir = fs::path(RVX_TEST_TMP) / "completion-blanks";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "my demo.RVX") << "";
  std::ofstream(dir / "other.c") << "";
  // This script does lie in the completed directory, which does no harm because the file names
  // asked for begin with "my".
  const fs::path script = dir / "words.sh";
  // The words arrive as arguments and each completion is printed in brackets, so a name split at
  // its blank would show as "[my][demo.RVX]" and not "[my demo.RVX]".
  std::ofstream(script) << "source '" << kCompletion << "' || exit 1\n"
                        << "COMP_WORDS=(\"$@\")\n"
                        << "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                        << "_rvx\n"
                        << "printf '[%s]' \"${COMPREPLY[@]}\"\n";
  const auto words = [&](const std::string& line) {
    return RunShell("cd '" + dir.string() + "' && bash --norc --noprofile words.sh " + line +
                    " 2>&1")
        .out;
  };
  EXPECT_EQ(words("rvx show my"), "[my demo.RVX]");
  EXPECT_EQ(words("rvx generate c-out my"), "[my demo.RVX]");
  EXPECT_EQ(words("rvx generate c-reset -o my"), "[my demo.RVX]");
  EXPECT_EQ(words("rvx my"), "[my demo.RVX]");
  for (const char* command : {"generate", "show", "decode", "baud 9600 9830400"})
    EXPECT_NE(words(std::string("rvx ") + command + " --h").find("[--help]"), std::string::npos)
        << command;
  fs::remove_all(dir);
}

TEST(Docs, CompletionPassesShellcheck) {
  if (!have("shellcheck")) GTEST_SKIP() << "shellcheck is not installed (Debian: shellcheck)";
  const ShellResult check = RunShell("shellcheck -s bash '" + kCompletion + "' 2>&1");
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_EQ(check.out, "");
}

TEST(Docs, InstallPutsTheProgramThePageAndTheCompletionInPlace) {
  const fs::path stage = fs::path(RVX_TEST_TMP) / "stage";
  fs::remove_all(stage);
  // A prefix under the test directory keeps the install away from the system's own directories.
  const ShellResult install = RunShell(std::string("'") + RVX_CMAKE + "' --install '" +
                                       RVX_BUILD_DIR + "' --prefix '" + stage.string() + "' 2>&1");
  ASSERT_EQ(install.status, 0) << install.out;
  EXPECT_EQ(ReadFile((stage / "share/man/man1/rvx.1").string()), ReadFile(kPage));
  EXPECT_EQ(ReadFile((stage / "share/bash-completion/completions/rvx").string()),
            ReadFile(kCompletion));
  // The installed copy is run, not the one in the build directory. RVX_VERSION_TEXT must be a
  // string literal, since it is joined to its neighbours at compile time.
  EXPECT_EQ(RunShell("'" + (stage / "bin/rvx").string() + "' --version").out,
            "rvx " RVX_VERSION_TEXT "\n");
  fs::remove_all(stage);
}

}  // namespace
}  // namespace rvx
