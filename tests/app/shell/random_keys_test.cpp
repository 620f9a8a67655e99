// The whole program on a display that types seeded random keys: keys of every
// key set, the keys the windows read themselves and printable characters.
// Before each key is handed over, the code sequence must be well formed: its
// links hold together, and replay, the listing, every generator and a save
// and reload all accept it. No exception may leave the program. When Quit is
// confirmed the program starts again, until the keys are used up.
//
// A second walk runs the Function editor itself, over and over, with keys
// weighted towards what its window, its questions and its pauses take, so that
// every initialization variable gets implemented; the same checks run before
// every key.
//
// RVX_RANDOM_KEYS and RVX_RANDOM_SEED set the number of keys and the seed of
// both walks (`make random-keys` runs long ones); file names typed at the
// prompts land in a scratch directory, which is the working directory during
// the run.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/app.hpp"
#include "app/shell/fatal.hpp"
#include "app/shell/key_sets.hpp"
#include "app/shell/main_menu.hpp"
#include "app/shell/startup.hpp"
#include "app/wizard/initialization_window.hpp"
#include "files/generators.hpp"
#include "files/sequence_file.hpp"
#include "screen/backend/backend.hpp"
#include "screen/charset.hpp"
#include "screen/screen.hpp"
#include "sequence/code_sequence.hpp"
#include "sequence/listing.hpp"
#include "sequence/replay.hpp"
#include "support/window_keys.hpp"
#include "wizard/init_variables.hpp"

namespace rvx {
namespace {

namespace fs = std::filesystem;

// Thrown from the key source to end the run; not a std::exception, so
// nothing in the program takes it for one of its own failures.
struct KeysUsedUp {};
struct SequenceFault {
  std::string what;
};

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  return std::strtoull(text, nullptr, 10);
}

// Every key the program gives a meaning somewhere, once each.
std::vector<Key> SpecialKeys() {
  std::set<Key> keys = {kKeyBackspace, kKeyTab,      kKeyCtrlEnter, kKeyEnter,    kKeyCtrlN,
                        kKeyEsc,       kKeySpace,    kKeyShiftTab,  kKeyHome,     kKeyEnd,
                        kKeyUp,        kKeyDown,     kKeyLeft,      kKeyRight,    kKeyPgUp,
                        kKeyPgDn,      kKeyIns,      kKeyDel,       kKeyCtrlHome, kKeyCtrlEnd,
                        kKeyCtrlPgUp,  kKeyCtrlPgDn, kKeyCtrlLeft,  kKeyCtrlRight};
  keys.merge(testing::EveryWindowKey());
  for (Key f = kKeyF1; f <= kKeyF10; ++f) keys.insert(f);
  return {keys.begin(), keys.end()};
}

// Printable characters, without the path separators, so that every name typed
// at a file prompt stays in the working directory.
std::vector<Key> TypedKeys() {
  std::vector<Key> keys;
  for (Key c = 33; c < 127; ++c)
    if (c != '/' && c != '\\') keys.push_back(c);
  return keys;
}

// Where the keys go: the whole program from its menus, or the Function editor
// called directly.
enum class Walk { Program, FunctionEditor };

struct Figures {
  std::uint64_t keys = 0;
  std::uint64_t checks = 0;  // full checks (the sequence had changed)
  std::uint64_t programs = 0;
  std::uint64_t quits = 0;
  std::size_t longestSequence = 0;
  std::array<std::uint64_t, kKeySetCount + 1> keysBySet{};  // by the key set on top
  // Function editor walk: per variable, how often Enter implemented it, and
  // how often that implementation was done (not abandoned).
  std::array<std::uint64_t, kInitVariableCount> chosen{};
  std::array<std::uint64_t, kInitVariableCount> implemented{};
};

// The window (or the wait) a key is read in, by the key set on top.
const char* WhereKeysGo(std::size_t keySet) {
  switch (keySet) {
    case MAIN_MENU_KEYS:
      return "main menu";
    case REGISTER_EDITOR_KEYS:
      return "Register editor";
    case INITIALIZATION_KEYS:
      return "Initialization window";
    case CODE_SEQUENCE_KEYS:
      return "Code Sequence window";
    case QUICKSEARCH_KEYS:
      return "QuickSearch";
    case FIELD_EDIT_KEYS:
      return "field asked by a routine";
    default:
      return "no key set (pauses, Y/N questions)";
  }
}

class KeySource {
  inline static const std::vector<Key> kBinary = {'0', '1'};
  inline static const std::vector<Key> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                               '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
  inline static const std::vector<Key> kYes = {'Y', 'y'};
  inline static const std::vector<Key> kCommit = {kKeyCtrlEnter, kKeyF8, kKeyF5, kKeyEnter};
  inline static const std::vector<Key> kChoose = {kKeyUp, kKeyDown, kKeyEnter, kKeyEnter,
                                                  kKeySpace};

