// Relevance rules as data. Every rule compares field values with codes, or a
// FIFO-level selection with a level; the kinds the catalogue uses are a single
// test, an exclusion (a field is not a code), a set test (in / not in a list),
// a conjunction of two tests, the preamble disjunction of four conjunctions,
// a level-selection test and "never". They all fit one shape: groups of tests
// of equal size; the rule holds when every test of some group holds. A rule
// with no test never holds.
//
// A rule reads only the register words and level selections handed to it, so
// the caller decides which state it sees (the live words, or the state a set of
// commands would leave).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "device/model.hpp"

namespace rvx {

// Where a field that rules test lies, with its named values so that rules can
// be written with value names. The catalogue checks at compile time that each
// place agrees with the field of that name.
struct Place {
  std::string_view name;
  std::uint16_t registerIndex;
  std::uint16_t high;
  std::uint16_t low;
  std::span<const NamedValue> values;

  constexpr std::uint16_t shift() const { return low; }
  constexpr std::uint16_t mask() const {
    return static_cast<std::uint16_t>(((1u << (high - low + 1)) - 1u) << low);
  }
};

enum class RuleKind : std::uint8_t {
  Single,       // one field has one code
  Exclusion,    // one field is not one code
  Set,          // one field's code is in (or not in) a list
  Conjunction,  // two tests both hold
  Disjunction,  // one of several conjunctions holds
  Level,        // a FIFO-level selection has one value
  Never,
};

enum class Source : std::uint8_t { Word, RxLevel, TxLevel };
enum class Relation : std::uint8_t { Is, IsNot, In, NotIn };

inline constexpr int kMaxCodes = 5;
inline constexpr int kMaxConditions = 8;

// One comparison: a field's right-aligned value (or a level selection) against codes.
struct Condition {
  const Place* place = nullptr;  // null for a level test
  Source source = Source::Word;
  Relation relation = Relation::Is;
  std::uint8_t codeCount = 0;
  std::array<std::uint16_t, kMaxCodes> codes{};
};

struct Rule {
  RuleKind kind = RuleKind::Never;
  std::uint8_t groupSize = 1;  // tests per group; consecutive tests form the groups
  std::uint8_t count = 0;      // tests in use
  std::array<Condition, kMaxConditions> conditions{};
};

// ---- building rules in the catalogue ------------------------------------------
// Value names are looked up in the tested field's list while compiling; a name
// that is not there stops the build.

namespace rulebuild {

constexpr std::uint16_t CodeOf(const Place& place, std::string_view valueName) {
  for (const NamedValue& v : place.values) {
    if (v.name == valueName && v.name.front() != '<') {  // never a placeholder
      std::uint16_t code = 0;
      for (char c : v.code) code = static_cast<std::uint16_t>(code * 2 + (c - '0'));
      return code;
    }
  }
  throw "value name not in the field's list";
}

constexpr Condition Compare(const Place& place, Relation relation,
                            std::initializer_list<std::string_view> names) {
  if (names.size() > kMaxCodes) throw "too many codes in one test";
  Condition c;
  c.place = &place;
  c.relation = relation;
  for (std::string_view name : names) c.codes[c.codeCount++] = CodeOf(place, name);
  return c;
}

}  // namespace rulebuild

constexpr Condition Is(const Place& place, std::string_view value) {
  return rulebuild::Compare(place, Relation::Is, {value});
}
constexpr Condition IsNot(const Place& place, std::string_view value) {
  return rulebuild::Compare(place, Relation::IsNot, {value});
}
constexpr Condition In(const Place& place, std::initializer_list<std::string_view> values) {
  return rulebuild::Compare(place, Relation::In, values);
}
constexpr Condition NotIn(const Place& place, std::initializer_list<std::string_view> values) {
  return rulebuild::Compare(place, Relation::NotIn, values);
}
constexpr Condition RxLevelIs(std::uint16_t level) {
  Condition c;
  c.source = Source::RxLevel;
  c.codeCount = 1;
  c.codes[0] = level;
  return c;
}
constexpr Condition TxLevelIs(std::uint16_t level) {
  Condition c = RxLevelIs(level);
  c.source = Source::TxLevel;
  return c;
}

constexpr Rule When(const Condition& c) {
  Rule r;
  if (c.source != Source::Word) {
    r.kind = RuleKind::Level;
  } else if (c.relation == Relation::Is) {
    r.kind = RuleKind::Single;
  } else if (c.relation == Relation::IsNot) {
    r.kind = RuleKind::Exclusion;
  } else {
    r.kind = RuleKind::Set;
  }
  r.groupSize = 1;
  r.count = 1;
  r.conditions[0] = c;
  return r;
}

constexpr Rule Both(const Condition& a, const Condition& b) {
  Rule r;
  r.kind = RuleKind::Conjunction;
  r.groupSize = 2;
  r.count = 2;
  r.conditions[0] = a;
  r.conditions[1] = b;
  return r;
}

template <typename... Rules>
constexpr Rule AnyOf(const Rules&... conjunctions) {
  Rule r;
  r.kind = RuleKind::Disjunction;
  r.groupSize = 2;
  for (const Rule& part : {conjunctions...}) {
    if (part.kind != RuleKind::Conjunction || r.count + 2 > kMaxConditions) {
      throw "a disjunction is made of up to four conjunctions";
    }
    r.conditions[r.count++] = part.conditions[0];
    r.conditions[r.count++] = part.conditions[1];
  }
  return r;
}

constexpr Rule Never() {
  return Rule{};
}

// ---- evaluation --------------------------------------------------------------

bool RuleHolds(const Rule& rule, const RegisterValues& words, const LevelSelections& levels);

// The rules of all fields made over into tests of one shape, worked out once,
// for IsAccessible: a test reads a value (a field of a word, or a level
// selection) and looks it up in a bit set of the values for which it holds,
// the negation folded in. A rule testing a field wider than the bit set is
// evaluated as written. Inline, for callers that test many fields at once.
struct RuleTests {
  struct Test {
    std::uint8_t source;  // a register index, or kRxLevel / kTxLevel
    std::uint8_t shift;
    std::uint16_t mask;
    std::uint32_t holdsFor;  // bit v: the test holds for the value v (31: for 31 and up)
  };
  static constexpr std::uint8_t kRxLevel = kRegisterCount;
  static constexpr std::uint8_t kTxLevel = kRegisterCount + 1;
  enum class Evaluation : std::uint8_t { Always, Tests, AsWritten };
  struct FieldTests {
    Evaluation evaluation = Evaluation::Always;
    std::uint8_t count = 0;      // tests, from `first` on
    std::uint8_t groupSize = 1;  // as the rule's
    std::uint16_t first = 0;
  };

