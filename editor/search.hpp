// QuickSearch matching: finding a register, a field or a named field value
// by part of its name, walking the device's names in a fixed order with
// wrap-around. No screen here; the window and its entry line are in
// app/editor/quick_search.*.
//
// The walk, from CCAR to BCR and back to CCAR: a register's name; then, for
// each of its fields in list order, the field's name followed by the names of
// its PickOne list in list order; then the next register's name.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/model.hpp"

namespace rvx {

// A stop of the walk.
struct SearchPlace {
  int registerIndex = 0;
  int field = -1;  // position in the register's field list; -1: the register's own name
  int value = -1;  // position in that field's PickOne list; -1: the field's own name
  bool operator==(const SearchPlace&) const = default;

  static SearchPlace ofRegister(int index) { return {index, -1, -1}; }
  static SearchPlace ofField(const Field& field);
  // Where the editor's cursor goes for a match here: the register's row for a
  // register name, else the row of the field that holds the name.
  SearchPlace target() const { return {registerIndex, field, -1}; }
  // The field of a field or value place; null for a register's name.
  const Field* fieldRecord() const;
};

// The names in walk order.
class SearchNames {
 public:
  struct Name {
    SearchPlace place;
    std::string_view name;
  };
  explicit SearchNames(std::vector<Name> names);
  // Every register, field and value name of the device, built once.
  static const SearchNames& Device();

  std::size_t size() const { return m_names.size(); }
  const Name& at(std::size_t index) const { return m_names.at(index); }
  // The position of a place in the walk; the first name when it is not there.
  std::size_t indexOf(const SearchPlace& place) const;

 private:
  std::vector<Name> m_names;
};

// Whether `text` occurs in `name`, letters compared without regard to case.
// An empty text occurs in every name.
bool NameContains(std::string_view name, std::string_view text);

// Searches from `start` for a name holding `text`. With `fromNext` false the
// start name itself is tested first; otherwise the walk begins after it and,
// having come round, tests the start name last, so a text held by one name
// only is found again. Returns the position of the match.
std::optional<std::size_t> FindName(const SearchNames& names, std::size_t start,
                                    std::string_view text, bool fromNext);

// One search run: from the F4 that starts it until Enter, Esc or another key
// ends it. The text, the walk position and the origin survive the editor's
// moves to each match in between.
class SearchRun {
 public:
  static constexpr std::size_t kTextLength = 16;

  // A run over the device's names, which are gathered at its first search.
  SearchRun() = default;
  explicit SearchRun(const SearchNames& names) : m_names(&names) {}

  bool active() const { return m_active; }
  // Starts a run at the editor's current place: the text blank, the walk at
  // that place, the origin remembered.
  void start(const SearchPlace& current);
  void end() { m_active = false; }

  // The search text, blank-padded to 16 characters; edited in place by the
  // entry line.
  std::string& text() { return m_text; }
  // The text searched for: its characters before the first blank.
  std::string_view searchText() const;
  const SearchPlace& origin() const { return m_origin; }
  const SearchPlace& position() const { return names().at(m_position).place; }

  // The next search starts after the current name (Ctrl-N).
  void stepNext() { m_fromNext = true; }
  // Searches for the text; on a match the walk moves there and the match is
  // returned, otherwise nothing changes. Either way the following search
  // starts at the current name again.
  std::optional<SearchNames::Name> search();

 private:
  const SearchNames& names() const { return m_names != nullptr ? *m_names : SearchNames::Device(); }

  const SearchNames* m_names = nullptr;
  std::string m_text = std::string(kTextLength, ' ');
  std::size_t m_position = 0;
  SearchPlace m_origin;
  bool m_fromNext = false;
  bool m_active = false;
};

}  // namespace rvx
