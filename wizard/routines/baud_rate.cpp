/*
 * Leads the user through setting a baud rate, has a planner search for a divider chain, and
 * programs the fields for the chain found. Answers are kept as variables in the Dialogue, while
 * the planner's request and result are members, so the request must be built before the search and
 * the search must succeed before any divider is programmed. The clock runs from the external pin
 * through an optional counter, an optional baud rate generator and a final divider to the receive
 * and transmit clock sources. Leaving a question with Esc throws Abandoned straight out of the
 * sequence.
 */
#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "wizard/baud_planner.hpp"
#include "wizard/routines/named_steps.hpp"
#include "wizard/routines/routines.hpp"

namespace rvx {
namespace {

constexpr std::string_view kClockNote = "Establish clock signal";
constexpr std::string_view kAutomaticNote = "\"Automatic\" lets the RVX make its own choice";

// The factor a DPLL_X or Async_X choice names ("16X" is 16); 0 for Automatic,
// which is also what a factor left Undefined gets.
std::uint32_t factorChosen(const Dialogue& d, InitVar variable) {
  // Undefined has to be caught before the lookup below, where kUndefined as an index would read
  // far outside the choices.
  if (VariableUndefined(d, variable) || VariableIs(d, variable, "Automatic")) return 0;
  const std::string_view name = InfoOf(variable).choices[d.value(variable)];
  std::uint32_t factor = 0;
  // Parsing stops at the first character that is not a digit, so "32X" gives 32; a name without
  // leading digits would leave the factor at 0.
  std::from_chars(name.data(), name.data() + name.size(), factor);
  return factor;
}

// Serves both the counter and the DPLL divisor. Any value other than 4, 8 or 16 comes out as
// "32X", so callers first rule out 1, which means the stage is not used.
std::string_view divisorName(std::uint32_t divisor) {
  switch (divisor) {
    case 4:
      return "4X";
    case 8:
      return "8X";
    case 16:
      return "16X";
    default:
      return "32X";
  }
}

class BaudRateDialogue {
 public:
  explicit BaudRateDialogue(Dialogue& d) : m_d(d) {}

  void run() {
    // The protocol decides whether a DPLL or an asynchronous factor comes into play, so nothing
    // can be asked before it is known.
    if (!VariableIs(m_d, InitVar::Protocol, "Asynchronous") &&
        !VariableIs(m_d, InitVar::Protocol, "HDLC"))
      m_d.abandon("Set Protocol before setting baud rate");
    // An unreadable rate is no rate either: no clock can be at least Undefined.
    while (rate() == 0 || rate() == kUndefined)
      m_d.stepAskVariable(InitVar::BaudRate, "Please, choose a correct baud rate");
    // Undefined needs its own test: as the largest 32-bit value it would pass as a clock faster
    // than any rate. With a rate of 9600, a clock of 1200 is asked for again.
    while (clockRate() == kUndefined || clockRate() < rate()) {
      m_d.stepAskVariable(InitVar::ExtClockRate,
                          "Select External Clock Rate (must be >= Baud Rate)");
      // An accepted new clock rate asks for the pin even if one was chosen earlier; a rejected
      // rate goes round again without that question.
      if (clockRate() != kUndefined && clockRate() >= rate()) askClockPin();
    }
    // The rate may have been typed in the window before, with no pin: the clock
    // chain below is driven from a pin, so one has to be chosen.
    while (VariableUndefined(m_d, InitVar::ExtClockPin)) askClockPin();
    // Must be answered before the DPLL set-up, which gives an HDLC transmitter on its own no DPLL.
    m_d.stepAskVariable(InitVar::ThisBaudRateFor,
                        "Is this baud rate for the receiver, transmitter or both?");
    // Settles UseDPLL, which the factor questions and all later programming steps rely on.
    setUpDpll();
    chooseFactorRange();
    m_d.stepAskVariable(InitVar::BRG_X,
                        "Which Baud Rate Generator should the RVX set automatically?");
    searchTimeConstant();

    const std::uint32_t wanted = rate();
    const std::uint32_t achieved = m_plan.achievedRate;
    if (achieved == wanted) {
      m_d.stepNote(summary(wanted, achieved));
    } else {
      // Asked in fast mode too: an inexact rate is never taken unasked, and
      // the rates stay on screen while the user decides.
      m_d.view().openNote(summary(wanted, achieved));
      m_d.stepPause();
      const bool implement = m_d.view().askYesNo("!!!", " Implement ? (Y/N): ");
      m_d.view().closeNote();
      // Refusing ends the routine before any divider is programmed; the pin and DPLL fields
      // already set are left for the implement driver to restore.
      if (!implement) m_d.abandon();
      // From here on the variable holds the rate the chain really delivers, not the one requested.
      m_d.setVariableShown(InitVar::BaudRate, achieved);
    }
    programCounter();
    programGenerator();
    programFinalDivider();
    programClockSources();
    // With the external clock on one pin, the other is free, so the question is about the opposite
    // pin.
    Ask(m_d, rxcPin() ? "TxC_PinControl" : "RxC_PinControl",
        "You can program this unused pin as an output pin");
  }

