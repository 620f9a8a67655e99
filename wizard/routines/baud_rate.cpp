#include <cstdio>
#include <string>

#include "wizard/baud_planner.hpp"
#include "wizard/routines/named_steps.hpp"
#include "wizard/routines/routines.hpp"

namespace rvx {
namespace {

// Values of the variables this routine reads (indexes of their names).
constexpr std::uint32_t kAsynchronous = 0;
constexpr std::uint32_t kHdlc = 1;
constexpr std::uint32_t kRxCPin = 0;
constexpr std::uint32_t kTxCPin = 1;
constexpr std::uint32_t kRxOnly = 0;
constexpr std::uint32_t kTxOnly = 1;
constexpr std::uint32_t kRxAndTx = 2;
constexpr std::uint32_t kNo = 0;
constexpr std::uint32_t kYes = 1;
constexpr std::uint32_t kCtrNotUsed = 1;
constexpr std::uint32_t kBrg1 = 1;

constexpr std::string_view kClockNote = "Establish clock signal";
constexpr std::string_view kAutomaticNote = "\"Automatic\" lets the RVX make its own choice";

// The choices of DPLL_X and Async_X as factors; 0 is Automatic, which is also
// what a factor left Undefined gets.
std::uint32_t factorOf(std::uint32_t choice, const std::uint32_t (&factors)[4]) {
  return choice < 4 ? factors[choice] : 0;
}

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

  int run() {
    const std::uint32_t protocol = m_d.value(var::Protocol);
    if (protocol != kAsynchronous && protocol != kHdlc) {
      m_d.stepNote("Set Protocol before setting baud rate");
      return kAbandoned;
    }
    while (m_d.value(var::BaudRate) == 0) {
      if (AskVariableAborted(m_d, var::BaudRate, "Please, choose a correct baud rate"))
        return kAbandoned;
    }
    while (m_d.value(var::ExtClockRate) == kUndefined ||
           m_d.value(var::ExtClockRate) < m_d.value(var::BaudRate)) {
      if (AskVariableAborted(m_d, var::ExtClockRate,
                             "Select External Clock Rate (must be >= Baud Rate)"))
        return kAbandoned;
      if (m_d.value(var::ExtClockRate) > m_d.value(var::BaudRate)) {
        if (AskVariableAborted(m_d, var::ExtClockPin, "Which pin for this External Clock?"))
          return kAbandoned;
        if (pin() == kRxCPin)
          SetNamed(m_d, "RxC_PinControl", "InputPin", "Program RxC_Pin as input pin");
        if (pin() == kTxCPin)
          SetNamed(m_d, "TxC_PinControl", "InputPin", "Program TxC_Pin as input pin");
      }
    }
    if (AskVariableAborted(m_d, var::ThisBaudRateFor,
                           "Is this baud rate for the receiver, transmitter or both?"))
      return kAbandoned;
    if (setUpDpll() == kAbandoned) return kAbandoned;
    if (chooseFactorRange() == kAbandoned) return kAbandoned;
    if (AskVariableAborted(m_d, var::BRG_X,
                           "Which Baud Rate Generator should the RVX set automatically?"))
      return kAbandoned;
    if (searchTimeConstant() == kAbandoned) return kAbandoned;

    const std::uint32_t wanted = m_d.value(var::BaudRate);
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
      if (!implement) return kAbandoned;
      m_d.setVariableShown(var::BaudRate, achieved);
    }
    programCounter();
    programGenerator();
    programFinalDivider();
    programClockSources();
    if (pin() == kRxCPin &&
        AskAborted(m_d, "TxC_PinControl", "You can program this unused pin as an output pin"))
      return kAbandoned;
    if (pin() == kTxCPin &&
        AskAborted(m_d, "RxC_PinControl", "You can program this unused pin as an output pin"))
      return kAbandoned;
    return kDone;
  }

 private:
  std::uint32_t pin() const { return m_d.value(var::ExtClockPin); }
  std::string_view pinName() const { return pin() == kRxCPin ? "RxC_Pin" : "TxC_Pin"; }
  bool usesDpll() const { return m_d.value(var::UseDPLL) == kYes; }
  // CTR_X left Undefined counts as Automatic_CTR0: the counter the search may
  // use is then also programmed.
  bool ctrAutomatic() const { return m_d.value(var::CTR_X) != kCtrNotUsed; }
  // BRG_X left Undefined counts as Automatic_BRG0, so that the clocks are
  // never taken from a generator that was not programmed.
  bool usesBrg0() const { return m_d.value(var::BRG_X) != kBrg1; }

