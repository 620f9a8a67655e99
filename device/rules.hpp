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
#include <atomic>
#include <bit>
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

// ---- accessibility of a register's writable fields at once -------------------

// The fields a command can be written for (all but read-only ones), by
// register, numbered from 0 in list order, so that a set of a register's
// writable fields is a 64-bit mask whose order is the list order.
inline constexpr int kMostWritableFields = 64;
struct WritableFields {
  // Writable field n of register r, for n below count(r).
  const Field& field(int r, int n) const { return *fieldList[first[r] + n]; }
  int count(int r) const { return first[r + 1] - first[r]; }

  // The writable fields of all registers, register after register, and
  // their masks; those of register r start at first[r]. Kept in a list
  // rather than a row of kMostWritableFields places for each register, so
  // that the table takes a few pages instead of a dozen. Sixteen masks are
  // read at once from a register's first, so the list of masks has sixteen
  // places more: the last registers have fewer fields than that.
  static constexpr int kMasksReadAtOnce = 16;
  std::array<const Field*, kFieldCount> fieldList{};
  std::array<std::uint16_t, kFieldCount + kMasksReadAtOnce> masks{};
  std::array<std::uint16_t, kRegisterCount + 1> first{};
  // The bits the writable fields hold, and the set of all of them.
  std::array<std::uint16_t, kRegisterCount> bits{};
  std::array<std::uint64_t, kRegisterCount> all{};
  // The fields with an apply action, and the registers that have any.
  std::array<std::uint64_t, kRegisterCount> withAction{};
  std::uint32_t withActionRegisters = 0;

  // The fields of register r holding any of `bits`.
  std::uint64_t holding(int r, unsigned bits) const {
    const std::uint16_t* const of = &masks[first[r]];
#if defined(__SSE2__)
    // Sixteen masks at a time, and a few registers have more: no loop over
    // a number of fields that changes from one register to the next, and no
    // table that a state's changed bits would scatter over the caches.
    const __m128i want = _mm_set1_epi16(static_cast<short>(bits));
    const auto holdingOf = [&](const std::uint16_t* sixteen) {
      const __m128i zero = _mm_setzero_si128();
      const __m128i low = _mm_cmpeq_epi16(
          _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sixteen)), want), zero);
      const __m128i high = _mm_cmpeq_epi16(
          _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sixteen + 8)), want),
          zero);
      return std::uint64_t{~static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(low, high))) &
                           0xFFFFu};
    };
    std::uint64_t found = holdingOf(of);
    for (int k = kMasksReadAtOnce; k < kMostWritableFields && (all[r] >> k) != 0;
         k += kMasksReadAtOnce)
      found |= holdingOf(of + k) << k;
    return found & all[r];
#else
    std::uint64_t found = 0;
    for (int k = 0; k < count(r); ++k)
      found |= static_cast<std::uint64_t>((of[k] & bits) != 0) << k;
    return found;
#endif
  }
  // The bits of register r that the fields of `set` hold.
  std::uint16_t bitsOf(int r, std::uint64_t set) const {
    const std::uint16_t* of = &masks[first[r]];
#if defined(__SSE2__)
    // The masks of the first sixteen fields chosen by their bits of `set`,
    // all at once, and any further ones one by one.
    const __m128i lanes = _mm_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128);
    const auto chosen = [&](unsigned eight, const std::uint16_t* masksOf) {
      const __m128i pick = _mm_and_si128(_mm_set1_epi16(static_cast<short>(eight)), lanes);
      return _mm_and_si128(_mm_cmpeq_epi16(pick, lanes),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(masksOf)));
    };
    __m128i v = _mm_or_si128(chosen(set & 0xFF, of), chosen(set >> 8 & 0xFF, of + 8));
    v = _mm_or_si128(v, _mm_srli_si128(v, 8));
    v = _mm_or_si128(v, _mm_srli_si128(v, 4));
    v = _mm_or_si128(v, _mm_srli_si128(v, 2));
    unsigned bits = static_cast<unsigned>(_mm_cvtsi128_si32(v));
    set >>= kMasksReadAtOnce;
    of += kMasksReadAtOnce;
#else
    unsigned bits = 0;
#endif
    for (; set != 0; set &= set - 1) bits |= of[std::countr_zero(set)];
    return static_cast<std::uint16_t>(bits);
  }
};
const WritableFields& Writable();