 private:
  std::uint32_t rate() const { return m_d.value(InitVar::BaudRate); }
  std::uint32_t clockRate() const { return m_d.value(InitVar::ExtClockRate); }
  // The external clock enters on /RxC or, otherwise, on /TxC.
  bool rxcPin() const { return VariableIs(m_d, InitVar::ExtClockPin, "RxC_Pin"); }
  std::string_view pinName() const { return rxcPin() ? "RxC_Pin" : "TxC_Pin"; }
  bool usesDpll() const { return VariableIs(m_d, InitVar::UseDPLL, "Yes"); }
  // CTR_X left Undefined counts as Automatic_CTR0: the counter the search may
  // use is then also programmed.
  bool ctrAutomatic() const { return !VariableIs(m_d, InitVar::CTR_X, "NotUsed"); }
  // BRG_X left Undefined counts as Automatic_BRG0, so that the clocks are
  // never taken from a generator that was not programmed.
  bool usesBrg0() const { return !VariableIs(m_d, InitVar::BRG_X, "Automatic_BRG1"); }
  bool baudRateFor(std::string_view direction) const {
    return VariableIs(m_d, InitVar::ThisBaudRateFor, direction);
  }

  // The pin the external clock enters on, programmed as an input. An answer
  // that names no pin programs nothing (the caller asks again).
  void askClockPin() {
    m_d.stepAskVariable(InitVar::ExtClockPin, "Which pin for this External Clock?");
    if (VariableIs(m_d, InitVar::ExtClockPin, "RxC_Pin"))
      SetNamed(m_d, "RxC_PinControl", "InputPin", "Program RxC_Pin as input pin");
    if (VariableIs(m_d, InitVar::ExtClockPin, "TxC_Pin"))
      SetNamed(m_d, "TxC_PinControl", "InputPin", "Program TxC_Pin as input pin");
  }

