#include "sequence/listing.hpp"

#include <cstdio>
#include <optional>

#include "sequence/replay.hpp"

namespace rvx {

std::string CommandValueText(const Field& field, std::uint16_t value) {
  if (!field.numeric) {
    if (auto name = ValueName(field, ToBinaryText(value, field.width))) return std::string(*name);
  }
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
  return text;
}

SequenceListing BuildSequenceListing(const CodeSequence& sequence, LevelSelections& levels) {
  SequenceListing listing;
  RegisterValues values{};
  std::optional<int> pending;
  Replay replay(sequence, levels);

  const auto valueLine = [&](int row) {
    if (!pending) return;
    const Register& reg = RegisterAt(*pending);
    char word[8];
    std::snprintf(word, sizeof word, "0x%0*X", 4, static_cast<unsigned>(values[*pending]));
    listing.texts.push_back({row, 55, std::string(reg.name), ListingColour::Text});
    listing.texts.push_back({row, 61, "=", ListingColour::Text});
    listing.texts.push_back({row, 63, word, ListingColour::Text});
  };

  int row = 0;
  for (const SequenceEntry& entry : sequence) {
    ++row;
    switch (entry.kind) {
      case EntryKind::RESET_VALUES:
        listing.texts.push_back({row, 10, std::string(kResetBanner), ListingColour::Banner});
        pending.reset();
        break;
      case EntryKind::APPLY_COMMANDS:
        valueLine(row - 1);
        listing.texts.push_back({row, 10, std::string(kApplyBanner), ListingColour::Banner});
        pending.reset();
        break;
      case EntryKind::COMMAND: {
        const Field& field = *entry.field;
        if (pending != field.registerIndex) {
          valueLine(row - 1);
          pending = field.registerIndex;
          listing.texts.push_back(
              {row, 10, std::string(RegisterAt(field.registerIndex).name), ListingColour::Text});
          listing.texts.push_back({row, 15, ":", ListingColour::Text});
        }
        listing.texts.push_back({row, 18, std::string(field.name), ListingColour::Text});
        listing.texts.push_back({row, 35, "=", ListingColour::Text});
        listing.texts.push_back(
            {row, 37, CommandValueText(field, entry.value), ListingColour::Text});
        break;
      }
    }
    entry.row = row;
    replay.ReplayEntry(values);
  }
  listing.rowCount = row;
  return listing;
}

}  // namespace rvx
