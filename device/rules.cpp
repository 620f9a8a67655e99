// Evaluation of the relevance rules and the two apply actions.
#include "device/rules.hpp"

namespace rvx {
namespace {

bool ConditionHolds(const Condition& c, const RegisterValues& words,
                    const LevelSelections& levels) {
  std::uint16_t value = 0;
  switch (c.source) {
    case Source::Word:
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
  return listed != negated;
}

std::string DescribeCondition(const Condition& c) {
  if (c.source != Source::Word) {
    return std::string(c.source == Source::RxLevel ? "rxLevelSelect" : "txLevelSelect") + " = " +
           std::to_string(c.codes[0]);
  }
  auto nameOf = [&](std::uint16_t code) {
    const int width = c.place->high - c.place->low + 1;
    std::string bits;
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

// The rules of all fields made over into tests of one shape, worked out once:
// a test reads a value (a field of a word, or a level selection) and looks
// it up in a bit set of the values for which it holds, the negation folded
// in. A rule testing a field wider than the bit set is evaluated as it is.
struct BitTest {
  std::uint8_t source;  // a register index, or kRxLevel / kTxLevel
  std::uint8_t shift;
  std::uint16_t mask;
  std::uint32_t holdsFor;  // bit v: the test holds for the value v
};
constexpr std::uint8_t kRxLevel = kRegisterCount;
constexpr std::uint8_t kTxLevel = kRegisterCount + 1;

enum class Evaluation : std::uint8_t { Always, Tests, AsWritten };

struct FieldRule {
  Evaluation evaluation = Evaluation::Always;
  std::uint8_t count = 0;      // tests, from `first` on
  std::uint8_t groupSize = 1;  // as the rule's
  std::uint16_t first = 0;
};

struct FieldRules {
  std::array<FieldRule, kFieldCount> fields{};
  std::array<BitTest, kFieldCount * 2> tests{};
};

// A test of `c` as a bit set, or false when a value it reads may reach 32.
bool AsBitTest(const Condition& c, BitTest& test) {
  if (c.source == Source::Word) {
    if (c.place->high - c.place->low + 1 > 5) return false;
    test.source = static_cast<std::uint8_t>(c.place->registerIndex);
    test.shift = static_cast<std::uint8_t>(c.place->shift());
    test.mask = c.place->mask();
  } else {
    test.source = c.source == Source::RxLevel ? kRxLevel : kTxLevel;
    test.shift = 0;
    test.mask = 0xFFFF;
  }
  std::uint32_t listed = 0;
  for (int i = 0; i < c.codeCount; ++i) {
    // Bit 31 stands for every level from 31 on, which no code may name.
    if (c.codes[i] >= 31 && c.source != Source::Word) return false;
    if (c.codes[i] < 32) listed |= std::uint32_t{1} << c.codes[i];
  }
  const bool negated = c.relation == Relation::IsNot || c.relation == Relation::NotIn;
  test.holdsFor = negated ? ~listed : listed;
  return true;
}

FieldRules CompileRules() {
  FieldRules rules;
  std::uint16_t next = 0;
  for (const Field& field : AllFields()) {
    FieldRule& compiled = rules.fields[field.id];
    const Rule* rule = field.relevanceRule;
    if (rule == nullptr) continue;
    compiled.evaluation =
        rule->count % rule->groupSize == 0 ? Evaluation::Tests : Evaluation::AsWritten;
    if (compiled.evaluation == Evaluation::AsWritten) continue;
    compiled.first = next;
    compiled.count = rule->count;
    compiled.groupSize = rule->groupSize;
    for (int i = 0; i < rule->count; ++i) {
      if (next == rules.tests.size() || !AsBitTest(rule->conditions[i], rules.tests[next])) {
        compiled.evaluation = Evaluation::AsWritten;
        next = compiled.first;
        break;
      }
      ++next;
    }
  }
  return rules;
}

bool TestsHold(const FieldRules& rules, const FieldRule& rule, const RegisterValues& words,
               const LevelSelections& levels) {
  const BitTest* const tests = &rules.tests[rule.first];
  for (int first = 0; first < rule.count; first += rule.groupSize) {
    bool all = true;
    for (int i = first; i < first + rule.groupSize && all; ++i) {
      const BitTest& t = tests[i];
      const unsigned word = t.source < kRegisterCount ? words[t.source]
                            : t.source == kRxLevel    ? levels.rx
                                                      : levels.tx;
      const unsigned value = (word & t.mask) >> t.shift;
      all = (t.holdsFor >> (value < 32 ? value : 31) & 1) != 0;
    }
    if (all) return true;
  }
  return false;
}

}  // namespace

bool IsAccessible(const Field& field, const RegisterValues& words, const LevelSelections& levels) {
  static const FieldRules kRules = CompileRules();
  const FieldRule& rule = kRules.fields[field.id];
  switch (rule.evaluation) {
    case Evaluation::Always:
      return true;
    case Evaluation::Tests:
      return TestsHold(kRules, rule, words, levels);
    case Evaluation::AsWritten:
      break;
  }
  return RuleHolds(*field.relevanceRule, words, levels);
}

void RunApplyAction(const Field& field, std::uint16_t value, LevelSelections& levels) {
  PendingLevels pending;
  pending.note(field, value);
  pending.applyTo(levels);
}

std::string DescribeRule(const Rule& rule) {
  if (rule.count == 0) return "never";
  std::string text;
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