  // The DPLL for this rate, or none (UseDPLL is then No).
  void setUpDpll() {
    const bool hdlc = VariableIs(m_d, InitVar::Protocol, "HDLC");
    if (hdlc && baudRateFor("TxOnly")) {
      SetNamed(m_d, "DPLL_Mode", "Disabled", "No DPLL");
      SetVariableNamedShown(m_d, InitVar::UseDPLL, "No");
      return;
    }
    if (hdlc) {
      m_d.stepAskVariable(InitVar::UseDPLL, "Do you want to use the DPLL?");
      // Anything but "Yes" counts as no, including an answer left Undefined, which is why "No" is
      // then stored explicitly.
      if (!usesDpll()) {
        SetNamed(m_d, "DPLL_Mode", "Disabled", "Disable DPLL");
        SetVariableNamedShown(m_d, InitVar::UseDPLL, "No");
        return;
      }
      // The mode follows the current RxDataDecode field, so the decoding should be set before this
      // routine runs. "NRZB" gives "NRZ_NRZI", "BiphaseSpace" gives "BiphasMarkSpac", and any code
      // not listed falls to "BiphaseLevel".
      const auto decodedAs = [this](std::initializer_list<std::string_view> codes) {
        for (std::string_view code : codes)
          if (FieldIs(m_d, "RxDataDecode", code)) return true;
        return false;
      };
      const std::string_view mode = decodedAs({"NRZ", "NRZB", "NRZI_Mark", "NRZI_Space"})
                                        ? "NRZ_NRZI"
                                    : decodedAs({"BiphaseMark", "BiphaseSpace"}) ? "BiphasMarkSpac"
                                                                                 : "BiphaseLevel";
      SetNamed(m_d, "DPLL_Mode", mode, "Set DPLL according to Rx Data decoding method");
      m_d.stepNote(
          "Be sure to receive a sufficient clock information prior to the opening flags, so the "
          "DPLL can synchronize...");
      m_d.stepNote("...check Rx idle condition, presence of Rx preamble");
      SetNamed(m_d, "DPLL_AdjSyncEdge", "BothEdges", "Default value");
      if (baudRateFor("RxAndTx")) {
        m_d.stepNote(
            "The DPLL delivers the Tx clock: you must receive clock information at all times for "
            "transmitting!");
        m_d.stepNote("Check Rx idle condition");
      }
      return;
    }
    SetNamed(m_d, "DPLL_Mode", "Disabled", "No DPLL with Asynchronous protocols");
    SetVariableNamedShown(m_d, InitVar::UseDPLL, "No");
  }

  // At most one of the two factors is asked, since setUpDpll has stored "No" for asynchronous
  // protocols. A factor that stays 0 leaves the choice to the planner.
  void chooseFactorRange() {
    std::uint32_t dpllFactor = 0;
    std::uint32_t asyncFactor = 0;
    const bool asynchronous = VariableIs(m_d, InitVar::Protocol, "Asynchronous");
    if (usesDpll()) {
      m_d.stepAskVariable(InitVar::DPLL_X, kAutomaticNote);
      dpllFactor = factorChosen(m_d, InitVar::DPLL_X);
    } else if (asynchronous) {
      m_d.stepAskVariable(InitVar::Async_X, kAutomaticNote);
      asyncFactor = factorChosen(m_d, InitVar::Async_X);
    }
    m_d.stepAskVariable(InitVar::CTR_X, kAutomaticNote);
    m_request = MakePlanRequest(rate(), clockRate(), usesDpll(), asynchronous, dpllFactor,
                                asyncFactor, !ctrAutomatic());
  }

  void searchTimeConstant() {
    m_plan = PlanBaudRate(m_request);
    if (m_plan.smallestDivider) m_d.stepNote("Smallest possible divider is selected");
    // abandon throws, so the steps after the search can take a found plan for granted.
    if (!m_plan.found) {
      m_d.view().beep(3);
      m_d.abandon("Please report your current settings to Telvo");
    }
  }

  static std::string summary(std::uint32_t wanted, std::uint32_t achieved) {
    char text[160];
    // snprintf cuts the text at the buffer's size rather than overrunning it. The casts make the
    // arguments match %lu whatever type uint32_t is, and the error string lives until the call has
    // finished.
    std::snprintf(text, sizeof text,
                  "     BAUD RATE\r     =========\r Requested :\r    %lu\r Closest possible :\r"
                  "    %lu\r Error : %s %%",
                  static_cast<unsigned long>(wanted), static_cast<unsigned long>(achieved),
                  RateErrorText(wanted, achieved).c_str());
    return text;
  }

  void programCounter() {
    // A divisor of 1 means the counter is not in the chain. A divisor of 8 sets CTR0 to "8X" and
    // clocks it from the external pin.
    if (m_plan.ctrDivisor != 1 && ctrAutomatic()) {
      SetNamed(m_d, "CTR0_Divisor", divisorName(m_plan.ctrDivisor), "Set 5-bit Counter value");
      SetNamed(m_d, "CTR0_ClkSource", pinName(), kClockNote);
    }
    if (m_plan.ctrDivisor == 1 && ctrAutomatic())
      m_d.stepNote("5-bit counters not used to achieve this baud rate");
  }

