/*
 * Describes the initialization variables in one compile-time table and turns their stored values
 * into display text. Position ties everything together: a variable's enum value is its table row,
 * and a choice's index in its name list is the value stored for it. Routines pass choices by name,
 * ChoiceNamed turns the name into that index, and set stores the value along with the text
 * VariableText builds from the table row. The table also links a variable to the routine that
 * implements it, where it has one.
 */
#include "wizard/init_variables.hpp"

#include <stdexcept>
#include <string>

#include "wizard/routines/routines.hpp"

namespace rvx {
namespace {

// The order within each of these lists is part of the data: here 1 stands for "Defined". Moving or
// inserting a name changes what a stored index means, and a renamed choice must be renamed
// wherever a routine mentions it.
constexpr std::string_view kConfigurationChoices[] = {"Undefined", "Defined"};
constexpr std::string_view kInterface8Choices[] = {"NotMultiplexed", "Multiplexed", "Separate",
                                                   "SeparateLatch"};
constexpr std::string_view kInterface16Choices[] = {"NotMultiplexed", "Multiplexed"};
constexpr std::string_view kProcessorChoices[] = {"Telvo_K90xx", "Intel_8x86", "Motorola_680x0",
                                                  "Other"};
constexpr std::string_view kIntAckPinChoices[] = {"SITACK", "PITACK"};
constexpr std::string_view kProtocolChoices[] = {"Asynchronous", "HDLC"};
constexpr std::string_view kModemControlChoices[] = {"No", "Yes"};
// BaudRate is numeric, so its value is never used as an index into this list: a value of 3 shows
// as "3", not as "64K".
constexpr std::string_view kBaudRateChoices[] = {"1200", "2400", "9600",
                                                 "64K",  "1M",   "< Your Value >"};
constexpr std::string_view kExtClockRateChoices[] = {"9600",    "19200", "64K",           "1M",
                                                     "9830400", "10M",   "< Your Value >"};
constexpr std::string_view kExtClockPinChoices[] = {"RxC_Pin", "TxC_Pin"};
constexpr std::string_view kThisBaudRateForChoices[] = {"RxOnly", "TxOnly", "RxAndTx"};
constexpr std::string_view kUseDPLLChoices[] = {"No", "Yes"};
// The baud rate routine reads the factor from the leading digits of the name, so each entry here
// and in kAsync_XChoices except "Automatic" must begin with its number.
constexpr std::string_view kDPLL_XChoices[] = {"Automatic", "8X", "16X", "32X"};
constexpr std::string_view kAsync_XChoices[] = {"Automatic", "16X", "32X", "64X"};
constexpr std::string_view kCTR_XChoices[] = {"Automatic_CTR0", "NotUsed"};
constexpr std::string_view kBRG_XChoices[] = {"Automatic_BRG0", "Automatic_BRG1"};
constexpr std::string_view kTxMethodChoices[] = {"Disabled", "Polling", "Interrupt", "DMA"};
constexpr std::string_view kStatusIntEnableChoices[] = {"No", "Yes"};
constexpr std::string_view kRxMethodChoices[] = {"Disabled", "Polling", "Interrupt", "DMA"};
constexpr std::string_view kTSAChoices[] = {"TxTSA", "RxTSA", "TxRxTSA"};
constexpr std::string_view kEnablesChoices[] = {"Undefined", "Set"};

// Too many rows fail to compile. A row left out would leave a zeroed last row whose variable is
// Configuration, which the order check below rejects.
constexpr InitVariableInfo kTable[kInitVariableCount] = {
    {InitVar::Configuration, "Configuration", kConfigurationChoices, false,
     "Configure the device for its work environment", ConfigurationRoutine},
    {InitVar::Interface8, "Interface8", kInterface8Choices, false,
     "Different possibilities of 8-bit bus interface                      (TM:2-1)",
     Interface8Routine},
    {InitVar::Interface16, "Interface16", kInterface16Choices, false,
     "16-bit bus is Non-Multiplexed or Multiplexed (using /AS)            (TM:2-1)",
     Interface16Routine},
    {InitVar::Processor, "Processor", kProcessorChoices, false,
     "Family of processors interfaced to the device", ProcessorRoutine},
    {InitVar::IntAckPin, "IntAckPin", kIntAckPinChoices, false,
     "Selects pin for interrupt acknowledge signal", IntAckPinRoutine},
    {InitVar::Protocol, "Protocol", kProtocolChoices, false, "Defines the communication protocol",
     ProtocolRoutine},
    {InitVar::ModemControl, "ModemControl", kModemControlChoices, false,
     "Selects operation of modem control signals", ModemControlRoutine},
    {InitVar::BaudRate, "BaudRate", kBaudRateChoices, true, "Selects the baud rate ",
     BaudRateRoutine},
    {InitVar::ExtClockRate, "ExtClockRate", kExtClockRateChoices, true,
     "Selects the External Clock rate", nullptr},
    {InitVar::ExtClockPin, "ExtClockPin", kExtClockPinChoices, false,
     "Selects the pin for the External Clock input", nullptr},
    {InitVar::ThisBaudRateFor, "ThisBaudRateFor", kThisBaudRateForChoices, false,
     "The Baud Rate previously chosen is for the Receiver, Transmitter or both", nullptr},
    {InitVar::UseDPLL, "UseDPLL", kUseDPLLChoices, false,
     "Use Digital Phase Lock Loop to retrieve the clock rate from the received data", nullptr},
    {InitVar::DPLL_X, "DPLL_X", kDPLL_XChoices, false, "Selects the DPLL Multiply factor", nullptr},
    {InitVar::Async_X, "Async_X", kAsync_XChoices, false,
     "Selects Asynchronous Clock rate / Baud rate factor", nullptr},
    {InitVar::CTR_X, "CTR_X", kCTR_XChoices, false,
     "Selects the 5-bit counter CTR0 (for CTR1, operate manually)", nullptr},
    {InitVar::BRG_X, "BRG_X", kBRG_XChoices, false, "Selects a Baud Rate Generator", nullptr},
    {InitVar::TxMethod, "TxMethod", kTxMethodChoices, false, "Selects the transmit method",
     TxMethodRoutine},
    {InitVar::StatusIntEnable, "StatusIntEnable", kStatusIntEnableChoices, false,
     "Enables Status Interrupts", nullptr},
    {InitVar::RxMethod, "RxMethod", kRxMethodChoices, false, "Selects the receive method",
     RxMethodRoutine},
    {InitVar::TSA, "TSA", kTSAChoices, false,
     "DKPX/RKPX only: programs the time slot assigner                     (TM:3-4)", TsaRoutine},
    {InitVar::Enables, "Enables", kEnablesChoices, false, "Sets the necessary 'Enable' bits",
     EnablesRoutine},
};

// Runs at compile time, so two swapped rows stop the build instead of making InfoOf return another
// variable's description.
constexpr bool rowsInVariableOrder() {
  for (int row = 0; row < kInitVariableCount; ++row) {
    if (RowOf(kTable[row].variable) != row) return false;
  }
  return true;
}
static_assert(rowsInVariableOrder(), "each variable's row is where InitVar puts it");

}  // namespace

std::span<const InitVariableInfo, kInitVariableCount> InitVariableTable() {
  return kTable;
}

std::string VariableText(const InitVariableInfo& info, std::uint32_t value) {
  std::string text;
  // This test has to come first: a numeric variable would otherwise show kUndefined as 4294967295.
  if (value == kUndefined) {
    text = "Undefined";
  } else if (info.numeric) {
    // A choice index beyond the list matches no branch and leaves the text empty, so it shows as
    // 14 blanks.
    text = std::to_string(value);
  } else if (value < info.choices.size()) {
    text = std::string(info.choices[value]);
  }
  // Pads and cuts alike: "Undefined" gets five spaces, "Automatic_CTR0" fits exactly, and a longer
  // name or number would lose its end.
  text.resize(kVariableTextWidth, ' ');
  return text;
}

const InitVariableInfo& InfoOf(InitVar variable) {
  // There is no range check; the argument must be one of the enumerators.
  return kTable[static_cast<std::size_t>(RowOf(variable))];
}

std::uint32_t ChoiceNamed(InitVar variable, std::string_view choice) {
  const InitVariableInfo& info = InfoOf(variable);
  // The match is exact, including case, and the index belongs to this variable alone: "16X" is 2
  // for DPLL_X but 1 for Async_X.
  for (std::size_t i = 0; i < info.choices.size(); ++i) {
    if (info.choices[i] == choice) return static_cast<std::uint32_t>(i);
  }
  throw std::logic_error(std::string(info.name) + " has no choice " + std::string(choice));
}

void InitVariables::set(InitVar variable, std::uint32_t value) {
  // Value and text change together here. Writing only the value through operator[] would leave the
  // old text on show. The value itself is not checked against the choices.
  InitVariable& v = (*this)[variable];
  v.value = value;
  v.text = VariableText(InfoOf(variable), value);
}

void InitVariables::resetAll() {
  // Goes through set because a default InitVariable has a blank text, while a reset one must read
  // "Undefined".
  for (int row = 0; row < kInitVariableCount; ++row) set(VariableAt(row), kUndefined);
}

}  // namespace rvx
