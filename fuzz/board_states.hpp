// What the fuzz targets of `check` and `diff` share: an input cut into the
// two texts they compare, the end state of a valid code sequence file, and
// that state written as a board's dump.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "device/model.hpp"
#include "files/sequence_file.hpp"
#include "sequence/code_sequence.hpp"
#include "sequence/replay.hpp"

namespace rvx::fuzz {

// The input's bytes before its first NUL byte and after it (empty without one).
inline std::pair<std::string_view, std::string_view> TwoTexts(std::string_view bytes) {
  const std::size_t nul = bytes.find('\0');
  if (nul == std::string_view::npos) return {bytes, {}};
  return {bytes.substr(0, nul), bytes.substr(nul + 1)};
}

// Whether `text` is a code sequence file that loads: every line fits a file
// and the checks of "Open" pass.
inline bool LoadsAsSequence(std::string_view text) {
  for (std::string_view rest = text; !rest.empty();) {
    const std::size_t newline = rest.find('\n');
    if (rest.substr(0, newline).size() > kLongestSequenceFileLine) return false;
    rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
  }
  CodeSequence sequence;
  LevelSelections levels;
  return !LoadSequenceText(text, sequence, levels).has_value();
}

// The state at the end of a sequence as a board that ran it would show it:
// every register's word as "REG=WORD" lines, and the FIFO levels the
// sequence selected last, which a dump does not tell.
struct EndState {
  std::string dump;
  LevelSelections levels;
};

// The end state of the sequence `text` (which loads).
inline EndState EndStateOf(std::string_view text) {
  CodeSequence sequence;
  LevelSelections levels;
  LoadSequenceText(text, sequence, levels);
  RegisterValues end{};
  LevelSelections replayLevels;
  Replay replay(sequence, replayLevels);
  while (replay.ReplayEntry(end) != nullptr) {
  }
  EndState state{{}, replayLevels};
  for (const Register& reg : Registers()) {
    char word[8];
    std::snprintf(word, sizeof word, "%04X", end[reg.index]);
    state.dump += std::string(reg.name) + "=" + word + "\n";
  }
  return state;
}

}  // namespace rvx::fuzz