  void programGenerator() {
    // A zero time constant normally means no generator. The exception is a counter combined with
    // the DPLL: there the generator carries the counter's output on, because programFinalDivider
    // clocks the DPLL from it. With constant 0 and counter divisor 4, the generator is programmed
    // when the DPLL is used and skipped otherwise.
    if (m_plan.timeConstant == 0 && (m_plan.ctrDivisor == 1 || !usesDpll())) return;
    const bool zero = usesBrg0();
    // The generator is switched off before its constant and clock source change, and this routine
    // does not switch it on again; the flag set at the end records which one was programmed.
    SetNamed(m_d, zero ? "BRG0_Enable" : "BRG1_Enable", "No", "Disable for modifications");
    m_d.setFieldShown(RoutineField(zero ? "TimeConst0" : "TimeConst1"),
                      static_cast<std::uint16_t>(m_plan.timeConstant));
    const std::string_view source = zero ? "BRG0_ClkSource" : "BRG1_ClkSource";
    if (m_plan.ctrDivisor == 1) {
      SetNamed(m_d, source, pinName(), kClockNote);
    } else if (ctrAutomatic()) {
      SetNamed(m_d, source, "CTR0_Output", kClockNote);
    }
    SetNamedShown(m_d, zero ? "BRG0_SingleCont" : "BRG1_SingleCont", "ContinuousMode");
    (zero ? m_d.state().brg0Programmed : m_d.state().brg1Programmed) = true;
  }

  void programFinalDivider() {
    if (m_plan.finalDivider == 1) return;
    // Without the DPLL the final divider is the asynchronous clock factor, so 16 selects
    // "DataRate16X" and anything but 16 or 32 selects "DataRate64X".
    if (!usesDpll()) {
      const std::string_view factor = m_plan.finalDivider == 16   ? "DataRate16X"
                                      : m_plan.finalDivider == 32 ? "DataRate32X"
                                                                  : "DataRate64X";
      SetNamed(m_d, "TxClockRateAsync", factor, "Set Async clock rate over data rate factor");
      return;
    }
    SetNamed(m_d, "DPLL_Divisor", divisorName(m_plan.finalDivider), "Set DPLL divisor");
    // The DPLL takes the pin directly only when neither counter nor generator is in the chain.
    // This condition must stay the counterpart of the early return in programGenerator, or the
    // DPLL would be clocked from a generator left unprogrammed.
    if (m_plan.timeConstant == 0 && m_plan.ctrDivisor == 1) {
      SetNamed(m_d, "DPLL_ClkSource", pinName(), kClockNote);
    } else {
      SetNamed(m_d, "DPLL_ClkSource", usesBrg0() ? "BRG0_Output" : "BRG1_Output", kClockNote);
    }
  }

  void programClockSources() {
    std::string_view source;
    // The tests run backwards along the chain, so the last stage in use supplies the clocks.
    // Testing the counter before the generator would bypass the time constant whenever both are
    // used.
    if (usesDpll()) {
      source = "DPLL_Output";
    } else if (m_plan.timeConstant != 0) {
      source = usesBrg0() ? "BRG0_Output" : "BRG1_Output";
    } else if (m_plan.ctrDivisor != 1) {
      if (!ctrAutomatic()) return;
      source = "CTR0_Output";
    } else {
      source = pinName();
    }
    // Each direction is skipped only when the rate is for the other one alone, so "RxAndTx", and
    // also a choice left Undefined, sets both clocks.
    if (!baudRateFor("RxOnly")) SetNamed(m_d, "TxClkSource", source, kClockNote);
    if (!baudRateFor("TxOnly")) SetNamed(m_d, "RxClkSource", source, kClockNote);
  }

  Dialogue& m_d;
  // Filled by chooseFactorRange and read only by the search.
  PlanRequest m_request;
  // Holds a usable plan only once searchTimeConstant has returned.
  BaudPlan m_plan;
};

}  // namespace

void BaudRateRoutine(Dialogue& dialogue) {
  // The helper object lives for this one run, so no request or plan carries over to the next;
  // Abandoned passes through to the caller.
  BaudRateDialogue(dialogue).run();
}

}  // namespace rvx
