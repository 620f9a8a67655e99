// A batch save cut short by a signal at a random moment: each target holds
// its whole old text or its whole new one, never a part of either; after
// SIGINT, SIGTERM or SIGHUP no temporary file is left beside it (SIGKILL
// cannot be caught, so one may stay there).
//
// RVX_SAVE_KILLS sets the number of runs per signal (default 30) and
// RVX_SAVE_SEED the seed of the moments (default: a new one, printed).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/shell.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using rvx::testing::FreshTestDirectory;
using rvx::testing::ReadFile;

struct SignalCase {
  int signal;
  const char* name;
  bool caught;  // the program can clean up before it ends
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class InterruptedSave : public ::testing::TestWithParam<SignalCase> {};

// A code sequence file of `sets` command sets, each giving TC0R a new time
// constant.
std::string LargeSequenceFile(int sets) {
  std::string text = "------ RVX file: BIG.RVX ------\r\n";
  char line[32];
  for (int i = 0; i < sets; ++i) {
    std::snprintf(line, sizeof line, "021,%04x\r\n998,ffff\r\n", i % 0xFFFF + 1);
    text += line;
  }
  return text + "999,ffff\r\n" + std::string(70, '-') + "\r\n";
}

unsigned long FromEnvironment(const char* name, unsigned long otherwise) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoul(text, nullptr, 10) : otherwise;
}

// Starts `rvx generate c-out` on BIG.RVX in `dir`, its output discarded and
// the termination signals at their default actions, as from a shell.
pid_t StartSave(const fs::path& dir) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, s);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  const std::string big = (dir / "BIG.RVX").string();
  const std::string c = (dir / "OUT.C").string();
  const std::string h = (dir / "OUT.H").string();
  std::vector<std::string> arguments = {RVX_BINARY, "generate", "c-out",     big,
                                        "-o",       c,          "--include", h};
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Fixed date stamps: every complete run writes the same bytes.
  std::vector<std::string> environment = {"SOURCE_DATE_EPOCH=668354709"};
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string_view(*e).rfind("SOURCE_DATE_EPOCH=", 0) != 0) environment.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, RVX_BINARY, &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return error == 0 ? pid : -1;
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

TEST_P(InterruptedSave, LeavesEachTargetWholeOldOrWholeNew) {
  const SignalCase& c = GetParam();
  const fs::path dir = FreshTestDirectory("interrupted-save");
  std::ofstream(dir / "BIG.RVX", std::ios::binary) << LargeSequenceFile(40000);

  // One run to its end gives the new texts and how long a save takes.
  const auto start = std::chrono::steady_clock::now();
  const pid_t first = StartSave(dir);
  ASSERT_GT(first, 0);
  const int firstStatus = WaitFor(first);
  ASSERT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0);
  const auto duration = std::chrono::steady_clock::now() - start;
  const std::string newC = ReadFile(dir / "OUT.C");
  const std::string newH = ReadFile(dir / "OUT.H");
  ASSERT_GT(newC.size(), 1000000u);
  const std::string oldC = "/* the old C file */\r\n";
  const std::string oldH = "/* the old include file */\r\n";

  const unsigned long runs = FromEnvironment("RVX_SAVE_KILLS", 30);
  const unsigned long seed = FromEnvironment("RVX_SAVE_SEED", std::random_device{}());
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  // From before the program starts to a little after a save would end.
  const auto longest = std::chrono::duration_cast<std::chrono::microseconds>(duration) * 5 / 4;
  std::uniform_int_distribution<long> moment(0, longest.count());
  int cutShort = 0;
  int keptOld = 0;
  int midWrite = 0;
  for (unsigned long run = 0; run < runs; ++run) {
    SCOPED_TRACE(std::string(c.name) + " run " + std::to_string(run) +
                 ", RVX_SAVE_SEED=" + std::to_string(seed));
    std::ofstream(dir / "OUT.C", std::ios::binary) << oldC;
    std::ofstream(dir / "OUT.H", std::ios::binary) << oldH;
    const pid_t pid = StartSave(dir);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    ::kill(pid, c.signal);
    const int status = WaitFor(pid);
    if (WIFSIGNALED(status) && WTERMSIG(status) == c.signal) ++cutShort;

    const std::string cText = ReadFile(dir / "OUT.C");
    const std::string hText = ReadFile(dir / "OUT.H");
    keptOld += cText == oldC ? 1 : 0;
    EXPECT_TRUE(cText == oldC || cText == newC) << "OUT.C holds " << cText.size() << " bytes";
    EXPECT_TRUE(hText == oldH || hText == newH) << "OUT.H holds " << hText.size() << " bytes";
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (name == "BIG.RVX" || name == "OUT.C" || name == "OUT.H") continue;
      if (c.caught) ADD_FAILURE() << "left behind: " << name;
      ++midWrite;
      fs::remove(entry.path());
    }
  }
  EXPECT_GT(cutShort, 0) << "no run was ended by the signal";
  std::cout << c.name << ": " << runs << " runs, " << cutShort << " ended by the signal, "
            << keptOld << " left the old OUT.C, " << midWrite
            << " temporary files left behind (a save takes "
            << std::chrono::duration_cast<std::chrono::milliseconds>(duration).count() << " ms)\n";
  fs::remove_all(dir);
}

// The order that makes a save survive a power loss: the new text on the disk
// before it takes the target's name, and the directory's new name on the
// disk before the save is reported done. Read from the system calls.
TEST(DurableSave, SyncsTheFileRenamesItThenSyncsTheDirectory) {
  if (std::system("strace -o /dev/null true > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "strace is missing or may not trace here";
  const fs::path dir = FreshTestDirectory("durable-save");
  std::ofstream(dir / "A.RVX", std::ios::binary) << LargeSequenceFile(3);
  const auto run =
      rvx::testing::RunShell("cd '" + dir.string() +
                             "' && ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
                             "strace -o calls.txt -e trace=openat,fsync,rename,close '" +
                             RVX_BINARY + "' generate rvx A.RVX -o B.RVX");
  ASSERT_EQ(run.status, 0);
  // (The leak check of a sanitizer build cannot run under strace.) The calls
  // after the temporary file is made, with its descriptor.
  std::ifstream in(dir / "calls.txt");
  std::vector<std::string> calls;
  std::string descriptor;
  for (std::string line; std::getline(in, line);) {
    if (line.find(".B.RVX.") != std::string::npos && line.find("openat") == 0)
      descriptor = line.substr(line.rfind('=') + 2);
    if (descriptor.empty()) continue;
    if (line.starts_with("fsync(" + descriptor + ")")) calls.push_back("fsync");
    if (line.starts_with("rename(") && line.find("\"B.RVX\"") != std::string::npos)
      calls.push_back("rename");
    if (line.starts_with("openat(AT_FDCWD, \".\", ") &&
        line.find("O_DIRECTORY") != std::string::npos) {
      calls.push_back("open directory");
      descriptor = line.substr(line.rfind('=') + 2);
    }
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"fsync", "rename", "open directory", "fsync"}))
      << ReadFile(dir / "calls.txt");
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedSave,
                         ::testing::Values(SignalCase{SIGKILL, "SIGKILL", false},
                                           SignalCase{SIGTERM, "SIGTERM", true},
                                           SignalCase{SIGINT, "SIGINT", true},
                                           SignalCase{SIGHUP, "SIGHUP", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
