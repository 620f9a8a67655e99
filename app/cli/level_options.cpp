#include "app/cli/level_options.hpp"

#include <string_view>

#include "app/cli/command_line.hpp"

namespace rvx {

std::optional<std::string> TakeLevelOption(int option, const char* value, LevelSelections& levels) {
  const std::string_view text = value != nullptr ? value : "";
  if (text != "1" && text != "2" && text != "3")
    return std::string(option == 'r' ? "--rx-level" : "--tx-level") +
           " takes 1, 2 or 3: " + Excerpt(text);
  (option == 'r' ? levels.rx : levels.tx) = static_cast<std::uint16_t>(text[0] - '0');
  return std::nullopt;
}

std::optional<int> ReadDumpOptions(int argc, char** argv, const char* command, DumpOptions& options,
                                   std::ostream& out, std::ostream& err) {
  static const option kOptions[] = {kRxLevelOption,
                                    kTxLevelOption,
                                    {"json", no_argument, nullptr, 'j'},
                                    {"help", no_argument, nullptr, 'h'},
                                    {nullptr, 0, nullptr, 0}};
  const auto take = [&](int option, const char* value) -> std::optional<std::string> {
    if (option == 'j') {
      options.json = true;
      return std::nullopt;
    }
    (option == 'r' ? options.rxGiven : options.txGiven) = true;
    return TakeLevelOption(option, value, options.levels);
  };
  return ReadOptions(argc, argv, command, ":h", kOptions, take, out, err);
}

}  // namespace rvx
