// Evaluation of the relevance rules and the two apply actions.
#include "device/rules.hpp"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace rvx {
namespace {

// Decides whether a field's relevance rule holds for given register words and level selections,
// and puts rules into words. The direct path walks a rule's conditions group by group. The faster
// path first packs the conditions into bit tests, then sorts the writable fields of a register by
// the bits those tests read, so that results can be kept in tables indexed by those bits. Rules
// that do not fit the packed form fall back to the direct path. The tables build on the packed
// rules and the writable field list, which are function statics made on first use and constant
// afterwards.
bool ConditionHolds(const Condition& c, const RegisterValues& words,
                    const LevelSelections& levels) {
  std::uint16_t value = 0;
  switch (c.source) {
    case Source::Word:
      // Codes are right-aligned, so the field is shifted down before comparing: with high 11 and
      // low 8, the word 0x2A34 gives 0xA. Only this case may touch the place, which is null for a
      // level test.
      value = static_cast<std::uint16_t>((words[c.place->registerIndex] & c.place->mask()) >>
                                         c.place->shift());
      break;
    case Source::RxLevel:
      value = levels.rx;
      break;
    case Source::TxLevel:
      value = levels.tx;
      break;
  }
  bool listed = false;
  for (int i = 0; i < c.codeCount; ++i) listed = listed || value == c.codes[i];
  const bool negated = c.relation == Relation::IsNot || c.relation == Relation::NotIn;
  // Negation applies to the whole list: with codes {1, 3}, the value 3 satisfies In and fails
  // NotIn. An empty list makes Is and In false, IsNot and NotIn true.
  return listed != negated;
}

std::string DescribeCondition(const Condition& c) {
  // Level tests must leave here, because everything below reads the place, which they do not have.
  if (c.source != Source::Word) {
    return std::string(c.source == Source::RxLevel ? "rxLevelSelect" : "txLevelSelect") + " = " +
           std::to_string(c.codes[0]);
  }
  auto nameOf = [&](std::uint16_t code) {
    const int width = c.place->high - c.place->low + 1;
    std::string bits;
    // Builds the digits from the highest bit down, in the form the named values spell their codes:
    // code 5 in a three-bit field becomes "101". A code without a name is shown as these digits.
    for (int bit = width - 1; bit >= 0; --bit) bits += ((code >> bit) & 1u) ? '1' : '0';
    for (const NamedValue& v : c.place->values) {
      if (v.code == bits) return std::string(v.name);
    }
    return bits;
  };
  std::string text(c.place->name);
  switch (c.relation) {
    case Relation::Is:
      return text + " = " + nameOf(c.codes[0]);
    case Relation::IsNot:
      return text + " != " + nameOf(c.codes[0]);
    case Relation::In:
    case Relation::NotIn:
      text += c.relation == Relation::In ? " in {" : " not in {";
      for (int i = 0; i < c.codeCount; ++i) text += (i ? ", " : "") + nameOf(c.codes[i]);
      return text + "}";
  }
  return text;
}

}  // namespace

// An "or" of "and" groups: with four conditions and a group size of 2, it holds if 0 and 1 hold,
// or 2 and 3. A rule with no conditions skips the loop and is false.
bool RuleHolds(const Rule& rule, const RegisterValues& words, const LevelSelections& levels) {
  for (int first = 0; first < rule.count; first += rule.groupSize) {
    bool all = true;
    for (int i = first; i < first + rule.groupSize && all; ++i) {
      all = ConditionHolds(rule.conditions[i], words, levels);
    }
    if (all) return true;
  }
  return false;
}