 public:
  KeySource(std::uint64_t seed, std::uint64_t budget, Walk walk)
      : m_rng(seed),
        m_budget(budget),
        m_walk(walk),
        m_special(SpecialKeys()),
        m_typed(TypedKeys()) {}

  // The next key; runs the check first, so it sees the state every key left.
  Key next() {
    const int keySet = m_check ? m_check() : 0;
    if (figures.keys == m_budget) throw KeysUsedUp{};
    ++figures.keys;
    ++figures.keysBySet[static_cast<std::size_t>(keySet)];
    m_last = m_walk == Walk::FunctionEditor ? functionEditorKey(keySet) : programKey(keySet);
    return m_last;
  }
  // The check returns the key set on top, 0 when there is none.
  void setCheck(std::function<int()> check) { m_check = std::move(check); }
  Key lastKey() const { return m_last; }
  // The Function editor opens on its first variable: the coming keys move
  // down to another before the walk goes on at random. Half the time it is
  // one that a set-up implements in turn: the first of them still Undefined,
  // since each needs those before it, or any of them once all are set; else
  // any variable.
  void moveToAVariable(const InitVariables& variables) {
    static constexpr InitVar kSetUp[] = {InitVar::Configuration, InitVar::Protocol,
                                         InitVar::BaudRate,      InitVar::TxMethod,
                                         InitVar::RxMethod,      InitVar::Enables};
    // Enables is set by implementing it, whatever its value.
    constexpr auto kNeeded = std::end(kSetUp) - 1;
    int row = static_cast<int>(m_rng() % kInitVariableCount);
    if (m_rng() & 1) {
      const auto next = std::find_if(std::begin(kSetUp), kNeeded,
                                     [&](InitVar v) { return variables[v].value == kUndefined; });
      row = RowOf(next != kNeeded ? *next : kSetUp[m_rng() % std::size(kSetUp)]);
    }
    m_pending.assign(static_cast<std::size_t>(row), kKeyDown);
  }

  Figures figures;

 private:
  Key pickFrom(const std::vector<Key>& pool) { return pool[m_rng() % pool.size()]; }

  Key programKey(int keySet) {
    // In the Function editor half the keys move and choose in its lists, so
    // that variables get values and routines run far enough to ask fields.
    if ((keySet == INITIALIZATION_KEYS || keySet == FIELD_EDIT_KEYS) && (m_rng() & 1))
      return pickFrom(kChoose);
    // Weighted so that the walk gets somewhere: binary and hexadecimal
    // digits make entries the editors accept, the keys that end an edit
    // record it, and Y confirms what Esc and the file commands ask; the rest
    // is any key at all.
    const std::uint64_t pick = m_rng() % 100;
    const std::vector<Key>& pool = pick < 45   ? m_special
                                   : pick < 50 ? kCommit
                                   : pick < 70 ? kBinary
                                   : pick < 80 ? kHex
                                   : pick < 85 ? kYes
                                               : m_typed;
    return pickFrom(pool);
  }