  std::array<FieldTests, kFieldCount> fields{};
  std::array<Test, kFieldCount * 2> tests{};

  static bool holds(const Test& t, const RegisterValues& words, const LevelSelections& levels) {
    const unsigned word = t.source < kRegisterCount ? words[t.source]
                          : t.source == kRxLevel    ? levels.rx
                                                    : levels.tx;
    const unsigned value = (word & t.mask) >> t.shift;
    return (t.holdsFor >> (value < 32 ? value : 31) & 1) != 0;
  }
  // IsAccessible(field, words, levels).
  bool applies(const Field& field, const RegisterValues& words,
               const LevelSelections& levels) const {
    const FieldTests& rule = fields[field.id];
    if (rule.evaluation == Evaluation::Always) return true;
    if (rule.evaluation == Evaluation::AsWritten)
      return RuleHolds(*field.relevanceRule, words, levels);
    const Test* const first = &tests[rule.first];
    if (rule.count == 1) return holds(first[0], words, levels);
    for (int group = 0; group < rule.count; group += rule.groupSize) {
      bool all = true;
      for (int i = group; i < group + rule.groupSize && all; ++i)
        all = holds(first[i], words, levels);
      if (all) return true;
    }
    return false;
  }
};
const RuleTests& CompiledRules();

// The rule in words, as the catalogue states it: "TxMode = HDLC and
// TxIdleLineCond = SYNC_FlagNorml", "RxCountLimit != 0", "DPLL_Mode not in
// {Disabled, NRZ_NRZI}", "rxLevelSelect = 2", "never".
std::string DescribeRule(const Rule& rule);

}  // namespace rvx