namespace {

// A test of `c` as a bit set, or false when a value it reads may reach 32.
bool AsBitTest(const Condition& c, RuleTests::Test& test) {
  if (c.source == Source::Word) {
    // Five bits reach at most 31, so every value has its own bit in the 32-bit set. Six bits could
    // reach 63, and holds() would fold the upper values onto bit 31.
    if (c.place->high - c.place->low + 1 > 5) return false;
    test.source = static_cast<std::uint8_t>(c.place->registerIndex);
    test.shift = static_cast<std::uint8_t>(c.place->shift());
    test.mask = c.place->mask();
  } else {
    test.source = c.source == Source::RxLevel ? RuleTests::kRxLevel : RuleTests::kTxLevel;
    test.shift = 0;
    test.mask = 0xFFFF;
  }
  std::uint32_t listed = 0;
  for (int i = 0; i < c.codeCount; ++i) {
    // Bit 31 stands for every level from 31 on, which no code may name.
    if (c.codes[i] >= 31 && c.source != Source::Word) return false;
    // A code of 32 or more can be dropped here: only word tests get this far with one, and a field
    // of at most five bits never equals it.
    if (c.codes[i] < 32) listed |= std::uint32_t{1} << c.codes[i];
  }
  const bool negated = c.relation == Relation::IsNot || c.relation == Relation::NotIn;
  // For the single code 2, listed is 0x4; negated it becomes 0xFFFFFFFB. Bit 31 is then set, which
  // is right for all levels from 31 on, since level codes stop at 30.
  test.holdsFor = negated ? ~listed : listed;
  return true;
}

RuleTests CompileRules() {
  RuleTests rules;
  std::uint16_t next = 0;
  for (const Field& field : AllFields()) {
    RuleTests::FieldTests& compiled = rules.fields[field.id];
    const Rule* rule = field.relevanceRule;
    if (rule == nullptr) continue;
    // The packed form needs whole groups: a partial last group would run on into the tests stored
    // for the next rule. A count of 0 passes, and applies() then finds no group and returns false.
    compiled.evaluation = rule->count % rule->groupSize == 0 ? RuleTests::Evaluation::Tests
                                                             : RuleTests::Evaluation::AsWritten;
    if (compiled.evaluation == RuleTests::Evaluation::AsWritten) continue;
    compiled.first = next;
    compiled.count = rule->count;
    compiled.groupSize = rule->groupSize;
    for (int i = 0; i < rule->count; ++i) {
      // The capacity check comes first, so that the reference to the next test is formed only when
      // there is room for it.
      if (next == rules.tests.size() || !AsBitTest(rule->conditions[i], rules.tests[next])) {
        compiled.evaluation = RuleTests::Evaluation::AsWritten;
        // Gives back the places this rule had already filled, so the next rule overwrites them and
        // the tests stay contiguous.
        next = compiled.first;
        break;
      }
      ++next;
    }
  }
  return rules;
}

}  // namespace

const RuleTests& CompiledRules() {
  static const RuleTests kRules = CompileRules();
  return kRules;
}

// Numbers the writable fields of each register from 0 in list order, the numbering that every
// field set in FieldAccess relies on.
const WritableFields& Writable() {
  static const WritableFields kTable = [] {
    WritableFields t;
    std::uint16_t listed = 0;
    for (const Register& reg : Registers()) {
      // first[] is filled in the order of the walk and count() subtracts neighbouring entries, so
      // registers must come in index order.
      if (&reg != &RegisterAt(reg.index)) throw std::logic_error("registers out of order");
      t.first[reg.index] = listed;
      int n = 0;
      for (const Field& field : reg.fields) {
        if (field.access == Access::RO) continue;
        // Field n is bit n of a 64-bit set, so number 63 is the last that can be shifted into
        // place.
        if (n == kMostWritableFields) throw std::logic_error("too many fields in a register");
        t.fieldList[listed] = &field;
        t.masks[listed++] = field.mask;
        t.bits[reg.index] |= field.mask;
        t.all[reg.index] |= std::uint64_t{1} << n;
        if (field.applyAction != ApplyAction::None) {
          t.withAction[reg.index] |= std::uint64_t{1} << n;
          t.withActionRegisters |= std::uint32_t{1} << reg.index;
        }
        ++n;
      }
    }
    // The closing entry lets count() work for the last register too.
    t.first[kRegisterCount] = listed;
    return t;
  }();
  return kTable;
}