  // The Function editor walk. In its window the keys mostly move to a
  // variable, choose a name in its list or type a rate, and Enter
  // implements it; a field a routine asks mostly gets a value and Enter;
  // pauses and Y/N questions mostly go on. Esc is rare everywhere, since it
  // ends the window or abandons the implementation; any key at all still
  // comes now and then.
  Key functionEditorKey(int keySet) {
    if (!m_pending.empty()) {
      const Key key = m_pending.front();
      m_pending.erase(m_pending.begin());
      return key;
    }
    const std::uint64_t pick = m_rng() % 100;
    if (keySet == INITIALIZATION_KEYS) {
      if (pick < 10) return pickFrom(kMoves);
      if (pick < 45) return pickFrom(kInList);
      if (pick < 75) return kKeyEnter;
      if (pick < 88) return typeText(kRates[m_rng() % std::size(kRates)]);
      if (pick < 90) return kKeyEsc;
      return pick < 95 ? pickFrom(m_special) : pickFrom(m_typed);
    }
    if (keySet == FIELD_EDIT_KEYS) {
      if (pick < 45) return kKeyEnter;
      if (pick < 65) return pickFrom(kInList);
      if (pick < 80) return pickFrom(kBinary);
      if (pick < 90) return pickFrom(kHex);
      if (pick < 91) return kKeyEsc;
      return pick < 96 ? pickFrom(m_special) : pickFrom(m_typed);
    }
    if (pick < 45) return kKeySpace;
    if (pick < 90) return pickFrom(kYes);
    if (pick < 94) return kKeyEsc;
    if (pick < 96) return 'N';
    return pick < 98 ? pickFrom(m_special) : pickFrom(m_typed);
  }

  // The first key of a text; the rest follow.
  Key typeText(std::string_view text) {
    m_pending.assign(text.begin() + 1, text.end());
    return static_cast<Key>(text.front());
  }

  inline static const std::vector<Key> kMoves = {kKeyUp,   kKeyDown,     kKeyDown,   kKeyPgUp,
                                                 kKeyPgDn, kKeyCtrlHome, kKeyCtrlEnd};
  inline static const std::vector<Key> kInList = {kKeyHome, kKeyEnd, kKeyEnd};
  // Rates as typed into BaudRate or ExtClockRate, with some that read as no
  // number, and names only some variables have.
  static constexpr std::string_view kRates[] = {"9600", "19200", "64K",     "9830400", "10M",
                                                "1M",   "300",   "0",       "-5",      "1.5M",
                                                "HDLC", "Yes",   "Polling", "DMA"};

  std::mt19937_64 m_rng;
  std::uint64_t m_budget;
  Walk m_walk;
  std::vector<Key> m_pending;
  std::vector<Key> m_special;
  std::vector<Key> m_typed;
  std::function<int()> m_check;
  Key m_last = kKeyNone;
};

class RandomKeyBackend : public Backend {
 public:
  explicit RandomKeyBackend(KeySource& source) : m_source(source) {}
  TerminalSize size() const override { return {}; }
  void draw(const CellGrid& cells, CursorState) override { m_cells = cells; }
  std::optional<Key> readKey(std::optional<std::chrono::milliseconds>) override {
    return m_source.next();
  }
  void beep() override {}
  // The screen as last shown, for failure messages.
  std::string screenText() const {
    std::string text;
    for (int row = 0; row < m_cells.rows(); ++row) {
      std::string line = pcToUtf8(m_cells.rowBytes(row));
      line.erase(line.find_last_not_of(' ') + 1);
      text += line + "\n";
    }
    return text;
  }

