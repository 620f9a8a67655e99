/*
 * Finds register, field and value names that contain a text, walking one flat list with
 * wrap-around. SearchNames::Device() flattens the register tables into that list, and FindName()
 * walks it from a given position. SearchRun keeps the text, the position and the "start after this
 * name" flag between searches; start() resets all three.
 */
#include "editor/search.hpp"

#include <cctype>

namespace rvx {

// Field numbers count from 1 and places from 0, so field number 3 becomes position 2.
SearchPlace SearchPlace::ofField(const Field& field) {
  return {field.registerIndex, field.number - 1, -1};
}

const Field* SearchPlace::fieldRecord() const {
  if (field < 0) return nullptr;
  return &RegisterAt(registerIndex).fields[static_cast<std::size_t>(field)];
}

SearchNames::SearchNames(std::vector<Name> names) : m_names(std::move(names)) {}

// Built at the first call and kept until the program ends. The names are views, so the register
// tables must stay in place.
const SearchNames& SearchNames::Device() {
  static const SearchNames names = [] {
    std::vector<Name> all;
    for (const Register& reg : Registers()) {
      all.push_back({SearchPlace::ofRegister(reg.index), reg.name});
      // f restarts for each register and v for each field, so they are list positions, as
      // fieldRecord() needs for its indexing.
      int f = 0;
      for (const Field& field : reg.fields) {
        all.push_back({{reg.index, f, -1}, field.name});
        int v = 0;
        for (const NamedValue& value : field.choices)
          all.push_back({{reg.index, f, v++}, value.name});
        ++f;
      }
    }
    return SearchNames(std::move(all));
  }();
  return names;
}

// 0 is also the position of the first name, so the result alone does not tell whether the place
// was found.
std::size_t SearchNames::indexOf(const SearchPlace& place) const {
  for (std::size_t i = 0; i < m_names.size(); ++i) {
    if (m_names[i].place == place) return i;
  }
  return 0;
}

namespace {

char upper(char c) {
  // The cast matters: toupper() is undefined for a negative char other than EOF.
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

bool NameContains(std::string_view name, std::string_view text) {
  // Rejects a text that cannot fit; the loop then tries each start that leaves room for all of it.
  // An empty text matches at once, even in an empty name.
  if (text.size() > name.size()) return false;
  for (std::size_t at = 0; at + text.size() <= name.size(); ++at) {
    std::size_t i = 0;
    while (i < text.size() && upper(name[at + i]) == upper(text[i])) ++i;
    if (i == text.size()) return true;
  }
  return false;
}

// With 5 names and start 3 the walk tests 4, 0, 1, 2. Name 3 is tested before them when fromNext
// is false, after them when it is true. The check for n == 0 also keeps the modulo from dividing
// by zero.
std::optional<std::size_t> FindName(const SearchNames& names, std::size_t start,
                                    std::string_view text, bool fromNext) {
  const std::size_t n = names.size();
  if (n == 0 || start >= n) return std::nullopt;
  if (!fromNext && NameContains(names.at(start).name, text)) return start;
  for (std::size_t step = 1; step < n; ++step) {
    const std::size_t i = (start + step) % n;
    if (NameContains(names.at(i).name, text)) return i;
  }
  // Round again to the start: a search for the next match finds a text held
  // by that one name again; a search from the start has tested it already.
  if (fromNext && NameContains(names.at(start).name, text)) return start;
  return std::nullopt;
}

void SearchRun::start(const SearchPlace& current) {
  m_text.assign(kTextLength, ' ');
  m_position = names().indexOf(current);
  m_origin = current;
  m_fromNext = false;
  m_active = true;
}

std::string_view SearchRun::searchText() const {
  const std::string_view text(m_text);
  // With no blank, find() gives npos and substr() keeps all 16 characters. A leading blank gives
  // an empty text, which matches whichever name is tested first.
  return text.substr(0, text.find(' '));
}

std::optional<SearchNames::Name> SearchRun::search() {
  const bool fromNext = m_fromNext;
  // Cleared before the search, so stepNext() affects one search, found or not. On a miss
  // m_position stays at the last match.
  m_fromNext = false;
  const auto found = FindName(names(), m_position, searchText(), fromNext);
  if (!found) return std::nullopt;
  m_position = *found;
  return names().at(*found);
}

}  // namespace rvx