  int setUpDpll() {
    const std::uint32_t protocol = m_d.value(var::Protocol);
    if (protocol == kHdlc && m_d.value(var::ThisBaudRateFor) == kTxOnly) {
      SetNamed(m_d, "DPLL_Mode", "Disabled", "No DPLL");
      m_d.setVariableShown(var::UseDPLL, kNo);
      return kDone;
    }
    if (protocol == kHdlc) {
      if (AskVariableAborted(m_d, var::UseDPLL, "Do you want to use the DPLL?")) return kAbandoned;
      if (!usesDpll()) {
        SetNamed(m_d, "DPLL_Mode", "Disabled", "Disable DPLL");
        m_d.setVariableShown(var::UseDPLL, kNo);
        return kDone;
      }
      // NRZ, NRZB and both NRZI codes, then the two biphase mark / space codes,
      // then biphase level and differential biphase level.
      const std::uint16_t decode = m_d.fieldValue(RoutineField("RxDataDecode"));
      const std::string_view mode = decode <= 3   ? "NRZ_NRZI"
                                    : decode <= 5 ? "BiphasMarkSpac"
                                                  : "BiphaseLevel";
      SetNamed(m_d, "DPLL_Mode", mode, "Set DPLL according to Rx Data decoding method");
      m_d.stepNote(
          "Be sure to receive a sufficient clock information prior to the opening flags, so the "
          "DPLL can synchronize...");
      m_d.stepNote("...check Rx idle condition, presence of Rx preamble");
      SetNamed(m_d, "DPLL_AdjSyncEdge", "BothEdges", "Default value");
      if (m_d.value(var::ThisBaudRateFor) == kRxAndTx) {
        m_d.stepNote(
            "The DPLL delivers the Tx clock: you must receive clock information at all times for "
            "transmitting!");
        m_d.stepNote("Check Rx idle condition");
      }
      return kDone;
    }
    SetNamed(m_d, "DPLL_Mode", "Disabled", "No DPLL with Asynchronous protocols");
    m_d.setVariableShown(var::UseDPLL, kNo);
    return kDone;
  }

  int chooseFactorRange() {
    static constexpr std::uint32_t kDpllFactors[4] = {0, 8, 16, 32};
    static constexpr std::uint32_t kAsyncFactors[4] = {0, 16, 32, 64};
    std::uint32_t dpllFactor = 0;
    std::uint32_t asyncFactor = 0;
    const bool asynchronous = m_d.value(var::Protocol) == kAsynchronous;
    if (usesDpll()) {
      if (AskVariableAborted(m_d, var::DPLL_X, kAutomaticNote)) return kAbandoned;
      dpllFactor = factorOf(m_d.value(var::DPLL_X), kDpllFactors);
    } else if (asynchronous) {
      if (AskVariableAborted(m_d, var::Async_X, kAutomaticNote)) return kAbandoned;
      asyncFactor = factorOf(m_d.value(var::Async_X), kAsyncFactors);
    }
    if (AskVariableAborted(m_d, var::CTR_X, kAutomaticNote)) return kAbandoned;
    m_request = MakePlanRequest(m_d.value(var::BaudRate), m_d.value(var::ExtClockRate), usesDpll(),
                                asynchronous, dpllFactor, asyncFactor, !ctrAutomatic());
    return kDone;
  }

  int searchTimeConstant() {
    m_plan = PlanBaudRate(m_request);
    if (m_plan.smallestDivider) m_d.stepNote("Smallest possible divider is selected");
    if (!m_plan.found) {
      m_d.view().beep(3);
      m_d.stepNote("Please report your current settings to Telvo");
      return kAbandoned;
    }
    return kDone;
  }

  static std::string summary(std::uint32_t wanted, std::uint32_t achieved) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "     BAUD RATE\r     =========\r Requested :\r    %lu\r Closest possible :\r"
                  "    %lu\r Error : %s %%",
                  static_cast<unsigned long>(wanted), static_cast<unsigned long>(achieved),
                  RateErrorText(wanted, achieved).c_str());
    return text;
  }

  void programCounter() {
    if (m_plan.ctrDivisor != 1 && ctrAutomatic()) {
      SetNamed(m_d, "CTR0_Divisor", divisorName(m_plan.ctrDivisor), "Set 5-bit Counter value");
      SetNamed(m_d, "CTR0_ClkSource", pinName(), kClockNote);
    }
    if (m_plan.ctrDivisor == 1 && ctrAutomatic())
      m_d.stepNote("5-bit counters not used to achieve this baud rate");
  }

  void programGenerator() {
    if (m_plan.timeConstant == 0 && (m_plan.ctrDivisor == 1 || !usesDpll())) return;
    const bool zero = usesBrg0();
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
    if (!usesDpll()) {
      const std::string_view factor = m_plan.finalDivider == 16   ? "DataRate16X"
                                      : m_plan.finalDivider == 32 ? "DataRate32X"
                                                                  : "DataRate64X";
      SetNamed(m_d, "TxClockRateAsync", factor, "Set Async clock rate over data rate factor");
      return;
    }
    SetNamed(m_d, "DPLL_Divisor", divisorName(m_plan.finalDivider), "Set DPLL divisor");
    if (m_plan.timeConstant == 0 && m_plan.ctrDivisor == 1) {
      SetNamed(m_d, "DPLL_ClkSource", pinName(), kClockNote);
    } else {
      SetNamed(m_d, "DPLL_ClkSource", usesBrg0() ? "BRG0_Output" : "BRG1_Output", kClockNote);
    }
  }

  void programClockSources() {
    std::string_view source;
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
    const std::uint32_t direction = m_d.value(var::ThisBaudRateFor);
    if (direction != kRxOnly) SetNamed(m_d, "TxClkSource", source, kClockNote);
    if (direction != kTxOnly) SetNamed(m_d, "RxClkSource", source, kClockNote);
  }

  Dialogue& m_d;
  PlanRequest m_request;
  BaudPlan m_plan;
};

}  // namespace

int BaudRateRoutine(Dialogue& dialogue) {
  return BaudRateDialogue(dialogue).run();
}

}  // namespace rvx
