// The path logic of the file-name prompt: the typed text up to its first
// blank, split into directory, name and extension, the default extension
// added when none was typed, and the text of the file-name indicator.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rvx {

// The longest path the prompt builds.
inline constexpr std::size_t kPathCapacity = 259;
inline constexpr std::size_t kFileNameIndicatorWidth = 15;
inline constexpr std::string_view kNoFileIndicator = " -- No File -- ";

struct ChosenFile {
  std::string path;       // directory, name and extension as used
  std::string name;       // without directory or extension
  std::string extension;  // with its dot: the typed one or the default
  bool operator==(const ChosenFile&) const = default;
};

// nullopt when the prompt must stay open: nothing typed, no file name (a
// directory only, such as "out/" or ".."), a character outside printable
// ASCII in the name, or a path longer than kPathCapacity.
std::optional<ChosenFile> BuildFileName(std::string_view typed, std::string_view defaultExtension);

// "\"DEMO.RVX\"" cut to the indicator's 15 columns.
std::string FileNameIndicator(const ChosenFile& file);

}  // namespace rvx
