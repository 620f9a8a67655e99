// The lines of the Code Sequence window as data: one banner per reset and
// apply entry, one line per command, and each register group's value line on
// the row of the group's last command. The window draws these texts as given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/model.hpp"
#include "sequence/code_sequence.hpp"

namespace rvx {

enum class ListingColour : std::uint8_t { Banner, Text };

struct ListingText {
  int row;     // window row, 1 = the head
  int column;  // window column
  std::string text;
  ListingColour colour;
  bool operator==(const ListingText&) const = default;
};

struct SequenceListing {
  std::vector<ListingText> texts;  // in drawing order
  int rowCount = 0;                // one row per entry
};

inline constexpr std::string_view kResetBanner = "--------------  RESET VALUES  ---------------";
inline constexpr std::string_view kApplyBanner = "-------------- APPLY COMMANDS ---------------";

// DrawSequenceListing without the window: replays the sequence (moving the
// level selections like every replay), stores each entry's row in the entry
// and returns what to draw.
SequenceListing BuildSequenceListing(const CodeSequence& sequence, LevelSelections& levels);

// The text of a command's value: the name of the field's matching named
// value, else the value as "0x%X".
std::string CommandValueText(const Field& field, std::uint16_t value);

}  // namespace rvx
