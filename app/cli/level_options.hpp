// The FIFO-level options of the commands that read register dumps:
// --rx-level N and --tx-level N say which level the upper byte of RICR and
// TICR holds (1 fill, 2 interrupt, 3 request).
#pragma once

#include <getopt.h>

#include <optional>
#include <string>

#include "device/model.hpp"

namespace rvx {

// The two options' entries for getopt_long, as 'r' and 't'.
inline constexpr option kRxLevelOption{"rx-level", required_argument, nullptr, 'r'};
inline constexpr option kTxLevelOption{"tx-level", required_argument, nullptr, 't'};

// Takes option 'r' or 't' with its value into `levels`; the usage error's
// message when the value is not 1, 2 or 3.
std::optional<std::string> TakeLevelOption(int option, const char* value, LevelSelections& levels);

}  // namespace rvx
