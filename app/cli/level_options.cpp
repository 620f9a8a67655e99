/*
 * Validates a FIFO level option's text before storing it, so a refused value leaves `levels`
 * unchanged.
 */
#include "app/cli/level_options.hpp"

#include <string_view>

namespace rvx {

std::optional<std::string> TakeLevelOption(int option, const char* value, LevelSelections& levels) {
  // Null becomes empty text, which the check below refuses.
  const std::string_view text = value != nullptr ? value : "";
  if (text != "1" && text != "2" && text != "3")
    return std::string(option == 'r' ? "--rx-level" : "--tx-level") +
           " takes 1, 2 or 3: " + std::string(text);
  (option == 'r' ? levels.rx : levels.tx) = static_cast<std::uint16_t>(text[0] - '0');
  return std::nullopt;
}

}  // namespace rvx
