#include "wizard/routines/named_steps.hpp"
#include "wizard/routines/routines.hpp"

namespace rvx {
namespace {

constexpr std::uint32_t kAsynchronous = 0;
constexpr std::uint32_t kHdlc = 1;
constexpr std::uint32_t kYes = 1;

// Each question follows from the answers before it, so every condition reads
// the field as the user has just left it. Returns 1 when abandoned.
int asynchronousSetUp(Dialogue& d) {
  SetNamed(d, "TxMode", "Asynchronous", "Set mode for the Transmitter");
  SetNamed(d, "RxMode", "Asynchronous", "Set mode for the Receiver");
  if (AskAborted(d, "TxStopBitsAsync", "Enter the type of transmitted stop bits"))
    return kAbandoned;
  d.stepNote("The device only needs to receive one stop bit");
  if (FieldIs(d, "TxStopBitsAsync", "OneShaved") || FieldIs(d, "TxStopBitsAsync", "TwoShaved")) {
    if (AskAborted(d, "TxShavedBitLengt", "Enter the Shaved Bit Length")) return kAbandoned;
  }
  if (AskAborted(d, "RxParity", "Select Rx Parity Enable/Disable")) return kAbandoned;
  if (FieldIs(d, "RxParity", "Enabled") && AskAborted(d, "RxParitySense", "Select Rx Parity Sense"))
    return kAbandoned;
  if (AskAborted(d, "TxParity", "Select Tx Parity Enable/Disable")) return kAbandoned;
  if (FieldIs(d, "TxParity", "Enabled") && AskAborted(d, "TxParitySense", "Select Tx Parity Sense"))
    return kAbandoned;
  if (AskAborted(d, "RxCharLength", "Select the length of received characters")) return kAbandoned;
  if (AskAborted(d, "TxCharLength", "And the length of transmitted characters")) return kAbandoned;
  SetNamed(d, "TxDataEncoding", "NRZ", "Asynchronous mode sets NRZ Tx data encoding method");
  return kDone;
}

int hdlcSetUp(Dialogue& d) {
  SetNamed(d, "TxMode", "HDLC", "Set mode for the Transmitter");
  SetNamed(d, "RxMode", "HDLC", "Set mode for the Receiver");
  if (AskAborted(d, "TxPreambleEnHDLC", "Transmit a preamble prior to the opening flag?"))
    return kAbandoned;
  if (FieldIs(d, "TxPreambleEnHDLC", "Yes")) {
    if (AskAborted(d, "TxPreamblPattern", "Select it")) return kAbandoned;
    if (AskAborted(d, "TxPreambleLength", "Select its length")) return kAbandoned;
  }
  if (AskAborted(d, "RxAddSearchMode", "Control HDLC receiver address search mode"))
    return kAbandoned;
  if (!FieldIs(d, "RxAddSearchMode", "Disabled")) {
    if (AskAborted(d, "RxAddress8",
                   "Frames sent to this address and the global address (all ones) will be "
                   "accepted"))
      return kAbandoned;
    if (FieldIs(d, "RxAddSearchMode", "1BytePlusCntl") ||
        FieldIs(d, "RxAddSearchMode", "ExtendPlusCntl")) {
      if (AskAborted(d, "Rx16BitControl", "Enter length of the ordinary control field"))
        return kAbandoned;
    }
    if (FieldIs(d, "RxAddSearchMode", "ExtendPlusCntl")) {
      if (AskAborted(d, "RxLogContEnable", "Enable logical control field?")) return kAbandoned;
    }
  }
  d.stepNote("If needed, the address of transmitted frames must be explicitely sent with the data");
  if (AskAborted(d, "RxDataDecode", "Select the received data decoding method")) return kAbandoned;
  if (AskAborted(d, "TxDataEncoding",
                 "The encoding method for transmitted data is chosen independantly"))
    return kAbandoned;
  if (AskAborted(d, "RxCharLength", "Select the length of received characters")) return kAbandoned;
  if (AskAborted(d, "TxCharLength", "And the length of transmitted characters")) return kAbandoned;
  SetNamed(d, "RxCRC_Enable", "Yes", "This enables the checking of CRC on received frames");
  if (AskAborted(d, "RxCRC_Polynomial", "Select a CRC of your choice")) return kAbandoned;
  SetNamed(d, "RxCRC_PresetVal", "Ones", "In HDLC, the CRC checker must be preset to \"Ones\"");
  SetNamed(d, "TxCRC_Enable", "Yes", "This enables the generation of CRC for transmitted frames");
  if (AskAborted(d, "TxCRC_Polynomial", "Select a CRC of your choice")) return kAbandoned;
  SetNamed(d, "TxCRC_PresetVal", "Ones", "In HDLC, the CRC generator must be preset to \"Ones\"");
  SetNamed(d, "TxCRC_On_EOF_EOM", "Yes", "Send the CRC after the last character of the frame");
  if (AskAborted(d, "TxUnderCondHDLC", "Select what happens on transmitter underruns"))
    return kAbandoned;
  if (AskAborted(d, "TxIdleLineCond", "Select the Idle line condition")) return kAbandoned;
  if (FieldIs(d, "TxIdleLineCond", "SYNC_FlagNorml") &&
      AskAborted(d, "SharZeroFlagHDLC", "Select flags sharing a Zero?"))
    return kAbandoned;
  return kDone;
}

}  // namespace

int ProtocolRoutine(Dialogue& d) {
  const std::uint32_t protocol = d.value(var::Protocol);
  if (protocol == kAsynchronous && asynchronousSetUp(d) == kAbandoned) return kAbandoned;
  if (protocol == kHdlc && hdlcSetUp(d) == kAbandoned) return kAbandoned;
  if (AskVariableAborted(d, var::ModemControl,
                         "Do you want to use any of the modem control signals"))
    return kAbandoned;
  if (d.value(var::ModemControl) == kYes && d.runVariableRoutine(var::ModemControl) == kAbandoned)
    return kAbandoned;
  return kDone;
}

}  // namespace rvx
