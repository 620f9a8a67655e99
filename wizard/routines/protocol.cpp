/*
 * Programs the channel for the chosen protocol, then settles modem control. ProtocolRoutine picks
 * one of two straight sequences, asynchronous or HDLC, which mix fixed settings with questions.
 * The dialogue holds all state: a step writes a field and a later FieldIs reads it back, so a
 * question must come before the conditions that depend on it. Esc at a question leaves the whole
 * routine through Abandoned, and the steps after it do not run.
 */
#include "wizard/routines/named_steps.hpp"
#include "wizard/routines/routines.hpp"

namespace rvx {
namespace {

// Each question follows from the answers before it, so every condition reads
// the field as the user has just left it.
void asynchronousSetUp(Dialogue& d) {
  SetNamed(d, "TxMode", "Asynchronous", "Set mode for the Transmitter");
  SetNamed(d, "RxMode", "Asynchronous", "Set mode for the Receiver");
  Ask(d, "TxStopBitsAsync", "Enter the type of transmitted stop bits");
  d.stepNote("The device only needs to receive one stop bit");
  // OneShaved and TwoShaved both lead to the length question; any other answer skips it and leaves
  // TxShavedBitLengt untouched.
  if (FieldIs(d, "TxStopBitsAsync", "OneShaved") || FieldIs(d, "TxStopBitsAsync", "TwoShaved"))
    Ask(d, "TxShavedBitLengt", "Enter the Shaved Bit Length");
  Ask(d, "RxParity", "Select Rx Parity Enable/Disable");
  // The answer to RxParity also matters later: the receive method offers the parity error
  // interrupt only while this field is Enabled.
  if (FieldIs(d, "RxParity", "Enabled")) Ask(d, "RxParitySense", "Select Rx Parity Sense");
  Ask(d, "TxParity", "Select Tx Parity Enable/Disable");
  if (FieldIs(d, "TxParity", "Enabled")) Ask(d, "TxParitySense", "Select Tx Parity Sense");
  Ask(d, "RxCharLength", "Select the length of received characters");
  Ask(d, "TxCharLength", "And the length of transmitted characters");
  SetNamed(d, "TxDataEncoding", "NRZ", "Asynchronous mode sets NRZ Tx data encoding method");
}

void hdlcSetUp(Dialogue& d) {
  SetNamed(d, "TxMode", "HDLC", "Set mode for the Transmitter");
  SetNamed(d, "RxMode", "HDLC", "Set mode for the Receiver");
  Ask(d, "TxPreambleEnHDLC", "Transmit a preamble prior to the opening flag?");
  if (FieldIs(d, "TxPreambleEnHDLC", "Yes")) {
    Ask(d, "TxPreamblPattern", "Select it");
    Ask(d, "TxPreambleLength", "Select its length");
  }
  Ask(d, "RxAddSearchMode", "Control HDLC receiver address search mode");
  // The questions narrow with the search mode. 1BytePlusCntl asks for the address and the control
  // field length; ExtendPlusCntl asks for those and the logical control field; Disabled asks none
  // of the three.
  if (!FieldIs(d, "RxAddSearchMode", "Disabled")) {
    Ask(d, "RxAddress8",
        "Frames sent to this address and the global address (all ones) will be accepted");
    if (FieldIs(d, "RxAddSearchMode", "1BytePlusCntl") ||
        FieldIs(d, "RxAddSearchMode", "ExtendPlusCntl"))
      Ask(d, "Rx16BitControl", "Enter length of the ordinary control field");
    if (FieldIs(d, "RxAddSearchMode", "ExtendPlusCntl"))
      Ask(d, "RxLogContEnable", "Enable logical control field?");
  }
  d.stepNote("If needed, the address of transmitted frames must be explicitely sent with the data");
  Ask(d, "RxDataDecode", "Select the received data decoding method");
  Ask(d, "TxDataEncoding", "The encoding method for transmitted data is chosen independantly");
  Ask(d, "RxCharLength", "Select the length of received characters");
  Ask(d, "TxCharLength", "And the length of transmitted characters");
  SetNamed(d, "RxCRC_Enable", "Yes", "This enables the checking of CRC on received frames");
  // The polynomial is asked separately for each direction, while enabling and presetting the CRC
  // are fixed.
  Ask(d, "RxCRC_Polynomial", "Select a CRC of your choice");
  SetNamed(d, "RxCRC_PresetVal", "Ones", "In HDLC, the CRC checker must be preset to \"Ones\"");
  SetNamed(d, "TxCRC_Enable", "Yes", "This enables the generation of CRC for transmitted frames");
  Ask(d, "TxCRC_Polynomial", "Select a CRC of your choice");
  SetNamed(d, "TxCRC_PresetVal", "Ones", "In HDLC, the CRC generator must be preset to \"Ones\"");
  SetNamed(d, "TxCRC_On_EOF_EOM", "Yes", "Send the CRC after the last character of the frame");
  Ask(d, "TxUnderCondHDLC", "Select what happens on transmitter underruns");
  Ask(d, "TxIdleLineCond", "Select the Idle line condition");
  // Back-to-back flags 01111110 may share the zero between them, so two flags take 15 bits instead
  // of 16. The question comes up only when flags are the idle pattern.
  if (FieldIs(d, "TxIdleLineCond", "SYNC_FlagNorml"))
    Ask(d, "SharZeroFlagHDLC", "Select flags sharing a Zero?");
}

}  // namespace

void ProtocolRoutine(Dialogue& d) {
  // An undefined Protocol matches neither test, so the routine goes straight to the modem control
  // question.
  if (VariableIs(d, InitVar::Protocol, "Asynchronous")) asynchronousSetUp(d);
  if (VariableIs(d, InitVar::Protocol, "HDLC")) hdlcSetUp(d);
  d.stepAskVariable(InitVar::ModemControl, "Do you want to use any of the modem control signals");
  // The pins are set up here as a nested routine; EnablesRoutine later reads the same variable to
  // decide how to enable each direction.
  if (VariableIs(d, InitVar::ModemControl, "Yes")) d.runVariableRoutine(InitVar::ModemControl);
}

}  // namespace rvx