 private:
  KeySource& m_source;
  CellGrid m_cells;
};

void Require(bool ok, const std::string& what) {
  if (!ok) throw SequenceFault{what};
}

// The links, the single reset entry at the head, the count and current.
void CheckStructure(const CodeSequence& sequence, const char* which) {
  // Runs before every key: the message is only put together for a fault.
  const auto require = [which](bool ok, const char* what) {
    if (!ok) throw SequenceFault{std::string(which) + ": " + what};
  };
  require(sequence.head().kind == EntryKind::RESET_VALUES, "head is not the reset entry");
  require(sequence.head().previous() == nullptr, "head has a predecessor");
  std::size_t count = 0;
  bool currentSeen = false;
  const SequenceEntry* last = nullptr;
  for (const SequenceEntry& e : sequence) {
    ++count;
    require(count == 1 || e.kind != EntryKind::RESET_VALUES, "a second reset entry");
    require(e.previous() == last, "broken back link");
    require(e.isCommand() == (e.field != nullptr), "command without field");
    if (e.isCommand()) require(e.value <= (e.field->mask >> e.field->shift), "value too wide");
    currentSeen = currentSeen || &e == &sequence.current();
    last = &e;
  }
  require(last == &sequence.tail(), "tail is not the last entry");
  require(count == sequence.CountEntries(), "entry count is off");
  require(currentSeen, "current is not in the sequence");
}

RegisterValues ReplayToEnd(const CodeSequence& sequence, std::size_t& replayed) {
  LevelSelections levels;
  RegisterValues values{};
  Replay replay(sequence, levels);
  replayed = 0;
  while (replay.ReplayEntry(values)) ++replayed;
  return values;
}

void CheckWalkers(const CodeSequence& sequence) {
  std::size_t replayed = 0;
  ReplayToEnd(sequence, replayed);
  Require(replayed == sequence.CountEntries(), "replay stopped early");

  LevelSelections levels;
  const SequenceListing listing(sequence, levels);
  Require(listing.rowCount() == sequence.CountEntries(), "listing rows differ from entries");
  std::size_t row = 1;
  for (const SequenceEntry& e : sequence) {
    Require(&listing.entryAt(row) == &e && listing.rowOf(e) == row, "listing row order");
    Require(!listing.rowLine(row).empty(), "empty listing row");
    ++row;
  }

  const Stamp stamp{"01/02/03", "04:05:06.07"};
  levels = {};
  const CFiles out = GenerateCSequence(sequence, levels, CStyle::Out, "RANDOM.C", stamp,
                                       IncludeFile{"RANDOM.H", stamp});
  Require(!out.c.empty() && !out.include.empty(), "C / OUT wrote nothing");
  levels = {};
  Require(!GenerateCSequence(sequence, levels, CStyle::Modify, "RANDOM.C", stamp, std::nullopt)
               .c.empty(),
          "C / MOD wrote nothing");
  levels = {};
  Require(!GenerateAsmTable(sequence, levels, "RANDOM.ASM", stamp).empty(), "ASM wrote nothing");

  // Saved and loaded again, the sequence is a sound one. Loading records only
  // the fields that apply in each set, so a command on a field that does not
  // apply (left by live recording, or by deleting the set that made it apply)
  // is not brought back: the first reload may save differently, but from then
  // on saving and loading change nothing.
  const auto saveAndLoad = [](const CodeSequence& from, CodeSequence& into, std::string& text) {
    LevelSelections levels;
    text = WriteSequenceFile(from, levels, "RANDOM.RVX");
    LevelSelections loadedLevels;
    const auto error = LoadSequenceText(text, into, loadedLevels);
    Require(!error,
            "reload refused the saved text: " + (error ? error->message : "") + "\n" + text);
    CheckStructure(into, "reloaded sequence");
  };
  CodeSequence once;
  CodeSequence twice;
  std::string first;
  std::string second;
  std::string third;
  saveAndLoad(sequence, once, first);
  saveAndLoad(once, twice, second);
  levels = {};
  third = WriteSequenceFile(twice, levels, "RANDOM.RVX");
  Require(second == third, "a reloaded sequence saves differently:\n" + second + "---\n" + third);
}

// Runs the program on random keys until `keys` keys are used; returns what
// went wrong, or nothing. The program walk runs the main menu until Quit and
// starts again; the Function editor walk runs the Function editor again and
// again, starting a new program when the sequence has grown long (the checks
// replay all of it after every change).
std::optional<std::string> RunOnRandomKeys(std::uint64_t seed, std::uint64_t keys, Walk walk,
                                           Figures& figures) {
  constexpr std::size_t kLongSequence = 60;
  KeySource source(seed, keys, walk);
  std::optional<std::string> failure;
  while (!failure) {
    auto owner = std::make_unique<RandomKeyBackend>(source);
    const RandomKeyBackend& display = *owner;
    Screen screen(std::move(owner));
    App app(screen);
    std::uint64_t checkedRevision = ~std::uint64_t{0};
    source.setCheck([&] {
      const CodeSequence& sequence = *app.sequence;
      // The links every key; the walkers, which replay the whole sequence,
      // whenever it has changed since they last saw it.
      CheckStructure(sequence, "sequence");
      const int keySet = app.keySets->empty() ? 0 : app.keySets->top();
      if (sequence.revision() == checkedRevision) return keySet;
      checkedRevision = sequence.revision();
      ++source.figures.checks;
      source.figures.longestSequence =
          std::max(source.figures.longestSequence, sequence.CountEntries());
      CheckWalkers(sequence);
      return keySet;
    });
    ++source.figures.programs;
    std::ostringstream where;
    try {
      StartUp(app);
      if (walk == Walk::Program) {
        RunMainMenu(app);
      } else {
        while (app.sequence->CountEntries() < kLongSequence) {
          source.moveToAVariable(app.initializationWindow->variables);
          const std::optional<Implementation> implementation = runFunctionEditor(app);
          if (!implementation) continue;
          const auto row = static_cast<std::size_t>(RowOf(implementation->variable));
          ++source.figures.chosen[row];
          if (implementation->done) ++source.figures.implemented[row];
        }
      }
      ShutDown(app);
      ++source.figures.quits;
      source.setCheck({});
      continue;
    } catch (const KeysUsedUp&) {
      source.setCheck({});
      break;
    } catch (const SequenceFault& fault) {
      where << fault.what;
    } catch (const FatalStop& stop) {
      where << "fatal stop: " << stop.output();
    } catch (const std::exception& e) {
      where << "exception: " << e.what();
    }
    source.setCheck({});
    where << " (seed " << seed << ", after key " << source.figures.keys << ", key code "
          << source.lastKey() << ")\n"
          << display.screenText();
    failure = where.str();
  }
  figures = source.figures;
  return failure;
}

// The scratch directory is the working directory while the run lasts.
class InScratchDirectory {
 public:
  InScratchDirectory() : m_saved(fs::current_path()) {
    m_dir = fs::path(RVX_TEST_TMP) / ("random-keys-" + std::to_string(::getpid()));
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    fs::current_path(m_dir);
  }
  std::size_t fileCount() const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(m_dir)) ++n;
    return n;
  }
  ~InScratchDirectory() {
    fs::current_path(m_saved);
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
  }

 private:
  fs::path m_saved;
  fs::path m_dir;
};

