// Quoting outside text in messages: names, values and file names that the
// user gave may hold any bytes, and none of them may reach a terminal as a
// control sequence.
#pragma once

#include <string>
#include <string_view>

namespace rvx {

// `text` with every byte that would not print as itself escaped as \xNN:
// control characters, DEL, C1 controls and bytes that are not UTF-8.
std::string Printable(std::string_view text);

}  // namespace rvx
