#include "wizard/routines/routines.hpp"
#include "wizard/routines/steps.hpp"

namespace rvx {
namespace {

constexpr std::uint32_t kAsynchronous = 0;
constexpr std::uint32_t kHdlc = 1;
constexpr std::uint32_t kYes = 1;

// Each question follows from the answers before it, so every condition reads
// the field as the user has just left it. Returns 1 when abandoned.
int asynchronousSetUp(Dialogue& d) {
  setField(d, "TxMode", "Asynchronous", "Set mode for the Transmitter");
  setField(d, "RxMode", "Asynchronous", "Set mode for the Receiver");
  if (askField(d, "TxStopBitsAsync", "Enter the type of transmitted stop bits")) return 1;
  d.stepNote("The device only needs to receive one stop bit");
  if (fieldIs(d, "TxStopBitsAsync", "OneShaved") || fieldIs(d, "TxStopBitsAsync", "TwoShaved")) {
    if (askField(d, "TxShavedBitLengt", "Enter the Shaved Bit Length")) return 1;
  }
  if (askField(d, "RxParity", "Select Rx Parity Enable/Disable")) return 1;
  if (fieldIs(d, "RxParity", "Enabled") && askField(d, "RxParitySense", "Select Rx Parity Sense"))
    return 1;
  if (askField(d, "TxParity", "Select Tx Parity Enable/Disable")) return 1;
  if (fieldIs(d, "TxParity", "Enabled") && askField(d, "TxParitySense", "Select Tx Parity Sense"))
    return 1;
  if (askField(d, "RxCharLength", "Select the length of received characters")) return 1;
  if (askField(d, "TxCharLength", "And the length of transmitted characters")) return 1;
  setField(d, "TxDataEncoding", "NRZ", "Asynchronous mode sets NRZ Tx data encoding method");
  return 0;
}

int hdlcSetUp(Dialogue& d) {
  setField(d, "TxMode", "HDLC", "Set mode for the Transmitter");
  setField(d, "RxMode", "HDLC", "Set mode for the Receiver");
  if (askField(d, "TxPreambleEnHDLC", "Transmit a preamble prior to the opening flag?")) return 1;
  if (fieldIs(d, "TxPreambleEnHDLC", "Yes")) {
    if (askField(d, "TxPreamblPattern", "Select it")) return 1;
    if (askField(d, "TxPreambleLength", "Select its length")) return 1;
  }
  if (askField(d, "RxAddSearchMode", "Control HDLC receiver address search mode")) return 1;
  if (!fieldIs(d, "RxAddSearchMode", "Disabled")) {
    if (askField(d, "RxAddress8",
                 "Frames sent to this address and the global address (all ones) will be "
                 "accepted"))
      return 1;
    if (fieldIs(d, "RxAddSearchMode", "1BytePlusCntl") ||
        fieldIs(d, "RxAddSearchMode", "ExtendPlusCntl")) {
      if (askField(d, "Rx16BitControl", "Enter length of the ordinary control field")) return 1;
    }
    if (fieldIs(d, "RxAddSearchMode", "ExtendPlusCntl")) {
      if (askField(d, "RxLogContEnable", "Enable logical control field?")) return 1;
    }
  }
  d.stepNote("If needed, the address of transmitted frames must be explicitely sent with the data");
  if (askField(d, "RxDataDecode", "Select the received data decoding method")) return 1;
  if (askField(d, "TxDataEncoding",
               "The encoding method for transmitted data is chosen independantly"))
    return 1;
  if (askField(d, "RxCharLength", "Select the length of received characters")) return 1;
  if (askField(d, "TxCharLength", "And the length of transmitted characters")) return 1;
  setField(d, "RxCRC_Enable", "Yes", "This enables the checking of CRC on received frames");
  if (askField(d, "RxCRC_Polynomial", "Select a CRC of your choice")) return 1;
  setField(d, "RxCRC_PresetVal", "Ones", "In HDLC, the CRC checker must be preset to \"Ones\"");
  setField(d, "TxCRC_Enable", "Yes", "This enables the generation of CRC for transmitted frames");
  if (askField(d, "TxCRC_Polynomial", "Select a CRC of your choice")) return 1;
  setField(d, "TxCRC_PresetVal", "Ones", "In HDLC, the CRC generator must be preset to \"Ones\"");
  setField(d, "TxCRC_On_EOF_EOM", "Yes", "Send the CRC after the last character of the frame");
  if (askField(d, "TxUnderCondHDLC", "Select what happens on transmitter underruns")) return 1;
  if (askField(d, "TxIdleLineCond", "Select the Idle line condition")) return 1;
  if (fieldIs(d, "TxIdleLineCond", "SYNC_FlagNorml") &&
      askField(d, "SharZeroFlagHDLC", "Select flags sharing a Zero?"))
    return 1;
  return 0;
}

}  // namespace

int protocolRoutine(Dialogue& d) {
  const std::uint32_t protocol = d.value(var::Protocol);
  if (protocol == kAsynchronous && asynchronousSetUp(d) == 1) return 1;
  if (protocol == kHdlc && hdlcSetUp(d) == 1) return 1;
  if (askVariable(d, var::ModemControl, "Do you want to use any of the modem control signals"))
    return 1;
  if (d.value(var::ModemControl) == kYes && d.runVariableRoutine(var::ModemControl) == 1) return 1;
  return 0;
}

}  // namespace rvx