// Runs one walk in a scratch directory and prints its figures.
Figures RunWalk(Walk walk, std::uint64_t defaultKeys) {
  const std::uint64_t seed = FromEnvironment("RVX_RANDOM_SEED", 4812);
  const std::uint64_t keys = FromEnvironment("RVX_RANDOM_KEYS", defaultKeys);
  InScratchDirectory scratch;
  Figures figures;
  const auto start = std::chrono::steady_clock::now();
  const std::optional<std::string> failure = RunOnRandomKeys(seed, keys, walk, figures);
  const auto seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_FALSE(failure) << failure.value_or("");
  EXPECT_EQ(figures.keys, keys);
  std::cout << "random keys: seed " << seed << ", " << figures.keys << " keys, " << figures.programs
            << " program runs (" << figures.quits << " quit), " << figures.checks
            << " full checks, longest sequence " << figures.longestSequence << " entries, "
            << scratch.fileCount() << " files written, " << seconds << " s\nkeys by window:\n";
  for (std::size_t set = 0; set < figures.keysBySet.size(); ++set) {
    if (figures.keysBySet[set] != 0)
      std::cout << "  " << WhereKeysGo(set) << ": " << figures.keysBySet[set] << '\n';
  }
  return figures;
}

TEST(RandomKeys, SequenceStaysWellFormedAndNothingEscapes) {
  RunWalk(Walk::Program, 20000);
}

TEST(RandomKeys, FunctionEditorImplementsEveryVariable) {
  const Figures figures = RunWalk(Walk::FunctionEditor, 16000);
  std::cout << "implemented (done / chosen):\n";
  for (int row = 0; row < kInitVariableCount; ++row) {
    const auto i = static_cast<std::size_t>(row);
    std::cout << "  " << InfoOf(VariableAt(row)).name << ": " << figures.implemented[i] << " / "
              << figures.chosen[i] << '\n';
    EXPECT_GT(figures.implemented[i], 0u) << InfoOf(VariableAt(row)).name << " never implemented";
  }
}

}  // namespace
}  // namespace rvx
