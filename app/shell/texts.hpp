// The program's fixed texts that are not tied to one window: version, maker's
// notice and address, author credits.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "app/shell/version.hpp"

namespace rvx {

inline constexpr std::string_view kVersionText = RVX_VERSION;
inline constexpr std::string_view kPartName = "KPX";
inline constexpr std::string_view kDeviceName = "TV4812  Kapexon";
// Follows the version on the status line at start-up and appears in the About box.
inline constexpr std::string_view kMakerNotice = "Telvo Microsystems - serial controller tools";
// The closing panel's four contact lines.
inline constexpr std::array<std::string_view, 4> kMakerContact{
    "Applications Dept., 14 Quayside Row",
    "Marlbridge MB4 7TQ",
    "Tel: +00 (0)12 3456 7000",
    "Fax: +00 (0)12 3456 7001",
};
inline constexpr std::string_view kPrincipalAuthor = "P. Anselm";
inline constexpr std::string_view kAuthorCreditText = "P. Anselm, J. Verhallen, M. Oskarby";

// The credits split once at start-up into at most five names. A name holding the
// principal author's name is emptied (the principal is shown first anyway);
// the other names lose their leading blanks and are counted.
struct AuthorCredits {
  std::array<std::string, 5> names;
  int otherCount = 0;
};
AuthorCredits SplitAuthorCredits(std::string_view text, std::string_view principal);

}  // namespace rvx
