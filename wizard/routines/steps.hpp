// What the implementation routines share: fields and values named as the
// catalogue names them, variables by their row, and the dialogue steps in the
// form the routines use them.
#pragma once

#include <cstdint>
#include <string_view>

#include "device/model.hpp"
#include "wizard/dialogue.hpp"

namespace rvx::routines {

// A routine's results.
inline constexpr int kDone = 0;
inline constexpr int kAbandoned = 1;

// The variables by their row in the Initialization window.
enum Variable : int {
  kConfiguration = 0,
  kInterface8,
  kInterface16,
  kProcessor,
  kIntAckPin,
  kProtocol,
  kModemControl,
  kBaudRate,
  kExtClockRate,
  kExtClockPin,
  kThisBaudRateFor,
  kUseDPLL,
  kDPLL_X,
  kAsync_X,
  kCTR_X,
  kBRG_X,
  kTxMethod,
  kStatusIntEnable,
  kRxMethod,
  kTSA,
  kEnables,
};

// The catalogue's field of that name. The routines name only fields that
// exist, so a miss is a programming error and throws std::logic_error.
const Field& fieldNamed(std::string_view name);
// The code of a field's named value (throws std::logic_error when it has none).
std::uint16_t codeNamed(const Field& field, std::string_view valueName);
// The index of a variable's choice (throws std::logic_error when it has none).
std::uint32_t choiceNamed(int variable, std::string_view choice);

// Whether the live value of the field is the named value.
bool fieldIs(Dialogue& dialogue, std::string_view field, std::string_view valueName);
// Whether the variable holds the named choice (never true while Undefined).
bool variableIs(Dialogue& dialogue, int variable, std::string_view choice);
bool variableUndefined(Dialogue& dialogue, int variable);

// stepSetField with the value given by its name.
void setField(Dialogue& dialogue, std::string_view field, std::string_view valueName,
              std::string_view note);
// stepAskField; true when the user left with Esc.
bool askField(Dialogue& dialogue, std::string_view field, std::string_view note);
// stepAskVariable; true when the user left with Esc.
bool askVariable(Dialogue& dialogue, int variable, std::string_view note);
// stepSetVariable with the choice given by its name.
void setVariable(Dialogue& dialogue, int variable, std::string_view choice, std::string_view note);

}  // namespace rvx::routines