namespace {

// Room for the entries of every table; zero (not filled) until used, so that
// only the pages of the entries reached are ever touched.
constexpr int kEntryCapacity = 1 << 13;
// A table indexed by more bits would be filled too slowly to pay.
constexpr int kMostIndexBits = 10;
// Groups of fields are merged while their index stays this small.
constexpr int kMergedIndexBits = 8;
// The two extra places are the level selections, at the positions kRxLevel and kTxLevel, so a
// test's source indexes Reads directly.
constexpr int kSourceCount = kRegisterCount + 2;
// Each table owns a stretch of this store, beginning at its first entry.
std::uint64_t gAccessEntries[kEntryCapacity];

// The bits a group of fields' tests read, by source; a level selection reads
// its five bits of value up to 31.
using Reads = std::array<std::uint16_t, kSourceCount>;

// Every bit read doubles the table: masks 0x0007 and 0x0030 give 5 bits, hence 32 entries.
int IndexBits(const Reads& reads) {
  int bits = 0;
  for (const std::uint16_t mask : reads) bits += std::popcount(mask);
  return bits;
}

Reads Union(const Reads& a, const Reads& b) {
  Reads u;
  for (int s = 0; s < kSourceCount; ++s) u[s] = a[s] | b[s];
  return u;
}

std::uint32_t RegistersRead(const Reads& reads) {
  std::uint32_t registers = 0;
  for (int s = 0; s < kRegisterCount; ++s)
    if (reads[s] != 0) registers |= std::uint32_t{1} << s;
  return registers;
}

}  // namespace

// For each register, fields are sorted into those without a rule, those evaluated each time and
// those grouped by the bits read; the groups are then merged and laid out as tables.
FieldAccess::FieldAccess() : m_writable(Writable()), m_rules(CompiledRules()) {
  struct Group {
    Reads reads{};
    std::uint64_t fields = 0;
  };
  int tableCount = 0;
  std::uint32_t entryCount = 0;
  for (const Register& reg : Registers()) {
    RegisterAccess& access = m_registers[reg.index];
    std::vector<Group> groups;
    for (int n = 0; n < m_writable.count(reg.index); ++n) {
      const Field& field = m_writable.field(reg.index, n);
      const std::uint64_t bit = std::uint64_t{1} << n;
      const RuleTests::FieldTests& compiled = m_rules.fields[field.id];
      if (compiled.evaluation == RuleTests::Evaluation::Always) {
        access.always |= bit;
        continue;
      }
      Reads reads{};
      if (compiled.evaluation == RuleTests::Evaluation::AsWritten) {
        const Rule& rule = *field.relevanceRule;
        for (int i = 0; i < rule.count; ++i) {
          const Condition& c = rule.conditions[i];
          // These reads only feed m_readers, which covers register words alone, so level tests are
          // passed over.
          if (c.source == Source::Word) reads[c.place->registerIndex] |= c.place->mask();
        }
      } else {
        for (int i = 0; i < compiled.count; ++i) {
          const RuleTests::Test& test = m_rules.tests[compiled.first + i];
          reads[test.source] |= test.source < kRegisterCount ? test.mask : 31;
        }
      }
      // Turns the reads around, from "this register depends on s" to "s is read by this register".
      // It comes before the sorting below so that fields evaluated each time are recorded as well.
      for (std::uint32_t read = RegistersRead(reads); read != 0; read &= read - 1)
        m_readers[std::countr_zero(read)] |= std::uint32_t{1} << reg.index;
      // The top bit of an entry is its mark.
      if (compiled.evaluation == RuleTests::Evaluation::AsWritten || (bit & kFilled) != 0) {
        access.evaluated |= bit;
        continue;
      }
      auto same = std::find_if(groups.begin(), groups.end(),
                               [&](const Group& g) { return g.reads == reads; });
      if (same == groups.end()) same = groups.insert(groups.end(), Group{reads, 0});
      same->fields |= bit;
    }
    // Groups merge when one reads no bit the other does not (first, so that
    // a small group joins the group it belongs with), then while the merged
    // index stays small: fewer lookups, for tables still small.
    const auto merge = [&groups](auto joins) {
      // Starts over after each merge, because the erase shifts the groups and the wider union may
      // now take in others. It ends because every merge removes a group.
      for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < groups.size() && !merged; ++i) {
          for (std::size_t j = i + 1; j < groups.size() && !merged; ++j) {
            const Reads both = Union(groups[i].reads, groups[j].reads);
            if (!joins(both, groups[i].reads, groups[j].reads)) continue;
            groups[i] = {both, groups[i].fields | groups[j].fields};
            groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(j));
            merged = true;
          }
        }
      }
    };
    merge([](const Reads& both, const Reads& a, const Reads& b) { return both == a || both == b; });
    merge([](const Reads& both, const Reads&, const Reads&) {
      return IndexBits(both) <= kMergedIndexBits;
    });
    access.firstTable = static_cast<std::uint8_t>(tableCount);
    for (const Group& group : groups) {
      Table table;
      int offset = 0;
      bool fits = true;
      for (int s = 0; s < kSourceCount && fits; ++s) {
        // Each stretch of adjacent bits read is one run.
        for (unsigned rest = group.reads[s]; rest != 0 && fits;) {
          const int shift = std::countr_zero(rest);
          const int width = std::countr_one(rest >> shift);
          rest &= ~(((1u << width) - 1u) << shift);
          if (table.runCount == kMostRuns) {
            fits = false;
            break;
          }
          table.runs[table.runCount++] = {
              static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(shift),
              static_cast<std::uint8_t>(offset), static_cast<std::uint16_t>((1u << width) - 1u)};
          offset += width;
        }
      }
      // A group that fails any limit is evaluated each time instead. The counters advance only
      // after this check, so it uses up no entries and no table.
      fits = fits && offset <= kMostIndexBits &&
             entryCount + (1u << offset) <= static_cast<std::uint32_t>(kEntryCapacity) &&
             tableCount < static_cast<int>(m_tables.size());
      if (!fits) {
        access.evaluated |= group.fields;
        continue;
      }
      // lookUp reads the first two runs as register words without checking their source, so a
      // level run must rule this out. Unused runs keep source 0 and mask 0 and add nothing.
      table.twoWordRuns = table.runCount <= 2;
      for (int i = 0; i < table.runCount; ++i)
        table.twoWordRuns = table.twoWordRuns && table.runs[i].source < kRegisterCount;
      table.registerIndex = static_cast<std::uint8_t>(reg.index);
      table.first = entryCount;
      table.fields = group.fields;
      entryCount += 1u << offset;
      m_tables[tableCount++] = table;
    }
    access.tableCount = static_cast<std::uint8_t>(tableCount - access.firstTable);
  }
  m_entries = gAccessEntries;
}