// Which of a register's writable fields are accessible (IsAccessible), as a
// set, for callers that test whole registers at a time. The compiled tests of
// a register's fields read few bits (a mode register's fields depend on its
// mode codes, most registers' on one or two fields, some on none), so the
// fields are grouped by the bits their tests read, and each group keeps a
// table indexed by those bits, a level selection counting as its value up to
// 31 as the tests read it. An entry is worked out from the first state that
// reaches it and holds for every state with the same index; a table costs
// nothing until it is used. Fields whose rules are evaluated as written, and
// any that fit no table, are evaluated each time.
class FieldAccess {
 public:
  // The fields among `among` of register r that are accessible when the
  // registers hold `words` and the FIFO levels are `levels`.
  std::uint64_t accessible(int r, const RegisterValues& words, const LevelSelections& levels,
                           std::uint64_t among = ~std::uint64_t{0}) const {
    const RegisterAccess& reg = m_registers[r];
    if ((among & ~reg.always) == 0) return among;
    std::uint64_t result = reg.always & among;
    const Table* const end = &m_tables[reg.firstTable] + reg.tableCount;
    for (const Table* table = &m_tables[reg.firstTable]; table != end; ++table)
      if ((table->fields & among) != 0) result |= lookUp(*table, words, levels) & among;
    if ((reg.evaluated & among) != 0) result |= evaluate(r, reg.evaluated & among, words, levels);
    return result;
  }
  // The registers with a field whose accessibility depends on the word of
  // one of `registers` (bit i for register i); the level selections aside.
  std::uint32_t readers(std::uint32_t registers) const {
    std::uint32_t found = 0;
    for (; registers != 0; registers &= registers - 1)
      found |= m_readers[std::countr_zero(registers)];
    return found;
  }

 private:
  static constexpr int kMostRuns = 4;
  // A run of bits of a source (a register index, or RuleTests::kRxLevel /
  // kTxLevel) placed in a table index: ((value >> shift) & mask) << offset.
  struct Run {
    std::uint8_t source = 0;
    std::uint8_t shift = 0;
    std::uint8_t offset = 0;
    std::uint16_t mask = 0;
  };
  struct Table {
    std::array<Run, kMostRuns> runs{};
    std::uint8_t runCount = 0;
    bool twoWordRuns = false;  // at most two runs, of register words
    std::uint8_t registerIndex = 0;
    std::uint32_t first = 0;  // its first entry in the shared store
    std::uint64_t fields = 0;
  };
  struct RegisterAccess {
    std::uint64_t always = 0;     // fields without a rule
    std::uint64_t evaluated = 0;  // fields evaluated each time
    std::uint8_t firstTable = 0;
    std::uint8_t tableCount = 0;
  };
  // The top bit of an entry marks it filled; the fields of a table sit below.
  static constexpr std::uint64_t kFilled = std::uint64_t{1} << 63;

  std::uint64_t lookUp(const Table& table, const RegisterValues& words,
                       const LevelSelections& levels) const {
    unsigned index = 0;
    if (table.twoWordRuns) {
      // An unused run reads nothing (mask 0): no loop, no test.
      const Run& a = table.runs[0];
      const Run& b = table.runs[1];
      index = (words[a.source] >> a.shift & a.mask) << a.offset |
              (words[b.source] >> b.shift & b.mask) << b.offset;
    }
    for (int i = 0; i < table.runCount && !table.twoWordRuns; ++i) {
      const Run& run = table.runs[i];
      unsigned value;
      if (run.source < kRegisterCount) {
        value = words[run.source];
      } else {
        value = run.source == RuleTests::kRxLevel ? levels.rx : levels.tx;
        value = value < 31 ? value : 31;
      }
      index |= (value >> run.shift & run.mask) << run.offset;
    }
    const std::uint64_t entry =
        std::atomic_ref(m_entries[table.first + index]).load(std::memory_order_relaxed);
    return (entry & kFilled) != 0 ? entry ^ kFilled : fill(table, index, words, levels);
  }
  std::uint64_t fill(const Table& table, unsigned index, const RegisterValues& words,
                     const LevelSelections& levels) const;
  std::uint64_t evaluate(int r, std::uint64_t set, const RegisterValues& words,
                         const LevelSelections& levels) const;

  FieldAccess();
  friend const FieldAccess& WritableFieldAccess();

  const WritableFields& m_writable;
  const RuleTests& m_rules;
  std::array<RegisterAccess, kRegisterCount> m_registers{};
  std::array<std::uint32_t, kRegisterCount> m_readers{};
  std::array<Table, kRegisterCount * 4> m_tables{};
  std::uint64_t* m_entries;  // the tables' entries, shared, filled as they are used
};
// Worked out on first use.
const FieldAccess& WritableFieldAccess();

// The rule in words, as the catalogue states it: "TxMode = HDLC and
// TxIdleLineCond = SYNC_FlagNorml", "RxCountLimit != 0", "DPLL_Mode not in
// {Disabled, NRZ_NRZI}", "rxLevelSelect = 2", "never".
std::string DescribeRule(const Rule& rule);

}  // namespace rvx
