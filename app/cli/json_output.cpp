/*
 * Builds the commands' JSON documents in memory and prints each only once it is complete. Small
 * helpers turn levels, a field value, a register or one side of a comparison into a JSON piece;
 * the four Put functions join such pieces and finish through `put`. The decode writer is given its
 * register words, while the sequence writer obtains them by replaying the entries in order. Stream
 * errors are not reported here: they stay in the state of `out` for the caller to check.
 */
#include "app/cli/json_output.hpp"

#include <nlohmann/json.hpp>

#include "files/generators.hpp"
#include "sequence/replay.hpp"

namespace rvx {
namespace {

// Keys stay in the order written, which is the order the text shows them.
using Json = nlohmann::ordered_json;

void put(std::ostream& out, const Json& document) {
  out << document.dump(2) << "\n";
}

Json levelsJson(const LevelSelections& levels) {
  return {{"rx", levels.rx}, {"tx", levels.tx}};
}

// A field's value: the number, its bits and the name of its named value
// (null for a numeric field or a code without a name).
Json valueJson(const Field& field, std::uint16_t value) {
  Json json{{"value", value}, {"bits", ToBinaryText(value, field.width)}};
  const auto name = NamedValueOf(field, value);
  // Both arms must be Json, as a string and nullptr share no type; the key is present either way.
  json["valueName"] = name ? Json(std::string(*name)) : Json(nullptr);
  return json;
}

Json registerJson(const Register& reg, const RegisterValues& words, const LevelSelections& levels) {
  const std::uint16_t word = words[reg.index];
  Json fields = Json::array();
  for (const Field& field : reg.fields) {
    // Access is judged on the whole set of words and the levels, not on this register's word
    // alone.
    Json json{{"field", field.name},
              {"access", AccessText(field.access)},
              {"accessible", IsAccessible(field, words, levels)}};
    // Adds value, bits and valueName behind the keys above. update overwrites a key already
    // present, so the two sets of names must stay apart.
    json.update(valueJson(field, ExtractField(field, word)));
    fields.push_back(std::move(json));
  }
  return {{"register", reg.name}, {"index", reg.index},        {"offset", reg.offset},
          {"value", word},        {"hex", ToHexText(word, 4)}, {"fields", std::move(fields)}};
}

// The sides appear under the inputs' own keys, which must differ from each other and from the
// fixed keys here and in PutComparisonJson: an object keeps one value per key, so a side would go
// missing.
Json comparedJson(const FieldComparison& c, const ComparedInput& a, const ComparedInput& b) {
  const Field& field = *c.field;
  Json sideA = valueJson(field, c.a);
  sideA["accessible"] = c.accessibleA;
  Json sideB = valueJson(field, c.b);
  sideB["accessible"] = c.accessibleB;
  return {{"register", RegisterAt(field.registerIndex).name},
          {"field", field.name},
          {"access", AccessText(field.access)},
          {"differs", c.differs},
          {a.key, std::move(sideA)},
          {b.key, std::move(sideB)}};
}

Json inputJson(const ComparedInput& input) {
  return {{"file", input.file},
          {"kind", input.isSequence ? "sequence" : "dump"},
          {"levels", levelsJson(input.levels)}};
}

}  // namespace

void PutRegistersJson(std::ostream& out, const RegisterValues& words,
                      const std::bitset<kRegisterCount>& which, const LevelSelections& levels) {
  // Starts as an array, so that an empty selection prints [] and not null.
  Json registers = Json::array();
  for (const Register& reg : Registers())
    if (which.test(reg.index)) registers.push_back(registerJson(reg, words, levels));
  put(out, {{"levels", levelsJson(levels)}, {"registers", std::move(registers)}});
}

void PutSequenceJson(std::ostream& out, std::string_view file, const CodeSequence& sequence,
                     bool values) {
  Json entries = Json::array();
  // Lives across the whole replay: each step builds on the words the earlier entries left,
  // starting from zeros.
  RegisterValues words{};
  LevelSelections levels;
  Replay replay(sequence, levels);
  while (const SequenceEntry* entry = replay.ReplayEntry(words)) {
    switch (entry->kind) {
      case EntryKind::RESET_VALUES:
        // The inner braces are the pair, the outer ones the object around it: {"kind": "reset"}.
        entries.push_back({{"kind", "reset"}});
        break;
      case EntryKind::APPLY_COMMANDS:
        entries.push_back({{"kind", "apply"}});
        break;
      case EntryKind::COMMAND: {
        const Field& field = *entry->field;
        Json json{{"kind", "command"},
                  {"register", RegisterAt(field.registerIndex).name},
                  {"field", field.name},
                  {"access", AccessText(field.access)}};
        json.update(valueJson(field, entry->value));
        // The whole word once this command is written.
        json["registerValue"] = words[field.registerIndex];
        entries.push_back(std::move(json));
        break;
      }
    }
  }
  Json document{{"file", file}, {"entries", std::move(entries)}};
  // Levels and words are read after the loop has run out, so they describe the end of the
  // sequence.
  if (values) {
    document["levels"] = levelsJson(levels);
    Json registers = Json::array();
    for (const Register& reg : Registers()) registers.push_back(registerJson(reg, words, levels));
    document["registers"] = std::move(registers);
  }
  put(out, document);
}

void PutBaudJson(std::ostream& out, const PlanRequest& request, bool asynchronous,
                 const BaudPlan& plan) {
  Json candidates = Json::array();
  for (const RateCandidate& candidate : plan.candidates)
    candidates.push_back({{"rate", candidate.rate}, {"timeConstant", candidate.timeConstant}});
  // The error is cast to double before the division so that its fraction survives: 16 hundredths
  // print as 0.16.
  put(out,
      {{"rate", request.baudRate},
       {"clock", request.clockRate},
       {"protocol", asynchronous ? "async" : "hdlc"},
       {"clockPlan",
        {{"number", static_cast<int>(request.plan)}, {"name", ClockPlanText(request.plan)}}},
       {"factor", plan.factor},
       {"ctr0Divisor", plan.ctrDivisor},
       {"finalDivider", plan.finalDivider},
       {"timeConstant", plan.timeConstant},
       {"candidates", std::move(candidates)},
       {"achievedRate", plan.achievedRate},
       {"errorPercent",
        static_cast<double>(RateErrorHundredths(request.baudRate, plan.achievedRate)) / 100.0}});
}

void PutComparisonJson(std::ostream& out, const ComparedInput& a, const ComparedInput& b,
                       CompareScope scope, const Comparison& comparison) {
  Json compared = Json::array();
  Json differing = Json::array();
  for (const FieldComparison& c : comparison.compared) {
    Json item = comparedJson(c, a, b);
    // Copied before the move below empties the item; a differing field is thus in both lists.
    if (c.differs) differing.push_back(item);
    compared.push_back(std::move(item));
  }
  Json registers = Json::array();
  for (const Register& reg : Registers()) {
    // A register unknown on both sides gets one entry naming both, such as "notIn": ["a", "b"];
    // one known on both gets none.
    Json notIn = Json::array();
    if (comparison.unknownInA.test(reg.index)) notIn.push_back(a.key);
    if (comparison.unknownInB.test(reg.index)) notIn.push_back(b.key);
    if (!notIn.empty()) registers.push_back({{"register", reg.name}, {"notIn", std::move(notIn)}});
  }
  Json fields = Json::array();
  for (const Field* field : comparison.notShown)
    fields.push_back({{"register", RegisterAt(field->registerIndex).name},
                      {"field", field->name},
                      {"access", AccessText(field->access)},
                      {"reason", "the dump holds another FIFO level"}});
  put(out, {{a.key, inputJson(a)},
            {b.key, inputJson(b)},
            {"scope", scope == CompareScope::Programmed ? "programmed" : "every"},
            {"same", comparison.same()},
            {"compared", std::move(compared)},
            {"differing", std::move(differing)},
            {"skipped", {{"registers", std::move(registers)}, {"fields", std::move(fields)}}}});
}

}  // namespace rvx
