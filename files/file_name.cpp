#include "files/file_name.hpp"

#include <filesystem>

namespace rvx {

std::optional<ChosenFile> BuildFileName(std::string_view typed, std::string_view defaultExtension) {
  const std::string_view text = typed.substr(0, typed.find(' '));
  // The path goes into the header line of what is written there: a newline
  // or other control character in it would break the file. Keys arrive as
  // PC character codes, so a letter beyond ASCII is a code-page byte here: as
  // a file name it would not be the name the screen shows.
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
      return std::nullopt;
  const std::filesystem::path path{std::string(text)};
  const std::string name = path.stem().string();
  // A directory only ("out/", ".", "..") names no file.
  const std::filesystem::path fileName = path.filename();
  if (name.empty() || fileName.empty() || fileName == "." || fileName == "..") return std::nullopt;
  ChosenFile chosen;
  chosen.name = name;
  chosen.extension = path.extension().string();
  chosen.path = std::string(text);
  if (chosen.extension.empty()) {
    chosen.extension = std::string(defaultExtension);
    chosen.path += defaultExtension;
  }
  if (chosen.path.size() > kPathCapacity) return std::nullopt;
  return chosen;
}

std::string FileNameIndicator(const ChosenFile& file) {
  std::string text = "\"" + file.name + file.extension + "\"";
  if (text.size() > kFileNameIndicatorWidth) text.resize(kFileNameIndicatorWidth);
  return text;
}

}  // namespace rvx