// Works out all fields of the table, not just those the caller asked about, since later lookups of
// the entry may ask for others.
std::uint64_t FieldAccess::fill(const Table& table, unsigned index, const RegisterValues& words,
                                const LevelSelections& levels) const {
  // The tests of the table's fields read no bit outside the index, so what
  // they give here they give for every state with the same index.
  const std::uint64_t fields = evaluate(table.registerIndex, table.fields, words, levels);
  // Threads that reach an empty entry together compute and store the same value, so relaxed order
  // is enough. The mark also tells "no field accessible" from "not filled".
  std::atomic_ref(m_entries[table.first + index])
      .store(fields | kFilled, std::memory_order_relaxed);
  return fields;
}

// Visits the members of the set from the lowest bit up, clearing each in turn: 0b1010 tests fields
// 1 and 3.
std::uint64_t FieldAccess::evaluate(int r, std::uint64_t set, const RegisterValues& words,
                                    const LevelSelections& levels) const {
  std::uint64_t result = 0;
  for (; set != 0; set &= set - 1) {
    const int n = std::countr_zero(set);
    if (m_rules.applies(m_writable.field(r, n), words, levels)) result |= std::uint64_t{1} << n;
  }
  return result;
}

const FieldAccess& WritableFieldAccess() {
  static const FieldAccess kAccess;
  return kAccess;
}

bool IsAccessible(const Field& field, const RegisterValues& words, const LevelSelections& levels) {
  return CompiledRules().applies(field, words, levels);
}

void RunApplyAction(const Field& field, std::uint16_t value, LevelSelections& levels) {
  PendingLevels pending;
  pending.note(field, value);
  pending.applyTo(levels);
}

std::string DescribeRule(const Rule& rule) {
  // Agrees with RuleHolds, which is false for a rule without conditions.
  if (rule.count == 0) return "never";
  std::string text;
  // Brackets appear only when several groups of more than one test are joined: four tests in pairs
  // give "(a and b) or (c and d)", a lone pair gives "a and b".
  const bool grouped = rule.count > rule.groupSize;
  for (int first = 0; first < rule.count; first += rule.groupSize) {
    if (first > 0) text += " or ";
    if (grouped && rule.groupSize > 1) text += "(";
    for (int i = first; i < first + rule.groupSize; ++i) {
      if (i > first) text += " and ";
      text += DescribeCondition(rule.conditions[i]);
    }
    if (grouped && rule.groupSize > 1) text += ")";
  }
  return text;
}

}  // namespace rvx
