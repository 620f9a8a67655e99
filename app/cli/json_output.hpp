// The JSON documents of the batch commands' --json option: one document on
// standard output, with register, field and value names as the catalogue
// spells them and numbers as numbers. Each shape has one writer here, used by
// every command that prints it.
#pragma once

#include <bitset>
#include <ostream>
#include <string>
#include <string_view>

#include "device/comparison.hpp"
#include "device/model.hpp"
#include "sequence/code_sequence.hpp"
#include "wizard/baud_planner.hpp"

namespace rvx {

// decode: {"levels", "registers": [register ...]} for the registers in
// `which`, their fields judged on `words` and `levels`.
void PutRegistersJson(std::ostream& out, const RegisterValues& words,
                      const std::bitset<kRegisterCount>& which, const LevelSelections& levels);

// show: {"file", "entries": [entry ...]}; with `values` also the "levels"
// and all "registers" at the end of the sequence.
void PutSequenceJson(std::ostream& out, std::string_view file, const CodeSequence& sequence,
                     bool values);

// baud: the request and the plan found for it.
void PutBaudJson(std::ostream& out, const PlanRequest& request, bool asynchronous,
                 const BaudPlan& plan);

// One side of a comparison as the document names it.
struct ComparedInput {
  std::string key;   // the document's name for the side: "sequence", "board", "a", "b"
  std::string file;  // as given, "-" for standard input
  bool isSequence;
  LevelSelections levels;
};

// check and diff: both inputs, "same", the fields "compared", those
// "differing" and the "skipped" registers and fields.
void PutComparisonJson(std::ostream& out, const ComparedInput& a, const ComparedInput& b,
                       CompareScope scope, const Comparison& comparison);

}  // namespace rvx
