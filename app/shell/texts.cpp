/*
 * Cuts a comma-separated credit text into a fixed array of names, setting the principal author's
 * entry apart.
 */
#include "app/shell/texts.hpp"

namespace rvx {

AuthorCredits SplitAuthorCredits(std::string_view text, std::string_view principal) {
  AuthorCredits credits;
  std::size_t count = 0;
  while (count < credits.names.size() && !text.empty()) {
    const auto comma = text.find(',');
    std::string_view name = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    // The slot is taken before the name is judged, so skipped names leave gaps: three names,
    // principal first, give an empty slot 0 and otherCount 2.
    std::string& slot = credits.names[count++];
    if (name.find(principal) != std::string_view::npos) continue;  // stays empty
    const auto first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) continue;
    slot = std::string(name.substr(first));
    ++credits.otherCount;
  }
  return credits;
}

}  // namespace rvx
