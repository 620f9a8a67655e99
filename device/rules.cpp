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

bool IsAccessible(const Field& field, const RegisterValues& words, const LevelSelections& levels) {
  return field.relevanceRule == nullptr || RuleHolds(*field.relevanceRule, words, levels);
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
