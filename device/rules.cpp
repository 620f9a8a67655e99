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

// A test of `c` as a bit set, or false when a value it reads may reach 32.
bool AsBitTest(const Condition& c, RuleTests::Test& test) {
  if (c.source == Source::Word) {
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
    if (c.codes[i] < 32) listed |= std::uint32_t{1} << c.codes[i];
  }
  const bool negated = c.relation == Relation::IsNot || c.relation == Relation::NotIn;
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
    compiled.evaluation = rule->count % rule->groupSize == 0 ? RuleTests::Evaluation::Tests
                                                             : RuleTests::Evaluation::AsWritten;
    if (compiled.evaluation == RuleTests::Evaluation::AsWritten) continue;
    compiled.first = next;
    compiled.count = rule->count;
    compiled.groupSize = rule->groupSize;
    for (int i = 0; i < rule->count; ++i) {
      if (next == rules.tests.size() || !AsBitTest(rule->conditions[i], rules.tests[next])) {
        compiled.evaluation = RuleTests::Evaluation::AsWritten;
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

bool IsAccessible(const Field& field, const RegisterValues& words, const LevelSelections& levels) {
  return CompiledRules().applies(field, words, levels);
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
