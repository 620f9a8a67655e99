// The device catalogue: every register of the channel and every field of it,
// in the register table's order and each register's field-list order. Both
// orders show in the displays, the recorded command sets and the generated
// code, so they must not change.
//
// A field line gives: name, highest and lowest bit, access type, reset value
// (right-aligned), marks, relevance rule (null: always applies), PickOne list
// and the explanation line (text blank-padded to 68 characters, then the
// manual reference). Everything else of a `Field` (number, id, width, shift,
// mask) is derived from its place in the tables while compiling.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "device/model.hpp"
#include "device/rules.hpp"

namespace rvx {
namespace {

// The values are single bits so that a row can combine them, as RxCommand does with kDependants |
// kRxAction; a new mark needs the next free power of two. BuildFields splits them into separate
// members of Field.
enum Mark : unsigned {
  kDependants = 1,  // other fields' rules test this field
  kNumeric = 2,     // a free number; the list holds examples and a placeholder
  kRxAction = 4,    // applying a command selects the receiver's FIFO level
  kTxAction = 8,    // applying a command selects the transmitter's FIFO level
};

// Unqualified names that keep the access column of the rows below narrow. In CCSR, MISR, RCSR and
// TCSR, WOC rows share their bits with RO rows: one row names what a read shows, the other what a
// write does.
constexpr Access RO = Access::RO;
constexpr Access WO = Access::WO;
constexpr Access RW = Access::RW;
constexpr Access WOC = Access::WOC;

// The rows fill this struct by position, so its member order is the column order of the field
// tables. The two bit numbers come highest first; a row with them swapped still fits the types and
// is stopped by the range check in BuildFields.
struct FieldSpec {
  std::string_view name;
  std::uint16_t high;
  std::uint16_t low;
  Access access;
  std::uint16_t resetValue;
  unsigned marks;
  const Rule* rule;
  std::span<const NamedValue> choices;
  std::string_view explanation;
};

// Filled by position as well. `fields` is a view of one of the field lists, and its length is what
// CountFields, BuildFields and BuildRegisters step by, so adding a row to a list moves the id of
// the fields that follow.
struct RegisterSpec {
  std::string_view name;
  std::string_view explanation;
  std::uint32_t offset;
  std::span<const FieldSpec> fields;
};

// clang-format off

// ---- value lists (PickOne lists), shared where fields have the same list ----

constexpr NamedValue kChannelCommandValues[] = {{"NullCommand", "00000"}, {"ResetHighIUS", "00010"}, {"TrgChanLoadDMA", "00100"}, {"TriggerRxDMA", "00101"}, {"TriggerTxDMA", "00110"}, {"TrigRx_TxDMA", "00111"}, {"RxFIFO_Purge", "01001"}, {"TxFIFO_Purge", "01010"}, {"RxTxFIFO_Purge", "01011"}, {"ReloadRxCharCt", "01101"}, {"ReloadTxCharCt", "01110"}, {"ReloadRxTxChCt", "01111"}, {"LoadTC0", "10001"}, {"LoadTC1", "10010"}, {"LoadTC0_TC1", "10011"}, {"SerlDataLSB1st", "10100"}, {"SerlDataMSB1st", "10101"}, {"StraigthMemDat", "10110"}, {"SwappedMemDat", "10111"}};
// Shared by many one-bit fields. The rules on the preamble bits and on VectIncludeStat ask for the
// entry "Yes" by its text, so renaming it here means renaming it there.
constexpr NamedValue kNoYes[] = {{"No", "0"}, {"Yes", "1"}};
constexpr NamedValue kModeControlValues[] = {{"NormalOp", "00"}, {"AutoEcho", "01"}, {"ExtLocalLpback", "10"}, {"IntLocalLpback", "11"}};
constexpr NamedValue kTerminateContinue[] = {{"Terminate", "0"}, {"Continue", "1"}};
// kAccessSizeIsByte asks for "Byte" by name, and AccessByteOn applies through that rule, so the
// entry and the rule have to keep the same spelling.
constexpr NamedValue kWordByte[] = {{"Word", "0"}, {"Byte", "1"}};
// The five-bit code is the register's offset divided by two: TMDR at 0x0C is 6, 00110, and TC1R at
// 0x3E is 31, 11111. The codes 00100 and 00101 are absent because the register table has nothing
// at 0x08 and 0x0A. BCR at 0x40 would need 32, which five bits cannot hold, so it has no entry.
constexpr NamedValue kRegAddressValues[] = {{"CCAR", "00000"}, {"CMR", "00001"}, {"CCSR", "00010"}, {"CCR", "00011"}, {"TMDR", "00110"}, {"TMCR", "00111"}, {"CMCR", "01000"}, {"HCR", "01001"}, {"IVR", "01010"}, {"IOCR", "01011"}, {"ICR", "01100"}, {"DCCR", "01101"}, {"MISR", "01110"}, {"SICR", "01111"}, {"RDR", "10000"}, {"RMR", "10001"}, {"RCSR", "10010"}, {"RICR", "10011"}, {"RSR", "10100"}, {"RCLR", "10101"}, {"RCCR", "10110"}, {"TC0R", "10111"}, {"TDR", "11000"}, {"TMR", "11001"}, {"TCSR", "11010"}, {"TICR", "11011"}, {"TSR", "11100"}, {"TCLR", "11101"}, {"TCCR", "11110"}, {"TC1R", "11111"}};
constexpr NamedValue kLowerUpper[] = {{"Lower", "0"}, {"Upper", "1"}};
// The codes have gaps: 0001 is absent here and is ExternalSync in the receiver's list.
// SlavedMonosync and HDLC_Loop exist for the transmitter only. The relevance rules look modes up
// by these texts, so a changed spelling has to be changed in the rules as well.
constexpr NamedValue kTxModeValues[] = {{"Asynchronous", "0000"}, {"Isochronous", "0010"}, {"AsyncCodeViol", "0011"}, {"Monosync", "0100"}, {"Bisync", "0101"}, {"HDLC", "0110"}, {"TranspBisync", "0111"}, {"NBIP", "1000"}, {"802_3", "1001"}, {"SlavedMonosync", "1100"}, {"HDLC_Loop", "1110"}};
// Where a mode is in both lists, its code is the same, for example HDLC as 0110. The lists stay
// separate because ExternalSync belongs to the receiver alone, and because PlaceAgrees compares
// lists by address, which ties the RxMode field to this very array.
constexpr NamedValue kRxModeValues[] = {{"Asynchronous", "0000"}, {"ExternalSync", "0001"}, {"Isochronous", "0010"}, {"AsyncCodeViol", "0011"}, {"Monosync", "0100"}, {"Bisync", "0101"}, {"HDLC", "0110"}, {"TranspBisync", "0111"}, {"NBIP", "1000"}, {"802_3", "1001"}};
// OneShaved and TwoShaved are the two entries that make the shaved length in CCR apply, through
// kTxAsyncShavedStop.
constexpr NamedValue kTxStopBitsAsyncValues[] = {{"One", "00"}, {"Two", "01"}, {"OneShaved", "10"}, {"TwoShaved", "11"}};
// Used for both the transmit and the receive rate in asynchronous mode. Code 11 has no entry.
constexpr NamedValue kClockRateAsyncValues[] = {{"DataRate16X", "00"}, {"DataRate32X", "01"}, {"DataRate64X", "10"}};
constexpr NamedValue kOneTwo[] = {{"One", "0"}, {"Two", "1"}};
// Kept apart from the asynchronous list because the same code reads differently: 10 is None here
// and OneShaved there.
constexpr NamedValue kTxStopBitsACVValues[] = {{"One", "00"}, {"Two", "01"}, {"None", "10"}};
constexpr NamedValue kZeroCodeOneCode[] = {{"ZeroCode", "0"}, {"OneCode", "1"}};
// Differs from the next list only in the name of its second entry, which says whether the
// transmitter's or the receiver's character length is matched.
constexpr NamedValue k8BitsCharMatchTxBitChar[] = {{"8BitsChar", "0"}, {"MatchTxBitChar", "1"}};
constexpr NamedValue k8BitsCharMatchRxBitChar[] = {{"8BitsChar", "0"}, {"MatchRxBitChar", "1"}};
constexpr NamedValue kTxUnderIdleBiValues[] = {{"Syn1", "00"}, {"Syn0_Syn1", "01"}, {"CRC_Syn1", "10"}, {"CRC_Syn0_Syn1", "11"}};
// Serves HDLC and HDLC_Loop alike; the two modes have their own fields on bits 15 and 14 of CMR,
// but the codes mean the same.
constexpr NamedValue kTxUnderCondHDLCValues[] = {{"Abort", "00"}, {"ExtendedAbort", "01"}, {"Flag", "10"}, {"CRC_Flag", "11"}};
// The last two entries, 10 and 11, carry a control field and make Rx16BitControl apply; 11 alone
// makes RxLogContEnable apply.
constexpr NamedValue kRxAddSearchModeValues[] = {{"Disabled", "00"}, {"1ByteNoCntl", "01"}, {"1BytePlusCntl", "10"}, {"ExtendPlusCntl", "11"}};
constexpr NamedValue kTxUnderCondTrBiValues[] = {{"SYN", "00"}, {"DLE_SYN", "01"}, {"CRC_SYN", "10"}, {"CRC_DLE_SYN", "11"}};
constexpr NamedValue kASCIIEDBDIC[] = {{"ASCII", "0"}, {"EDBDIC", "1"}};
constexpr NamedValue kDataByteAddressByte[] = {{"DataByte", "0"}, {"AddressByte", "1"}};
constexpr NamedValue kTxClockRateValues[] = {{"16X", "00"}, {"32X", "01"}, {"4X", "10"}};
constexpr NamedValue kRxClockRateValues[] = {{"16X", "00"}, {"32X", "01"}, {"64X", "10"}};
constexpr NamedValue kWithoutCRCWithCRC[] = {{"WithoutCRC", "0"}, {"WithCRC", "1"}};
// Code 0 does nothing in a command bit, so the idle choice is named NullCommand. The same holds
// for the ReSync, Clear and ResetLatch lists below.
constexpr NamedValue kNullCommandReset[] = {{"NullCommand", "0"}, {"Reset", "1"}};
constexpr NamedValue kAttemptingSyncAchievedSync[] = {{"AttemptingSync", "0"}, {"AchievedSync", "1"}};
constexpr NamedValue kNullCommandReSync[] = {{"NullCommand", "0"}, {"ReSync", "1"}};
constexpr NamedValue kCorrctEncodDatMiss2ConscCell[] = {{"CorrctEncodDat", "0"}, {"Miss2ConscCell", "1"}};
constexpr NamedValue kNullCommandClear[] = {{"NullCommand", "0"}, {"Clear", "1"}};
constexpr NamedValue kCorrctEncodDatMissBitCell[] = {{"CorrctEncodDat", "0"}, {"MissBitCell", "1"}};
constexpr NamedValue kDPLL_AdjSyncEdgeValues[] = {{"BothEdges", "00"}, {"RisingOnly", "01"}, {"FallingOnly", "10"}, {"AdjSyncInhibit", "11"}};
constexpr NamedValue kInactiveTxmitterActive[] = {{"Inactive", "0"}, {"TxmitterActive", "1"}};
constexpr NamedValue kInactiveChannelInLoop[] = {{"Inactive", "0"}, {"ChannelInLoop", "1"}};
constexpr NamedValue kHDLC_TxLastValues[] = {{"8Bits", "000"}, {"1Bit", "001"}, {"2Bits", "010"}, {"3Bits", "011"}, {"4Bits", "100"}, {"5Bits", "101"}, {"6Bits", "110"}, {"7Bits", "111"}};
constexpr NamedValue kInactiveAck[] = {{"Inactive", "0"}, {"Ack", "1"}};
// Despite its name this list also serves RxStatBlockXfer; a change made for the transmitter shows
// in the receiver's choices too.
constexpr NamedValue kTxStatBlockXferValues[] = {{"NoStatusBlock", "00"}, {"1WordStatBlock", "01"}, {"2WordStatBlock", "10"}};
constexpr NamedValue kContinueInhibit[] = {{"Continue", "0"}, {"Inhibit", "1"}};
// An example list for a four-bit number. The field's explanation gives the length as (n+1)/16 of a
// bit, so entry "2" means 3/16, and the highest value, 15, means 16/16. The last entry stands for
// a number the user supplies and has "n" in place of binary digits.
constexpr NamedValue kTxShavedBitLengtValues[] = {{"0", "0000"}, {"1", "0001"}, {"2", "0010"}, {"< Length >", "n"}};
constexpr NamedValue kTxPreambleLengthValues[] = {{"8Bits", "00"}, {"16Bits", "01"}, {"32Bits", "10"}, {"64Bits", "11"}};
constexpr NamedValue kTxPreamblPatternValues[] = {{"AllZeros", "00"}, {"AllOnes", "01"}, {"Alternate1_0", "10"}, {"Alternate0_1", "11"}};
// "0xFFFF" is also the reset value of the one field that uses this list, TestDataBits.
constexpr NamedValue kTestDataBitsValues[] = {{"0", "0000000000000000"}, {"1", "0000000000000001"}, {"2", "0000000000000010"}, {"0xFFFF", "1111111111111111"}, {"< Data >", "n"}};
// The codes are not consecutive: 01101 has no entry, and from 10000 upwards 10110 is the only one.
constexpr NamedValue kTestRegisterAddValues[] = {{"NullAddress", "00000"}, {"HiByteShifters", "00001"}, {"CRC_Byte0", "00010"}, {"CRC_Byte1", "00011"}, {"RxFIFO_Write", "00100"}, {"ClkMuxOutputs", "00101"}, {"CTR0_CTR1count", "00110"}, {"ClkMuxInputs", "00111"}, {"DPLL_State", "01000"}, {"LoByteShifters", "01001"}, {"CRC_Byte2", "01010"}, {"CRC_Byte3", "01011"}, {"TxFIFO_Read", "01100"}, {"IO_DevStatLatc", "01110"}, {"IntDaisyChain", "01111"}, {"RxCountHoldReg", "10110"}};
// Codes 00 and 01 both mean disabled. The trailing underscore keeps the two names distinct, so a
// name still leads to one code. Both CTR1_ClkSource and CTR0_ClkSource use the list.
constexpr NamedValue kCTR1_ClkSourceValues[] = {{"Disabled", "00"}, {"Disabled_", "01"}, {"RxC_Pin", "10"}, {"TxC_Pin", "11"}};
// Shared by BRG1_ClkSource and BRG0_ClkSource. Codes 10 and 11 name the same pins as in the DPLL
// list below, but 00 and 01 name counters here and baud rate generators there.
constexpr NamedValue kBRG1_ClkSourceValues[] = {{"CTR0_Output", "00"}, {"CTR1_Output", "01"}, {"RxC_Pin", "10"}, {"TxC_Pin", "11"}};
constexpr NamedValue kDPLL_ClkSourceValues[] = {{"BRG0_Output", "00"}, {"BRG1_Output", "01"}, {"RxC_Pin", "10"}, {"TxC_Pin", "11"}};
// Shared by TxClkSource and RxClkSource, so the receiver can also name TxC_Pin and the transmitter
// RxC_Pin.
constexpr NamedValue kTxClkSourceValues[] = {{"Disabled", "000"}, {"RxC_Pin", "001"}, {"TxC_Pin", "010"}, {"DPLL_Output", "011"}, {"BRG0_Output", "100"}, {"BRG1_Output", "101"}, {"CTR0_Output", "110"}, {"CTR1_Output", "111"}};
// The divisor halves as the code rises: 32 shifted right by the code gives 32, 16, 8 and 4.
// CTR0_Divisor and both fields for the CTR1 divisor use this list.
constexpr NamedValue kCTR0_DivisorValues[] = {{"32X", "00"}, {"16X", "01"}, {"8X", "10"}, {"4X", "11"}};
// The two names decide which of two CTR1 divisor fields applies: SameAsCTR0 points to bits 15 and
// 14 of HCR, SameAsDPLL to bits 11 and 10.
constexpr NamedValue kSameAsCTR0SameAsDPLL[] = {{"SameAsCTR0", "0"}, {"SameAsDPLL", "1"}};
// The same codes as for CTR0 but without 4X. CTR1_DivisorDPLL lies on the same bits as
// DPLL_Divisor and uses the longer CTR0 list, so code 11 has a name in that field and none in this
// one.
constexpr NamedValue kDPLL_DivisorValues[] = {{"32X", "00"}, {"16X", "01"}, {"8X", "10"}};
// The four names cover the four codes of the two-bit field. The rules on the DPLL split them as
// disabled against the rest, and as the two biphase entries against the other two.
constexpr NamedValue kDPLL_ModeValues[] = {{"Disabled", "00"}, {"NRZ_NRZI", "01"}, {"BiphasMarkSpac", "10"}, {"BiphaseLevel", "11"}};
// The first entry is spelled TriDataOutput here and TriStateOutput in the RxACK list. The two pin
// rules ask for exactly these spellings.
constexpr NamedValue kTxACK_PinControlValues[] = {{"TriDataOutput", "00"}, {"TxAckInput", "01"}, {"Output0", "10"}, {"Output1", "11"}};
constexpr NamedValue kContinuousModeSinglCycleMode[] = {{"ContinuousMode", "0"}, {"SinglCycleMode", "1"}};
constexpr NamedValue kRxACK_PinControlValues[] = {{"TriStateOutput", "00"}, {"RxAckInput", "01"}, {"Output0", "10"}, {"Output1", "11"}};
// The name "20h" is hexadecimal and matches its code, 00100000. The modified vector and the base
// vector share the list.
constexpr NamedValue kVectorExamples[] = {{"0", "00000000"}, {"1", "00000001"}, {"20h", "00100000"}, {"< Vector >", "n"}};
// The codes run from DeviceStatus, 1, up to RxStatus, 6. These are the six sources that also have
// bits in ICR and DCCR, and there too RxStatus has the highest bit and DeviceStatus the lowest.
constexpr NamedValue kInterruptCodeValues[] = {{"None", "000"}, {"DeviceStatus", "001"}, {"IO_Status", "010"}, {"TxData", "011"}, {"TxStatus", "100"}, {"RxData", "101"}, {"RxStatus", "110"}, {"NotUsed", "111"}};
// Codes 00 and 01 both leave the pin an input; the underscore tells the two names apart.
constexpr NamedValue kCTS_PinControlValues[] = {{"CTS_Input", "00"}, {"CTS_Input_", "01"}, {"Output0", "10"}, {"Output1", "11"}};
constexpr NamedValue kDCD_PinControlValues[] = {{"DCD_Input", "00"}, {"DCD_SYNC_Input", "01"}, {"Output0", "10"}, {"Output1", "11"}};
constexpr NamedValue kTxREQ_PinControlValues[] = {{"TriStateOutput", "00"}, {"TxRequstOutput", "01"}, {"Output0", "10"}, {"Output1", "11"}};
constexpr NamedValue kRxREQ_PinControlValues[] = {{"TriStateOutput", "00"}, {"RxRequstOutput", "01"}, {"Output0", "10"}, {"Output1", "11"}};
constexpr NamedValue kTxD_PinControlValues[] = {{"TxDataOutput", "00"}, {"TriStateOutput", "01"}, {"Output0", "10"}, {"Output1", "11"}};
// The codes of the TxC and RxC lists run in parallel: 100, 101 and 110 name the same three
// sources, while 001, 010, 011 and 111 name the transmitter's or the receiver's own signals.
constexpr NamedValue kTxC_PinControlValues[] = {{"InputPin", "000"}, {"TxClkOutput", "001"}, {"TxBytClkOutput", "010"}, {"TxCompltOutput", "011"}, {"BRG0_Output", "100"}, {"BRG1_Output", "101"}, {"CTR0_Output", "110"}, {"DPLL_TxOutput", "111"}};
constexpr NamedValue kRxC_PinControlValues[] = {{"InputPin", "000"}, {"RxClkOutput", "001"}, {"RxBytClkOutput", "010"}, {"SYNC_Output", "011"}, {"BRG0_Output", "100"}, {"BRG1_Output", "101"}, {"CTR0_Output", "110"}, {"DPLL_RxOutput", "111"}};
// Here 0 means Enabled, the reverse of kDisabledEnabled further down. LowerChainIntCtl and
// IntVectControl use this order, so both are enabled while their bits are 0. Swapping one list for
// the other would still compile for a field without a Place and would turn its meaning round.
constexpr NamedValue kEnabledDisabled[] = {{"Enabled", "0"}, {"Disabled", "1"}};
// Codes 000 and 001 both enable the full set of sources, again with an underscore to keep the
// names apart. From 010 to 110 the codes follow the order of the interrupt codes in IVR.
constexpr NamedValue kVIS_LevelValues[] = {{"EnblAllSrcs", "000"}, {"EnblAllSrcs_", "001"}, {"IO_Stat_Above", "010"}, {"TxData_Above", "011"}, {"TxStat_Above", "100"}, {"RxData_Above", "101"}, {"RxStat_Above", "110"}, {"None", "111"}};
// In this list and the next, codes 00 and 01 both do nothing, 10 resets and 11 sets.
constexpr NamedValue kIE_CommandValues[] = {{"NullCommand", "00"}, {"NullCommand_", "01"}, {"ResetIE", "10"}, {"SetIE", "11"}};
constexpr NamedValue kIUS_CommandValues[] = {{"NullCommand", "00"}, {"NullCommand_", "01"}, {"ResetIUS", "10"}, {"SetIUS", "11"}};
// Not the same pattern as the two lists above: 01 is a real command here and resets both IP and
// IUS, so this field needs its own list.
constexpr NamedValue kIP_CommandValues[] = {{"NullCommand", "00"}, {"ResetIP_IUS", "01"}, {"ResetIP", "10"}, {"SetIP", "11"}};
constexpr NamedValue kUnLatchedLatched[] = {{"UnLatched", "0"}, {"Latched", "1"}};
constexpr NamedValue kNullCommandResetLatch[] = {{"NullCommand", "0"}, {"ResetLatch", "1"}};
constexpr NamedValue kZeroOne[] = {{"Zero", "0"}, {"One", "1"}};
// The edge choices are the same for the six pins of SICR, which share this list.
constexpr NamedValue kRxC_InterruptsValues[] = {{"Disabled", "00"}, {"RisingEdgeOnly", "01"}, {"FallngEdgeOnly", "10"}, {"BothEdges", "11"}};
// No example values are offered for the data registers; the placeholder is the single entry, and
// the user supplies the number.
constexpr NamedValue kDataPlaceholder[] = {{"< Data >", "n"}};
// Also used for TxDataEncoding, so both directions name a line code by the same three bits.
constexpr NamedValue kRxDataDecodeValues[] = {{"NRZ", "000"}, {"NRZB", "001"}, {"NRZI_Mark", "010"}, {"NRZI_Space", "011"}, {"BiphaseMark", "100"}, {"BiphaseSpace", "101"}, {"BiphaseLevel", "110"}, {"DiffBiphasLevl", "111"}};
// Used by the receiver and the transmitter. Code 11 has no entry.
constexpr NamedValue kRxCRC_PolynomialValues[] = {{"CRC_CCITT", "00"}, {"CRC_16", "01"}, {"CRC_32", "10"}};
constexpr NamedValue kZerosOnes[] = {{"Zeros", "0"}, {"Ones", "1"}};
constexpr NamedValue kRxParitySenseValues[] = {{"Even", "00"}, {"Odd", "01"}, {"Space", "10"}, {"Mark", "11"}};
// The usual order, with 0 as Disabled. The parity rules ask for "Enabled", which means bit value 1
// here, while in kEnabledDisabled the same word means 0.
constexpr NamedValue kDisabledEnabled[] = {{"Disabled", "0"}, {"Enabled", "1"}};
// Eight bits is code 000; the other codes equal the length, so 5 bits is 101. The list serves both
// RxCharLength and TxCharLength. HDLC_TxLast and ResidueCode count in the same way but have their
// own wording.
constexpr NamedValue kRxCharLengthValues[] = {{"8Bits", "000"}, {"1Bits", "001"}, {"2Bits", "010"}, {"3Bits", "011"}, {"4Bits", "100"}, {"5Bits", "101"}, {"6Bits", "110"}, {"7Bits", "111"}};
constexpr NamedValue kRxEnableValues[] = {{"DisablImmediat", "00"}, {"DisableAfterRx", "01"}, {"Enable", "10"}, {"EnableWithDCD", "11"}};
// The codes are sparse, with the three level selections at 0101, 0110 and 0111. They stand in the
// same order as the three RICR fields that share bits 15 to 8: fill level, interrupt level and DMA
// request level.
constexpr NamedValue kRxCommandValues[] = {{"NullCommand", "0000"}, {"PresetCRC", "0010"}, {"EnterHuntMode", "0011"}, {"SelectFilLevel", "0101"}, {"SelectIntLevel", "0110"}, {"SelectReqLevel", "0111"}};
constexpr NamedValue kResidueCodeValues[] = {{"8ValidBits", "000"}, {"1ValidBits", "001"}, {"2ValidBits", "010"}, {"3ValidBits", "011"}, {"4ValidBits", "100"}, {"5ValidBits", "101"}, {"6ValidBits", "110"}, {"7ValidBits", "111"}};
constexpr NamedValue kFIFO_EmptyFIFO_NotEmpty[] = {{"FIFO_Empty", "0"}, {"FIFO_NotEmpty", "1"}};
// Examples for a count of N bytes, so 16 and 32 stand for themselves.
constexpr NamedValue kFillLevelExamples[] = {{"0", "00000000"}, {"1", "00000001"}, {"16", "00010000"}, {"32", "00100000"}, {"< Level >", "n"}};
// Examples for a level explained as N+1: 15 asks for 16 bytes and 31 for 32. This is why the
// numbers are one lower than in the fill level list.
constexpr NamedValue kRequestLevelExamples[] = {{"0", "00000000"}, {"1", "00000001"}, {"15", "00001111"}, {"31", "00011111"}, {"< Level >", "n"}};
constexpr NamedValue kBytesWords[] = {{"Bytes", "0"}, {"Words", "1"}};
constexpr NamedValue kTimeConstTC0RCurrentValTC0R[] = {{"TimeConstTC0R", "0"}, {"CurrentValTC0R", "1"}};
// Eight binary digits for the sync and address fields of one byte. The list below repeats the same
// numbers with sixteen digits, because the digits match the width of the field.
constexpr NamedValue kPattern8Examples[] = {{"0", "00000000"}, {"1", "00000001"}, {"2", "00000010"}, {"< Pattern >", "n"}};
constexpr NamedValue kPattern16Examples[] = {{"0", "0000000000000000"}, {"1", "0000000000000001"}, {"2", "0000000000000010"}, {"< Pattern >", "n"}};
// kRxCountLimitNot0 asks for the entry "0", so that entry serves as a tested value as well as an
// example.
constexpr NamedValue kRxCountLimitValues[] = {{"0", "0000000000000000"}, {"1", "0000000000000001"}, {"2", "0000000000000010"}, {"AllOnes", "1111111111111111"}, {"< Value >", "n"}};
constexpr NamedValue kCount16Examples[] = {{"0", "0000000000000000"}, {"1", "0000000000000001"}, {"2", "0000000000000010"}, {"< Count >", "n"}};
constexpr NamedValue kConstantExamples[] = {{"0", "0000000000000000"}, {"1", "0000000000000001"}, {"2", "0000000000000010"}, {"< Constant >", "n"}};
constexpr NamedValue kTxEnableValues[] = {{"DisablImmediat", "00"}, {"DisableAfterTx", "01"}, {"Enable", "10"}, {"EnableWithCTS", "11"}};
// The level selections have the same codes as for the receiver, 0101 to 0111. The codes from 1000
// upwards exist for the transmitter only.
constexpr NamedValue kTxCommandValues[] = {{"NullCommand", "0000"}, {"PresetCRC", "0010"}, {"SelectFilLevel", "0101"}, {"SelectIntLevel", "0110"}, {"SelectReqLevel", "0111"}, {"SendFramMessag", "1000"}, {"SendAbort", "1001"}, {"ResetDLE_Inhbt", "1100"}, {"SetDLE_Inhibit", "1101"}, {"ResetEOF_EOM", "1110"}, {"SetEOF_EOM", "1111"}};
// Code 100 has no entry. The first entry, 000, is the one kTxHDLCWithFlagIdle asks for.
constexpr NamedValue kTxIdleLineCondValues[] = {{"SYNC_FlagNorml", "000"}, {"Alternating1_0", "001"}, {"AllZeros", "010"}, {"AllOnes", "011"}, {"AltrntMarkSpac", "101"}, {"SpaceIdle", "110"}, {"MarkIdle", "111"}};
constexpr NamedValue kNotEmptyEmpty[] = {{"NotEmpty", "0"}, {"Empty", "1"}};
constexpr NamedValue kGoForItWaitForSendCmd[] = {{"GoForIt", "0"}, {"WaitForSendCmd", "1"}};
constexpr NamedValue kTimeConstantCurrentValue[] = {{"TimeConstant", "0"}, {"CurrentValue", "1"}};
// One choice for five bits: the field exists so that its bits are described, not so that a value
// can be picked. Its rule is kNever.
constexpr NamedValue kMustBeZero[] = {{"MustBeZero", "00000"}};
constexpr NamedValue k8BitBus16BitBus[] = {{"8BitBus", "0"}, {"16BitBus", "1"}};
constexpr NamedValue kSinglePulseDoublePulse[] = {{"SinglePulse", "0"}, {"DoublePulse", "1"}};
constexpr NamedValue kShiftLeftModeShiftRightMode[] = {{"ShiftLeftMode", "0"}, {"ShiftRightMode", "1"}};

// ---- the fields that rules test: register and bits ----

constexpr Place kAccessSize{"AccessSize", 0, 6, 6, kWordByte};
// A Place repeats a field's register index, bits and list so that rules can be built before the
// field table exists: the field rows point to rules, so the rules cannot refer back to the fields.
// The index is the position in kRegisterSpecs, not the offset; 1 is CMR. Bits 11 to 8 give shift 8
// and mask 0x0F00. PlaceAgrees compares these copies with the finished fields.
constexpr Place kTxMode{"TxMode", 1, 11, 8, kTxModeValues};
constexpr Place kRxMode{"RxMode", 1, 3, 0, kRxModeValues};
// Index 24 is TCSR. A rule may test a field of another register than the one it governs: this
// place decides about a bit of CMR.
constexpr Place kTxIdleLineCond{"TxIdleLineCond", 24, 10, 8, kTxIdleLineCondValues};
constexpr Place kRxAddSearchMode{"RxAddSearchMode", 1, 5, 4, kRxAddSearchModeValues};
// Index 19 is RCLR, whose whole word is this number. It governs fields in CCSR and MISR.
constexpr Place kRxCountLimit{"RxCountLimit", 19, 15, 0, kRxCountLimitValues};
// Index 7 is HCR. The mode decides about fields in HCR itself and also in CCSR, CMCR, MISR and
// SICR.
constexpr Place kDPLL_Mode{"DPLL_Mode", 7, 9, 8, kDPLL_ModeValues};
constexpr Place kTxACK_PinControl{"TxACK_PinControl", 7, 7, 6, kTxACK_PinControlValues};
constexpr Place kRxACK_PinControl{"RxACK_PinControl", 7, 3, 2, kRxACK_PinControlValues};
constexpr Place kTxStopBitsAsync{"TxStopBitsAsync", 1, 15, 14, kTxStopBitsAsyncValues};
// This place and the next three are the same bit, 13 of CMR, under the names it has in four
// transmitter modes. They stay separate because PlaceAgrees looks a place up by name and each name
// is a field of its own.
constexpr Place kTxPreambleEnMon{"TxPreambleEnMon", 1, 13, 13, kNoYes};
constexpr Place kTxPreambleEnHDLC{"TxPreambleEnHDLC", 1, 13, 13, kNoYes};
constexpr Place kTxPreambleEnBi{"TxPreambleEnBi", 1, 13, 13, kNoYes};
constexpr Place kTxPreambleEnTrBi{"TxPreambleEnTrBi", 1, 13, 13, kNoYes};
constexpr Place kCTR1_DivisorSel{"CTR1_DivisorSel", 7, 13, 13, kSameAsCTR0SameAsDPLL};
// Index 10 is ICR. Value 0 means Enabled in this field's list, so a rule that asks for "Enabled"
// is met by a clear bit.
constexpr Place kIntVectControl{"IntVectControl", 10, 13, 13, kEnabledDisabled};
constexpr Place kVectIncludeStat{"VectIncludeStat", 10, 12, 12, kNoYes};
// Index 15 is RMR, and TxParity below is the same bit, 5, in TMR, index 23.
constexpr Place kRxParity{"RxParity", 15, 5, 5, kDisabledEnabled};
constexpr Place kTxParity{"TxParity", 23, 5, 5, kDisabledEnabled};
// Index 30 is BCR, the last register of the table. Value 0 is the 8-bit bus.
constexpr Place kBusWidth{"BusWidth", 30, 2, 2, k8BitBus16BitBus};

// ---- relevance rules ----

constexpr Rule kAccessSizeIsByte = When(Is(kAccessSize, "Byte"));
// The next rules each test one mode. Transmitter and receiver modes sit in separate bits of CMR
// and are tested apart, so one side can be in HDLC while the other is in Monosync, and the fields
// of both modes apply together.
constexpr Rule kTxModeIsAsynchronous = When(Is(kTxMode, "Asynchronous"));
constexpr Rule kRxModeIsAsynchronous = When(Is(kRxMode, "Asynchronous"));
constexpr Rule kTxModeIsIsochronous = When(Is(kTxMode, "Isochronous"));
constexpr Rule kTxModeIsAsyncCodeViol = When(Is(kTxMode, "AsyncCodeViol"));
constexpr Rule kRxModeIsAsyncCodeViol = When(Is(kRxMode, "AsyncCodeViol"));
constexpr Rule kTxModeIsMonosync = When(Is(kTxMode, "Monosync"));
constexpr Rule kRxModeIsMonosync = When(Is(kRxMode, "Monosync"));
constexpr Rule kTxModeIsBisync = When(Is(kTxMode, "Bisync"));
constexpr Rule kRxModeIsBisync = When(Is(kRxMode, "Bisync"));
constexpr Rule kTxModeIsHDLC = When(Is(kTxMode, "HDLC"));
// Both parts have to hold, and they live in different registers: the mode in CMR and the idle
// condition in TCSR. The idle entry is code 000, so with the HDLC mode set and those three bits
// clear the shared-zero flag option applies.
constexpr Rule kTxHDLCWithFlagIdle = Both(Is(kTxMode, "HDLC"), Is(kTxIdleLineCond, "SYNC_FlagNorml"));
// Narrower than the next rule. With RxMode 0110 and address search 11 both rules hold; with search
// 10 only the next one does.
constexpr Rule kRxHDLCExtendPlusCntl = Both(Is(kRxMode, "HDLC"), Is(kRxAddSearchMode, "ExtendPlusCntl"));
// Accepts the two search modes that include a control field. The test on RxMode is needed because
// bits 5 and 4 of CMR mean something else in other modes, for example the receive clock rate in
// asynchronous mode.
constexpr Rule kRxHDLCPlusCntl = Both(Is(kRxMode, "HDLC"), In(kRxAddSearchMode, {"1BytePlusCntl", "ExtendPlusCntl"}));
constexpr Rule kRxModeIsHDLC = When(Is(kRxMode, "HDLC"));
constexpr Rule kTxModeIsTranspBisync = When(Is(kTxMode, "TranspBisync"));
constexpr Rule kRxModeIsTranspBisync = When(Is(kRxMode, "TranspBisync"));
constexpr Rule kTxModeIsNBIP = When(Is(kTxMode, "NBIP"));
constexpr Rule kRxModeIsNBIP = When(Is(kRxMode, "NBIP"));
constexpr Rule kTxModeIs802_3 = When(Is(kTxMode, "802_3"));
constexpr Rule kRxModeIs802_3 = When(Is(kRxMode, "802_3"));
constexpr Rule kTxModeIsSlavedMonosync = When(Is(kTxMode, "SlavedMonosync"));
constexpr Rule kTxModeIsHDLC_Loop = When(Is(kTxMode, "HDLC_Loop"));
// At the reset value of 0 this rule does not hold, so the fields about the receive character count
// FIFO in CCSR and its overflow latch in MISR do not apply until a limit is set.
constexpr Rule kRxCountLimitNot0 = When(IsNot(kRxCountLimit, "0"));
// Holds for the three codes 01, 10 and 11. With DPLL_Mode at its reset value 00, the DPLL fields
// that use this rule do not apply.
constexpr Rule kDPLL_ModeNotDisabled = When(IsNot(kDPLL_Mode, "Disabled"));
// Removing 00 and 01 leaves 10 and 11, the two biphase modes. The missing-clock latches in CCSR
// apply through it. kDPLL_ModeBiphase names the same two modes directly for AcceptCodeViol in HCR;
// if the mode list gains an entry, the two rules may stop agreeing.
constexpr Rule kDPLL_ModeNotInDisabledNRZ_NRZI = When(NotIn(kDPLL_Mode, {"Disabled", "NRZ_NRZI"}));
// The status bit for this pin in CCSR applies while the pin is programmed as this kind of output;
// the next rule does the same for the receiver's pin.
constexpr Rule kTxACK_PinControlIsTriDataOutput = When(Is(kTxACK_PinControl, "TriDataOutput"));
constexpr Rule kRxACK_PinControlIsTriStateOutput = When(Is(kRxACK_PinControl, "TriStateOutput"));
// The stop bit field shares bits 15 and 14 with other transmitter modes, so the mode is tested
// with it. For example, 10 means OneShaved in asynchronous mode but None in AsyncCodeViol.
constexpr Rule kTxAsyncShavedStop = Both(Is(kTxMode, "Asynchronous"), In(kTxStopBitsAsync, {"OneShaved", "TwoShaved"}));
// Four pairs of mode and preamble bit, one of which has to hold. The four bits are the same bit 13
// of CMR, but testing the bit alone would be wrong: it is TxExtendedWord in AsyncCodeViol,
// TxActiveOnPoll in HDLC_Loop and part of the clock rate in asynchronous mode.
constexpr Rule kPreambleEnabled = AnyOf(Both(Is(kTxMode, "Monosync"), Is(kTxPreambleEnMon, "Yes")), Both(Is(kTxMode, "HDLC"), Is(kTxPreambleEnHDLC, "Yes")), Both(Is(kTxMode, "Bisync"), Is(kTxPreambleEnBi, "Yes")), Both(Is(kTxMode, "TranspBisync"), Is(kTxPreambleEnTrBi, "Yes")));
// Opposite to kCTR1_DivisorSelIsSameAsDPLL. They test one bit for its two values, so exactly one
// of the two CTR1 divisor fields applies at a time.
constexpr Rule kCTR1_DivisorSelIsSameAsCTR0 = When(Is(kCTR1_DivisorSel, "SameAsCTR0"));
constexpr Rule kDPLL_ModeBiphase = When(In(kDPLL_Mode, {"BiphasMarkSpac", "BiphaseLevel"}));
constexpr Rule kCTR1_DivisorSelIsSameAsDPLL = When(Is(kCTR1_DivisorSel, "SameAsDPLL"));
// "Enabled" is bit value 0 here, so with ICR at its reset value the rule holds and the vector
// fields of IVR apply.
constexpr Rule kIntVectControlIsEnabled = When(Is(kIntVectControl, "Enabled"));
constexpr Rule kVectIncludeStatIsYes = When(Is(kVectIncludeStat, "Yes"));
// The reverse of kRxModeInAsyncModes: both name the same four modes, so a mode added to one
// belongs in the other as well. This one opens the CRC fields of RMR. NBIP counts among the
// asynchronous modes in both.
constexpr Rule kRxModeNotInAsyncModes = When(NotIn(kRxMode, {"Asynchronous", "Isochronous", "AsyncCodeViol", "NBIP"}));
constexpr Rule kRxParityIsEnabled = When(Is(kRxParity, "Enabled"));
// Opens the Break latch fields of RCSR, which lie on the same bit as the Abort fields for HDLC.
// HDLC is not among the four modes, so the two meanings of the bit do not apply together.
constexpr Rule kRxModeInAsyncModes = When(In(kRxMode, {"Asynchronous", "Isochronous", "AsyncCodeViol", "NBIP"}));
// The receiver modes in which bit 4 of RCSR reports a code violation or the end of a message or
// frame. Both the latch and its command field use the rule.
constexpr Rule kRxModeCvEofModes = When(In(kRxMode, {"ExternalSync", "AsyncCodeViol", "HDLC", "TranspBisync", "802_3"}));
// The level rules test a selection that is kept apart from the register values. Three fields share
// bits 15 to 8 of RICR, and the word itself does not tell which is meant; that depends on the
// receiver command applied before. Number 1 is the fill level, 2 the interrupt level and 3 the DMA
// request level.
constexpr Rule kRxLevelIs1 = When(RxLevelIs(1));
constexpr Rule kRxLevelIs2 = When(RxLevelIs(2));
constexpr Rule kRxLevelIs3 = When(RxLevelIs(3));
// Both modes use two sync characters, so the SYN0 and SYN1 fields of RSR share this rule.
constexpr Rule kRxModeInBisyncTranspBisync = When(In(kRxMode, {"Bisync", "TranspBisync"}));
// The transmitter's pair of rules names the same four modes as the receiver's. This one opens the
// CRC fields of TMR, and kTxModeInAsyncModes opens AllSent in TCSR.
constexpr Rule kTxModeNotInAsyncModes = When(NotIn(kTxMode, {"Asynchronous", "Isochronous", "AsyncCodeViol", "NBIP"}));
constexpr Rule kTxParityIsEnabled = When(Is(kTxParity, "Enabled"));
constexpr Rule kTxModeInAsyncModes = When(In(kTxMode, {"Asynchronous", "Isochronous", "AsyncCodeViol", "NBIP"}));
// The transmitter has a level selection of its own, separate from the receiver's. Its numbers mean
// the same: fill, interrupt and DMA request level, now for bits 15 to 8 of TICR.
constexpr Rule kTxLevelIs1 = When(TxLevelIs(1));
constexpr Rule kTxLevelIs2 = When(TxLevelIs(2));
constexpr Rule kTxLevelIs3 = When(TxLevelIs(3));
constexpr Rule kTxModeInBisyncTranspBisync = When(In(kTxMode, {"Bisync", "TranspBisync"}));
// Met by a clear BusWidth bit, so SepAdd8BitBus applies at the reset value of BCR.
constexpr Rule kBusWidthIs8BitBus = When(Is(kBusWidth, "8BitBus"));
// For the reserved bits of BCR: the field is in the catalogue, and its bits count as defined, but
// no register value makes it apply.
constexpr Rule kNever = Never();

// ---- the registers' field lists ----

constexpr FieldSpec kCCARFields[] = {
    {"ChannelCommand",  15, 11, WOC, 0b00000, 0,           nullptr,            kChannelCommandValues, "Channel Command Field                                               (TM:5-4)"},
    {"ChannelReset",    10, 10, RW,  0b0,     0,           nullptr,            kNoYes,                "Channel Reset Control Bit                                           (TM:5-5)"},
    {"ModeControl",     9,  8,  RW,  0b00,    0,           nullptr,            kModeControlValues,    "Mode Control Field                                                  (TM:5-7)"},
    {"DMA_ChannelLoad", 7,  7,  WO,  0b0,     0,           nullptr,            kTerminateContinue,    "Controls the length of the channel load DMA transfer                (TM:5-7)"},
    {"AccessSize",      6,  6,  WO,  0b0,     kDependants, nullptr,            kWordByte,             "Selects a byte or word access size                                  (TM:5-7)"},
    {"RegAddress",      5,  1,  WO,  0b00000, 0,           nullptr,            kRegAddressValues,     "Pointer Address Field                                               (TM:5-7)"},
    {"AccessByteOn",    0,  0,  WO,  0b0,     0,           &kAccessSizeIsByte, kLowerUpper,           "In byte mode, selects the upper or lower byte on the bus            (TM:5-7)"},
};

// TxMode and RxMode come first because they decide what the other bits mean. Bits 15 to 12 are
// redefined for the transmitter modes and bits 7 to 4 for the receiver modes, so many rows cover
// the same bits under different rules. Bit 12, for example, is CV_Polarity in AsyncCodeViol and
// TxSyncCharMon in Monosync. A row given the wrong rule would show two meanings of one bit
// together.
constexpr FieldSpec kCMRFields[] = {
    {"TxMode",           11, 8,  RW, 0b0000, kDependants, nullptr,                  kTxModeValues,            "Basic mode of operation for the transmitter                         (TM:5-8)"},
    {"RxMode",           3,  0,  RW, 0b0000, kDependants, nullptr,                  kRxModeValues,            "Basic mode of operation for the receiver                            (TM:5-22)"},
    {"TxStopBitsAsync",  15, 14, RW, 0b00,   kDependants, &kTxModeIsAsynchronous,   kTxStopBitsAsyncValues,   "Number of transmit stop bits in Async mode                          (TM:5-8)"},
    {"TxClockRateAsync", 13, 12, RW, 0b00,   0,           &kTxModeIsAsynchronous,   kClockRateAsyncValues,  "The transmit clock rate is N times the data rate                    (TM:5-8)"},
    {"RxClockRateAsync", 5,  4,  RW, 0b00,   0,           &kRxModeIsAsynchronous,   kClockRateAsyncValues,  "The receive clock rate is N times the data rate                     (TM:5-22)"},
    {"TxStopBitsIso",    14, 14, RW, 0b0,    0,           &kTxModeIsIsochronous,    kOneTwo,                  "Number of transmit stop bits in Isochronous mode                    (TM:5-11)"},
    {"TxStopBitsACV",    15, 14, RW, 0b00,   0,           &kTxModeIsAsyncCodeViol,  kTxStopBitsACVValues,     "Number of transmit stop bits in Async with Code Violation           (TM:5-12)"},
    {"TxExtendedWord",   13, 13, RW, 0b0,    0,           &kTxModeIsAsyncCodeViol,  kNoYes,                   "Enables the transmit extended word option                           (TM:5-12)"},
    {"CV_Polarity",      12, 12, RW, 0b0,    0,           &kTxModeIsAsyncCodeViol,  kZeroCodeOneCode,         "Selects the polarity of the transmitted code violation              (TM:5-12)"},
    {"RxExtendedWord",   4,  4,  RW, 0b0,    0,           &kRxModeIsAsyncCodeViol,  kNoYes,                   "Enables the receive extended word option                            (TM:5-23)"},
    {"TxCRC_OnUnderMon", 15, 15, RW, 0b0,    0,           &kTxModeIsMonosync,       kNoYes,                   "Controls the Tx of a CRC before the SYNC character on underrun      (TM:5-14)"},
    {"TxPreambleEnMon",  13, 13, RW, 0b0,    kDependants, &kTxModeIsMonosync,       kNoYes,                   "Enables transmission of a preamble prior to each message            (TM:5-14)"},
    {"TxSyncCharMon",    12, 12, RW, 0b0,    0,           &kTxModeIsMonosync,       k8BitsCharMatchTxBitChar, "Selects sync characters with a length other than eight bits         (TM:5-14)"},
    {"RxSyncStripMon",   5,  5,  RW, 0b0,    0,           &kRxModeIsMonosync,       kNoYes,                   "Enables the Rx to strip sync characters from the Rx data stream     (TM:5-23)"},
    {"RxSyncCharMon",    4,  4,  RW, 0b0,    0,           &kRxModeIsMonosync,       k8BitsCharMatchRxBitChar, "Selects sync characters with a length other than eight bits         (TM:5-23)"},
    {"TxUnderIdleBi",    15, 14, RW, 0b00,   0,           &kTxModeIsBisync,         kTxUnderIdleBiValues,     "Controls the response of the Tx to an underrun + the idle line      (TM:5-15)"},
    {"TxPreambleEnBi",   13, 13, RW, 0b0,    kDependants, &kTxModeIsBisync,         kNoYes,                   "Enables transmission of a preamble prior to each message            (TM:5-15)"},
    {"TxSyncCharBi",     12, 12, RW, 0b0,    0,           &kTxModeIsBisync,         k8BitsCharMatchTxBitChar, "Selects sync characters with a length other than eight bits         (TM:5-15)"},
    {"RxSyncStripBi",    5,  5,  RW, 0b0,    0,           &kRxModeIsBisync,         kNoYes,                   "Enables the Rx to strip sync characters from the Rx data stream     (TM:5-24)"},
    {"RxSyncCharBi",     4,  4,  RW, 0b0,    0,           &kRxModeIsBisync,         k8BitsCharMatchRxBitChar, "Selects sync characters with a length other than eight bits         (TM:5-22)"},
    {"TxUnderCondHDLC",  15, 14, RW, 0b00,   0,           &kTxModeIsHDLC,           kTxUnderCondHDLCValues,   "Controls the response of the Tx to an underrun condition            (TM:5-16)"},
    {"TxPreambleEnHDLC", 13, 13, RW, 0b0,    kDependants, &kTxModeIsHDLC,           kNoYes,                   "Enables the transmission of a preamble before the opening SYNC char (TM:5-16)"},
    {"SharZeroFlagHDLC", 12, 12, RW, 0b0,    0,           &kTxHDLCWithFlagIdle,     kNoYes,                   "Enables the Tx of shared-zero flags in normal idle line condition   (TM:5-16)"},
    {"RxLogContEnable",  7,  7,  RW, 0b0,    0,           &kRxHDLCExtendPlusCntl,   kNoYes,                   "Enables the receiver to handle logical control fields               (TM:5-24)"},
    {"Rx16BitControl",   6,  6,  RW, 0b0,    0,           &kRxHDLCPlusCntl,         kNoYes,                   "Selects a 16-bit ordinary control field                             (TM:5-24)"},
    {"RxAddSearchMode",  5,  4,  RW, 0b00,   kDependants, &kRxModeIsHDLC,           kRxAddSearchModeValues,   "Receive Address Search Mode                                         (TM:5-24)"},
    {"TxUnderCondTrBi",  15, 14, RW, 0b00,   0,           &kTxModeIsTranspBisync,   kTxUnderCondTrBiValues,   "Controls the response of the Tx to an underrun condition            (TM:5-16)"},
    {"TxPreambleEnTrBi", 13, 13, RW, 0b0,    kDependants, &kTxModeIsTranspBisync,   kNoYes,                   "Enables the transmission of a preamble                              (TM:5-16)"},
    {"TxCtrlCharCoding", 12, 12, RW, 0b0,    0,           &kTxModeIsTranspBisync,   kASCIIEDBDIC,             "Selects the character coding for the Tx control characters          (TM:5-16)"},
    {"RxCtrlCharCoding", 4,  4,  RW, 0b0,    0,           &kRxModeIsTranspBisync,   kASCIIEDBDIC,             "Selects the character coding for the Rx control characters          (TM:5-25)"},
    {"AddressDataBit9",  15, 15, RW, 0b0,    0,           &kTxModeIsNBIP,           kDataByteAddressByte,     "Selects the polarity of the bit transmitted in the 9th bit position (TM:5-18)"},
    {"TxParityOnData",   14, 14, RW, 0b0,    0,           &kTxModeIsNBIP,           kNoYes,                   "Enables the inclusion of parity in data characters                  (TM:5-18)"},
    {"TxClockRate",      13, 12, RW, 0b00,   0,           &kTxModeIsNBIP,           kTxClockRateValues,       "The transmit clock rate is N times the data rate                    (TM:5-18)"},
    {"RxParityOnData",   6,  6,  RW, 0b0,    0,           &kRxModeIsNBIP,           kNoYes,                   "Enables the inclusion of parity for the transmitter                 (TM:5-25)"},
    {"RxClockRate",      5,  4,  RW, 0b00,   0,           &kRxModeIsNBIP,           kRxClockRateValues,       "The receive clock rate is N times the data rate                     (TM:5-25)"},
    {"TxCRC_OnUnder802", 15, 15, RW, 0b0,    0,           &kTxModeIs802_3,          kWithoutCRCWithCRC,       "Controls the response of the Tx to an underrun condition            (TM:5-19)"},
    {"RxAddSearch",      4,  4,  RW, 0b0,    kDependants, &kRxModeIs802_3,          kNoYes,                   "Enables the address matching logic                                  (TM:5-25)"},
    {"TxCRC_OnUnderSM",  15, 15, RW, 0b0,    0,           &kTxModeIsSlavedMonosync, kWithoutCRCWithCRC,       "Controls the response of the transmitter to an underrun condition   (TM:5-19)"},
    {"TxActiveOnRxSync", 13, 13, RW, 0b0,    0,           &kTxModeIsSlavedMonosync, kNoYes,                   "Enables Tx to go active when Rx signals that it left the hunt mode  (TM:5-19)"},
    {"TxSyncCharSM",     12, 12, RW, 0b0,    0,           &kTxModeIsSlavedMonosync, k8BitsCharMatchTxBitChar, "Selects a sync character with a length other than eight bits        (TM:5-20)"},
    {"TxUnderCondLoop",  15, 14, RW, 0b00,   0,           &kTxModeIsHDLC_Loop,      kTxUnderCondHDLCValues,   "Controls the response of the transmitter to an underrun condition   (TM:5-20)"},
    {"TxActiveOnPoll",   13, 13, RW, 0b0,    0,           &kTxModeIsHDLC_Loop,      kNoYes,                   "Enables the Tx to insert itself in the loop or go active on the loop(TM:5-21)"},
    {"SharZeroFlagLoop", 12, 12, RW, 0b0,    0,           &kTxModeIsHDLC_Loop,      kNoYes,                   "Enables the Tx of shared-zero flags in normal idle line condition   (TM:5-21)"},
};

// Several bits have two rows: the RO row names the status read, the WOC row the command written,
// as with DPLL_SyncStat and DPLL_SyncCmd on bit 12. Bit 7 has two status rows instead, told apart
// by the transmitter mode. Bit 5 has no row, so the register's defined bits come to 0xFFDF.
constexpr FieldSpec kCCSRFields[] = {
    {"RCC_FIFO_Overflw", 15, 15, RO,  0b0,   0, &kRxCountLimitNot0,                 kNoYes,                        "Overflow status of Rx Character Count FIFO                          (TM:5-26)"},
    {"RCC_FIFO_Valid",   14, 14, RO,  0b0,   0, &kRxCountLimitNot0,                 kNoYes,                        "The Rx Character Count FIFO contains at least 1 valid entry         (TM:5-26)"},
    {"RCC_FIFO_Clear",   13, 13, WOC, 0b0,   0, &kRxCountLimitNot0,                 kNullCommandReset,             "Clears the Rx Character Count FIFO                                  (TM:5-26)"},
    {"DPLL_SyncStat",    12, 12, RO,  0b0,   0, &kDPLL_ModeNotDisabled,             kAttemptingSyncAchievedSync,   "Synchronization status of the DPLL with Rx data stream              (TM:5-26)"},
    {"DPLL_SyncCmd",     12, 12, WOC, 0b0,   0, &kDPLL_ModeNotDisabled,             kNullCommandReSync,            "Forces the DPLL to lose sync and start quick sync mode              (TM:5-26)"},
    {"ClksMissLatch",    11, 11, RO,  0b0,   0, &kDPLL_ModeNotInDisabledNRZ_NRZI,   kCorrctEncodDatMiss2ConscCell, "Absence of expected transition in 2 consecutive bit cells           (TM:5-26)"},
    {"ClksMissLatchCmd", 11, 11, WOC, 0b0,   0, &kDPLL_ModeNotInDisabledNRZ_NRZI,   kNullCommandClear,             "Clears and opens the DPLL latch for two missing transitions         (TM:5-26)"},
    {"ClkMissLatch",     10, 10, RO,  0b0,   0, &kDPLL_ModeNotInDisabledNRZ_NRZI,   kCorrctEncodDatMissBitCell,    "Absence of expected transition in received data stream              (TM:5-26)"},
    {"ClkMissLatchCmd",  10, 10, WOC, 0b0,   0, &kDPLL_ModeNotInDisabledNRZ_NRZI,   kNullCommandClear,             "Clears and opens the DPLL latch for two missing transitions         (TM:5-26)"},
    {"DPLL_AdjSyncEdge", 9,  8,  RW,  0b00,  0, &kDPLL_ModeNotDisabled,             kDPLL_AdjSyncEdgeValues,       "Edges used to achieve and maintain synchronization                  (TM:5-26)"},
    {"ActiveSlaveMono",  7,  7,  RO,  0b0,   0, &kTxModeIsSlavedMonosync,           kInactiveTxmitterActive,       "Reports the active state of the transmitter in Slaved Monosync      (TM:5-27)"},
    {"OnLoopHDLC_Loop",  7,  7,  RO,  0b0,   0, &kTxModeIsHDLC_Loop,                kInactiveChannelInLoop,        "Reports the on-loop status in HDLC Loop mode                        (TM:5-27)"},
    {"LoopSending",      6,  6,  RO,  0b0,   0, &kTxModeIsHDLC_Loop,                kNoYes,                        "The transmitter is sending data in HDLC Loop mode                   (TM:5-28)"},
    {"HDLC_TxLast",      4,  2,  RW,  0b000, 0, &kTxModeIsHDLC,                     kHDLC_TxLastValues,            "Selects the length for the transmit last character in HDLC frames   (TM:5-28)"},
    {"TxAckStatus",      1,  1,  RO,  0b0,   0, &kTxACK_PinControlIsTriDataOutput,  kInactiveAck,                  "Inverted state of /TxAck pin (if programmed as a 3-state output)    (TM:5-28)"},
    {"RxAckStatus",      0,  0,  RO,  0b0,   0, &kRxACK_PinControlIsTriStateOutput, kInactiveAck,                  "Inverted state of /RxAck pin (if programmed as a 3-state output)    (TM:5-28)"},
};

// Bits 11 to 8 have two readings: one four-bit shaved length for asynchronous mode, or two fields
// for the preamble. Their rules need different transmitter modes, so the readings do not apply
// together. Bit 12 and bits 4 to 0 have no row, which makes the defined bits 0xEFE0.
constexpr FieldSpec kCCRFields[] = {
    {"TxStatBlockXfer",  15, 14, RW, 0b00, 0,        nullptr,             kTxStatBlockXferValues,  "Controls Transmit Status Block transfers                            (TM:5-28)"},
    {"TxDmaTrigger",     13, 13, RW, 0b0,  0,        nullptr,             kContinueInhibit,        "Controls DMA requests at the end of transmitted frame or message    (TM:5-29)"},
    {"TxShavedBitLengt", 11, 8,  RW, 0,    kNumeric, &kTxAsyncShavedStop, kTxShavedBitLengtValues, "Selects (n+1)/16 of a bit for the length of shaved stop bits        (TM:5-30)"},
    {"TxPreambleLength", 11, 10, RW, 0b00, 0,        &kPreambleEnabled,   kTxPreambleLengthValues, "Selects the length of the preamble in all synchronous modes         (TM:5-30)"},
    {"TxPreamblPattern", 9,  8,  RW, 0b00, 0,        &kPreambleEnabled,   kTxPreamblPatternValues, "Selects the bit pattern of the preamble in all sync modes           (TM:5-30)"},
    {"RxStatBlockXfer",  7,  6,  RW, 0b00, 0,        nullptr,             kTxStatBlockXferValues,  "Controls Receive Status Block transfers                             (TM:5-30)"},
    {"RxDmaTrigger",     5,  5,  RW, 0b0,  0,        nullptr,             kContinueInhibit,        "Controls DMA requests at the end of received frame or message       (TM:5-30)"},
};

// One field fills the word, and its reset value is all ones, unlike the other whole-word registers
// here, which reset to 0.
constexpr FieldSpec kTMDRFields[] = {
    {"TestDataBits", 15, 0, RW, 0xFFFF, kNumeric, nullptr, kTestDataBitsValues, "Access nodes and registers internal to the channel for testing      (TM:5-34)"},
};

// Only the low five bits are described, so the defined bits are 0x001F.
constexpr FieldSpec kTMCRFields[] = {
    {"TestRegisterAdd", 4, 0, RW, 0b00000, 0, nullptr, kTestRegisterAddValues, "Selects what will be accessed through the TMDR register             (TM:5-35)"},
};

// The seven fields fill the word without gaps or overlaps. DPLL_ClkSource is the one with a rule,
// and the rule tests HCR, so changing HCR changes what applies in this register.
constexpr FieldSpec kCMCRFields[] = {
    {"CTR1_ClkSource", 15, 14, RW, 0b00,  0, nullptr,                kCTR1_ClkSourceValues, "Selects the source for the CTR1 clock                               (TM:5-36)"},
    {"CTR0_ClkSource", 13, 12, RW, 0b00,  0, nullptr,                kCTR1_ClkSourceValues, "Selects the source for the CTR0 clock                               (TM:5-36)"},
    {"BRG1_ClkSource", 11, 10, RW, 0b00,  0, nullptr,                kBRG1_ClkSourceValues, "Source for BRG1 clock (only change while BRG1 is disabled !!)       (TM:5-37)"},
    {"BRG0_ClkSource", 9,  8,  RW, 0b00,  0, nullptr,                kBRG1_ClkSourceValues, "Source for BRG0 clock (only change while BRG0 is disabled !!)       (TM:5-37)"},
    {"DPLL_ClkSource", 7,  6,  RW, 0b00,  0, &kDPLL_ModeNotDisabled, kDPLL_ClkSourceValues, "Source for DPLL clock (only change while DPLL is disabled !!)       (TM:5-37)"},
    {"TxClkSource",    5,  3,  RW, 0b000, 0, nullptr,                kTxClkSourceValues,    "Source for Transmit clock (only change while Tx is disabled)        (TM:5-37)"},
    {"RxClkSource",    2,  0,  RW, 0b000, 0, nullptr,                kTxClkSourceValues,    "Source for Receive clock (only change while Rx is disabled)         (TM:5-37)"},
};

// Two pairs of rows share bits. CTR0_Divisor and CTR1_DivisorCTR0 are both bits 15 and 14: with
// SameAsCTR0 both apply and setting one sets the other. DPLL_Divisor and CTR1_DivisorDPLL share
// bits 11 and 10 in the same way. AcceptCodeViol and DPLL_Divisor stand before DPLL_Mode, which
// decides about them, so the list order does not follow the dependencies.
constexpr FieldSpec kHCRFields[] = {
    {"CTR0_Divisor",     15, 14, RW, 0b00, 0,           nullptr,                       kCTR0_DivisorValues,           "Selects the divisor for CTR0 (CTR0 is a divide-by-N)                (TM:5-40)"},
    {"CTR1_DivisorCTR0", 15, 14, RW, 0b00, 0,           &kCTR1_DivisorSelIsSameAsCTR0, kCTR0_DivisorValues,           "Selects the divisor for CTR1 (CTR1 is a divide-by-N)                (TM:5-40)"},
    {"CTR1_DivisorSel",  13, 13, RW, 0b0,  kDependants, nullptr,                       kSameAsCTR0SameAsDPLL,         "Selects the CTR0 or DPLL divisor to be used as CTR1 divisor         (TM:5-40)"},
    {"AcceptCodeViol",   12, 12, RW, 0b0,  0,           &kDPLL_ModeBiphase,            kNoYes,                        "Inhibits/allows the DPLL to recognize code violations               (TM:5-40)"},
    {"DPLL_Divisor",     11, 10, RW, 0b00, 0,           &kDPLL_ModeNotDisabled,        kDPLL_DivisorValues,           "DPLL clock is N times the data rate                                 (TM:5-40)"},
    {"CTR1_DivisorDPLL", 11, 10, RW, 0b00, 0,           &kCTR1_DivisorSelIsSameAsDPLL, kCTR0_DivisorValues,           "Selects the divisor for CTR1 (CTR1 is a divide-by-N)                (TM:5-40)"},
    {"DPLL_Mode",        9,  8,  RW, 0b00, kDependants, nullptr,                       kDPLL_ModeValues,              "Controls the mode of operation of the DPLL                          (TM:5-40)"},
    {"TxACK_PinControl", 7,  6,  RW, 0b00, kDependants, nullptr,                       kTxACK_PinControlValues,       "Controls the function of the /TxACK pin                             (TM:5-40)"},
    {"BRG1_SingleCont",  5,  5,  RW, 0b0,  0,           nullptr,                       kContinuousModeSinglCycleMode, "Controls the operation of the counter in BRG1                       (TM:5-40)"},
    {"BRG1_Enable",      4,  4,  RW, 0b0,  0,           nullptr,                       kNoYes,                        "Enables the Baud Rate Generator 1                                   (TM:5-41)"},
    {"RxACK_PinControl", 3,  2,  RW, 0b00, kDependants, nullptr,                       kRxACK_PinControlValues,       "Controls the function of the /RxACK pin                             (TM:5-41)"},
    {"BRG0_SingleCont",  1,  1,  RW, 0b0,  0,           nullptr,                       kContinuousModeSinglCycleMode, "Controls the operation of the counter in BRG0                       (TM:5-41)"},
    {"BRG0_Enable",      0,  0,  RW, 0b0,  0,           nullptr,                       kNoYes,                        "Enables the Baud Rate Generator 0                                   (TM:5-41)"},
};

// InterruptCode is a part of ModifiedVector, not a neighbour: bits 11 to 9 lie within bits 15 to
// 8. With 0x26 in the high byte the vector reads 0x26 and the code reads 011, TxData. The code has
// no rule and applies even when the vector fields do not.
constexpr FieldSpec kIVRFields[] = {
    {"ModifiedVector",   15, 8, RO, 0,     kNumeric, &kIntVectControlIsEnabled, kVectorExamples, "Modified interrupt vector (base vector + interrupt code)            (TM:5-43)"},
    {"InterruptCode",    11, 9, RO, 0b000, 0,        nullptr,                   kInterruptCodeValues,  "Code for the interrupt being serviced                               (TM:5-43)"},
    {"IntVectCtrlField", 7,  0, RW, 0,     kNumeric, &kIntVectControlIsEnabled, kVectorExamples, "Base interrupt vector (as written by the CPU)                       (TM:5-43)"},
};

// Five two-bit fields and two three-bit fields fill the 16 bits exactly. None has a rule, so the
// pin functions can be set in any mode.
constexpr FieldSpec kIOCRFields[] = {
    {"CTS_PinControl",   15, 14, RW, 0b00,  0, nullptr, kCTS_PinControlValues,   "Controls the function of the /CTS pin                               (TM:5-45)"},
    {"DCD_PinControl",   13, 12, RW, 0b00,  0, nullptr, kDCD_PinControlValues,   "Controls the function of the /DCD pin                               (TM:5-45)"},
    {"TxREQ_PinControl", 11, 10, RW, 0b00,  0, nullptr, kTxREQ_PinControlValues, "Controls the function of the /TxREQ pin                             (TM:5-45)"},
    {"RxREQ_PinControl", 9,  8,  RW, 0b00,  0, nullptr, kRxREQ_PinControlValues, "Controls the function of the /RxREQ pin                             (TM:5-45)"},
    {"TxD_PinControl",   7,  6,  RW, 0b00,  0, nullptr, kTxD_PinControlValues,   "Controls the function of the TxD pin                                (TM:5-45)"},
    {"TxC_PinControl",   5,  3,  RW, 0b000, 0, nullptr, kTxC_PinControlValues,   "Controls the function of the /TxC pin                               (TM:5-45)"},
    {"RxC_PinControl",   2,  0,  RW, 0b000, 0, nullptr, kRxC_PinControlValues,   "Controls the function of the /RxC pin                               (TM:5-46)"},
};

// Three rows form a chain: IntVectControl has to be Enabled for VectIncludeStat to apply, and
// VectIncludeStat has to be Yes for VIS_Level. IE_Command acts on the six enable bits 5 to 0,
// which are also fields of their own. Bit 8 has no row, so the defined bits are 0xFEFF.
constexpr FieldSpec kICRFields[] = {
    {"MasterIntEnable",  15, 15, RW,  0b0,   0,           nullptr,                   kNoYes,            "Master Enable for the interrupt logic                               (TM:5-48)"},
    {"LowerChainIntCtl", 14, 14, RW,  0b0,   0,           nullptr,                   kEnabledDisabled,  "Controls any lower priority external interrupt with daisy-chain     (TM:5-48)"},
    {"IntVectControl",   13, 13, RW,  0b0,   kDependants, nullptr,                   kEnabledDisabled,  "Controls whether INTACK cycles return interrupt vectors             (TM:5-48)"},
    {"VectIncludeStat",  12, 12, RW,  0b0,   kDependants, &kIntVectControlIsEnabled, kNoYes,            "Controls whether INTACK vectors include status information          (TM:5-48)"},
    {"VIS_Level",        11, 9,  RW,  0b000, 0,           &kVectIncludeStatIsYes,    kVIS_LevelValues,  "Defines the level of status information encoded in INTACK vector    (TM:5-48)"},
    {"IE_Command",       7,  6,  WOC, 0b00,  0,           nullptr,                   kIE_CommandValues, "Command field for the 6 IE bits (Interrupt Enable)                  (TM:5-49)"},
    {"RxStatusIE",       5,  5,  RW,  0b0,   0,           nullptr,                   kNoYes,            "Enable bit for receive status interrupts                            (TM:5-49)"},
    {"RxDataIE",         4,  4,  RW,  0b0,   0,           nullptr,                   kNoYes,            "Enable bit for receive data interrupts                              (TM:5-49)"},
    {"TxStatusIE",       3,  3,  RW,  0b0,   0,           nullptr,                   kNoYes,            "Enable bit for transmit status interrupts                           (TM:5-49)"},
    {"TxDataIE",         2,  2,  RW,  0b0,   0,           nullptr,                   kNoYes,            "Enable bit for transmit data interrupts                             (TM:5-49)"},
    {"IO_StatusIE",      1,  1,  RW,  0b0,   0,           nullptr,                   kNoYes,            "Enable bit for I/O status interrupts                                (TM:5-49)"},
    {"DeviceStatusIE",   0,  0,  RW,  0b0,   0,           nullptr,                   kNoYes,            "Enable bit for device status interrupts                             (TM:5-50)"},
};

// Two bytes with the same layout: a two-bit command, then six sources in the same order. A
// source's IUS bit is therefore its IP bit shifted left by 8, for example RxDataIP on bit 4 and
// RxDataIUS on bit 12. The command lists differ, because code 01 does nothing for IUS but resets
// both kinds for IP.
constexpr FieldSpec kDCCRFields[] = {
    {"IUS_Command",     15, 14, WOC, 0b00, 0, nullptr, kIUS_CommandValues, "Command field for the 6 IUS bits (Interrupt Under Service)          (TM:5-51)"},
    {"RxStatusIUS",     13, 13, RW,  0b0,  0, nullptr, kNoYes,             "IUS (Interrupt Under Service) bit for receive status interrupts     (TM:5-51)"},
    {"RxDataIUS",       12, 12, RW,  0b0,  0, nullptr, kNoYes,             "IUS (Interrupt Under Service) bit for receive data interrupts       (TM:5-51)"},
    {"TxStatusIUS",     11, 11, RW,  0b0,  0, nullptr, kNoYes,             "IUS (Interrupt Under Service) bit for transmit status interrupts    (TM:5-51)"},
    {"TxDataIUS",       10, 10, RW,  0b0,  0, nullptr, kNoYes,             "IUS (Interrupt Under Service) bit for transmit data interrupts      (TM:5-51)"},
    {"IO_StatusIUS",    9,  9,  RW,  0b0,  0, nullptr, kNoYes,             "IUS (Interrupt Under Service) bit for I/O status interrupts         (TM:5-52)"},
    {"DeviceStatusIUS", 8,  8,  RW,  0b0,  0, nullptr, kNoYes,             "IUS (Interrupt Under Service) bit for device status interrupts      (TM:5-52)"},
    {"IP_Command",      7,  6,  WOC, 0b00, 0, nullptr, kIP_CommandValues,  "Command field for the 6 IP bits (Interrupt Pending)                 (TM:5-52)"},
    {"RxStatusIP",      5,  5,  RW,  0b0,  0, nullptr, kNoYes,             "Detect receive status interrupt condition                           (TM:5-52)"},
    {"RxDataIP",        4,  4,  RW,  0b0,  0, nullptr, kNoYes,             "IP bit for receive data interrupt                                   (TM:5-53)"},
    {"TxStatusIP",      3,  3,  RW,  0b0,  0, nullptr, kNoYes,             "IP bit for transmit status interrupt                                (TM:5-53)"},
    {"TxDataIP",        2,  2,  RW,  0b0,  0, nullptr, kNoYes,             "IP bit for transmit data interrupt                                  (TM:5-53)"},
    {"IO_StatusIP",     1,  1,  RW,  0b0,  0, nullptr, kNoYes,             "IP bit for I/O status interrupt                                     (TM:5-53)"},
    {"DeviceStatusIP",  0,  0,  RW,  0b0,  0, nullptr, kNoYes,             "IP bit for device status interrupt                                  (TM:5-53)"},
};

// Six pins take two bits each: the upper bit has a status row and a command row, the lower one
// shows the pin. Then come four latches with one bit each, again with two rows. Rows on the same
// bit still get separate numbers, so RxC_TransStat is field 1, RxC_TransCmd field 2 and
// RxC_PinStatus field 3.
constexpr FieldSpec kMISRFields[] = {
    {"RxC_TransStat",   15, 15, RO,  0b0, 0, nullptr,                kUnLatchedLatched,      "Status bit for transition latch on /RxC pin                         (TM:5-54)"},
    {"RxC_TransCmd",    15, 15, WOC, 0b0, 0, nullptr,                kNullCommandResetLatch, "Command bit for transition latch on /RxC pin                        (TM:5-54)"},
    {"RxC_PinStatus",   14, 14, RO,  0b0, 0, nullptr,                kZeroOne,               "Status of /RxC pin - latched - controlled by RxC_TransCmd           (TM:5-54)"},
    {"TxC_TransStat",   13, 13, RO,  0b0, 0, nullptr,                kUnLatchedLatched,      "Status bit for transition latch on /TxC pin                         (TM:5-54)"},
    {"TxC_TransCmd",    13, 13, WOC, 0b0, 0, nullptr,                kNullCommandResetLatch, "Command bit for transition latch on /TxC pin                        (TM:5-54)"},
    {"TxC_PinStatus",   12, 12, RO,  0b0, 0, nullptr,                kZeroOne,               "Status of /TxC pin - latched - controlled by TxC_TransCmd           (TM:5-54)"},
    {"RxREQ_TransStat", 11, 11, RO,  0b0, 0, nullptr,                kUnLatchedLatched,      "Status bit for transition latch on /RxREQ pin                       (TM:5-55)"},
    {"RxREQ_TransCmd",  11, 11, WOC, 0b0, 0, nullptr,                kNullCommandResetLatch, "Command bit for transition latch on /RxREQ pin                      (TM:5-55)"},
    {"RxREQ_PinStatus", 10, 10, RO,  0b0, 0, nullptr,                kZeroOne,               "Status of /RxREQ pin - latched - controlled by RxREQ_TransCmd       (TM:5-55)"},
    {"TxREQ_TransStat", 9,  9,  RO,  0b0, 0, nullptr,                kUnLatchedLatched,      "Status bit for transition latch on /TxREQ pin                       (TM:5-55)"},
    {"TxREQ_TransCmd",  9,  9,  WOC, 0b0, 0, nullptr,                kNullCommandResetLatch, "Command bit for transition latch on /TxREQ pin                      (TM:5-55)"},
    {"TxREQ_PinStatus", 8,  8,  RO,  0b0, 0, nullptr,                kZeroOne,               "Status of /TxREQ pin - latched - controlled by TxREQ_TransCmd       (TM:5-55)"},
    {"DCD_TransStat",   7,  7,  RO,  0b0, 0, nullptr,                kUnLatchedLatched,      "Status bit for transition latch on /DCD pin                         (TM:5-55)"},
    {"DCD_TransCmd",    7,  7,  WOC, 0b0, 0, nullptr,                kNullCommandResetLatch, "Command bit for transition latch on /DCD pin                        (TM:5-55)"},
    {"DCD_PinStatus",   6,  6,  RO,  0b0, 0, nullptr,                kZeroOne,               "Status of /DCD pin - latched - controlled by DCD_TransCmd           (TM:5-55)"},
    {"CTS_TransStat",   5,  5,  RO,  0b0, 0, nullptr,                kUnLatchedLatched,      "Status bit for transition latch on /CTS pin                         (TM:5-56)"},
    {"CTS_TransCmd",    5,  5,  WOC, 0b0, 0, nullptr,                kNullCommandResetLatch, "Command bit for transition latch on /CTS pin                        (TM:5-56)"},
    {"CTS_PinStatus",   4,  4,  RO,  0b0, 0, nullptr,                kZeroOne,               "Status of /CTS pin - latched - controlled by CTS_TransCmd           (TM:5-56)"},
    {"RCC_OverStat",    3,  3,  RO,  0b0, 0, &kRxCountLimitNot0,     kUnLatchedLatched,      "Status bit for Receive Character Count Overflow latch               (TM:5-56)"},
    {"RCC_OverCmd",     3,  3,  WOC, 0b0, 0, &kRxCountLimitNot0,     kNullCommandResetLatch, "Command bit for Receive Character Count Overflow latch              (TM:5-56)"},
    {"DPLL_LatchStat",  2,  2,  RO,  0b0, 0, &kDPLL_ModeNotDisabled, kUnLatchedLatched,      "Status bit for 'DPLL Synchro lost' latch                            (TM:5-56)"},
    {"DPLL_LatchCmd",   2,  2,  WOC, 0b0, 0, &kDPLL_ModeNotDisabled, kNullCommandResetLatch, "Command bit for 'DPLL Synchro lost' latch                           (TM:5-56)"},
    {"BRG1_ZC_Stat",    1,  1,  RO,  0b0, 0, nullptr,                kUnLatchedLatched,      "Status bit for Baud Rate Generator 1 Zero-Count-reached latch       (TM:5-56)"},
    {"BRG1_ZC_Cmd",     1,  1,  WOC, 0b0, 0, nullptr,                kNullCommandResetLatch, "Command bit for Baud Rate Generator 1 Zero-Count-reached latch      (TM:5-56)"},
    {"BRG0_ZC_Stat",    0,  0,  RO,  0b0, 0, nullptr,                kUnLatchedLatched,      "Status bit for Baud Rate Generator 0 Zero-Count-reached latch       (TM:5-56)"},
    {"BRG0_ZC_Cmd",     0,  0,  WOC, 0b0, 0, nullptr,                kNullCommandResetLatch, "Command bit for Baud Rate Generator 0 Zero-Count-reached latch      (TM:5-56)"},
};

// The layout follows MISR: a pin's two edge bits here are the same two bits that hold its latch
// and state there, and bits 3 to 0 belong to the same four latches. RxC, for example, has bits 15
// and 14 in both registers.
constexpr FieldSpec kSICRFields[] = {
    {"RxC_Interrupts",   15, 14, RW, 0b00, 0, nullptr,                kRxC_InterruptsValues, "Edge(s) on /RxC will cause I/O status interrupts                    (TM:5-58)"},
    {"TxC_Interrupts",   13, 12, RW, 0b00, 0, nullptr,                kRxC_InterruptsValues, "Edge(s) on /TxC will cause I/O status interrupts                    (TM:5-58)"},
    {"RxREQ_Interrupts", 11, 10, RW, 0b00, 0, nullptr,                kRxC_InterruptsValues, "Edge(s) on /RxREQ will cause I/O status interrupts                  (TM:5-58)"},
    {"TxREQ_Interrupts", 9,  8,  RW, 0b00, 0, nullptr,                kRxC_InterruptsValues, "Edge(s) on /TxREQ will cause I/O status interrupts                  (TM:5-58)"},
    {"DCD_Interrupts",   7,  6,  RW, 0b00, 0, nullptr,                kRxC_InterruptsValues, "Edge(s) on /DCD will cause I/O status interrupts                    (TM:5-58)"},
    {"CTS_Interrupts",   5,  4,  RW, 0b00, 0, nullptr,                kRxC_InterruptsValues, "Edge(s) on /CTS will cause I/O status interrupts                    (TM:5-58)"},
    {"RCC_OverflowIE",   3,  3,  RW, 0b0,  0, nullptr,                kNoYes,                "Overflow of Rx Character Counter causes device status interrupts    (TM:5-59)"},
    {"DPLL_SyncIE",      2,  2,  RW, 0b0,  0, &kDPLL_ModeNotDisabled, kNoYes,                "DPLL lost synchronization generates device status interrupts        (TM:5-59)"},
    {"BRG1_ZC_IE",       1,  1,  RW, 0b0,  0, nullptr,                kNoYes,                "Zero count condition of BRG1 generates device status interrupts     (TM:5-59)"},
    {"BRG0_ZC_IE",       0,  0,  RW, 0b0,  0, nullptr,                kNoYes,                "Zero count condition of BRG0 generates device status interrupts     (TM:5-59)"},
};

// Read-only, while the transmitter's counterpart, TDR, is write-only. Each has one 16-bit field
// whose list offers the placeholder alone.
constexpr FieldSpec kRDRFields[] = {
    {"RxDataReg", 15, 0, RO, 0, kNumeric, nullptr, kDataPlaceholder, "Receive Data                                                        (TM:5-60)"},
};

// The CRC fields apply outside the asynchronous modes, and RxParitySense applies once RxParity,
// two rows further down, is enabled. Bit 8 has no row here, so the defined bits are 0xFEFF; in TMR
// that bit is TxCRC_On_EOF_EOM.
constexpr FieldSpec kRMRFields[] = {
    {"RxDataDecode",     15, 13, RW, 0b000, 0,           nullptr,                 kRxDataDecodeValues,     "Selects the data decoding method used by the receiver               (TM:5-62)"},
    {"RxCRC_Polynomial", 12, 11, RW, 0b00,  0,           &kRxModeNotInAsyncModes, kRxCRC_PolynomialValues, "Selects the CRC polynomial for the Receive CRC checker              (TM:5-62)"},
    {"RxCRC_PresetVal",  10, 10, RW, 0b0,   0,           &kRxModeNotInAsyncModes, kZerosOnes,              "Selects the preset value for the Receive CRC checker                (TM:5-62)"},
    {"RxCRC_Enable",     9,  9,  RW, 0b0,   0,           &kRxModeNotInAsyncModes, kNoYes,                  "Enables the Receive CRC checker                                     (TM:5-62)"},
    {"RxParitySense",    7,  6,  RW, 0b00,  0,           &kRxParityIsEnabled,     kRxParitySenseValues,    "Selects the type of parity to be checked in the receive data        (TM:5-63)"},
    {"RxParity",         5,  5,  RW, 0b0,   kDependants, nullptr,                 kDisabledEnabled,        "Controls the checking of parity on receive data                     (TM:5-63)"},
    {"RxCharLength",     4,  2,  RW, 0b000, 0,           nullptr,                 kRxCharLengthValues,     "Selects the Rx character length                                     (TM:5-63)"},
    {"RxEnable",         1,  0,  RW, 0b00,  0,           nullptr,                 kRxEnableValues,         "Enables the receiver                                                (TM:5-63)"},
};

// Writing and reading differ in the top bits: RxCommand takes bits 15 to 12, where a read shows
// the two byte error bits and the start of no other field. Bit 8 is ShortFrame in HDLC and CV_Pol
// in AsyncCodeViol, with reset value 1 in both rows. Bit 5 is Break or Abort depending on the
// mode. RxCommand carries both marks because applying it can change the level that the RICR rules
// test.
constexpr FieldSpec kRCSRFields[] = {
    {"SecondByteInErr",  15, 15, RO,  0b0,    0,                       nullptr,                 kNoYes,                   "2nd Rx byte contains error status (to be used with care)            (TM:5-66)"},
    {"FirstByteInErr",   14, 14, RO,  0b0,    0,                       nullptr,                 kNoYes,                   "1st Rx byte contains error status                                   (TM:5-66)"},
    {"RxCommand",        15, 12, WOC, 0b0000, kDependants | kRxAction, nullptr,                 kRxCommandValues,         "Miscellaneous commands for the receiver                             (TM:5-66)"},
    {"ResidueCode",      11, 9,  RO,  0b000,  0,                       &kRxModeIsHDLC,          kResidueCodeValues,       "Number of valid data bits in last byte of a Rx HDLC frame           (TM:5-66)"},
    {"ShortFrame",       8,  8,  RO,  0b1,    0,                       &kRxModeIsHDLC,          kNoYes,                   "Reports the length status of a Rx HDLC frame                        (TM:5-66)"},
    {"CV_Pol",           8,  8,  RO,  0b1,    0,                       &kRxModeIsAsyncCodeViol, kNoYes,                   "Reports the polarity of a Rx code violation                         (TM:5-66)"},
    {"ExitHuntLatch",    7,  7,  RO,  0b0,    0,                       nullptr,                 kUnLatchedLatched,        "Reports the hunt mode status of the receiver (latched)              (TM:5-67)"},
    {"ExitHuntCmd",      7,  7,  WOC, 0b0,    0,                       nullptr,                 kNullCommandResetLatch,   "Opens the latch for the hunt mode status of the receiver            (TM:5-67)"},
    {"RxIdleLatch",      6,  6,  RO,  0b0,    0,                       nullptr,                 kUnLatchedLatched,        "Reports the idle line condition of the receiver (latched)           (TM:5-67)"},
    {"RxIdleCmd",        6,  6,  WOC, 0b0,    0,                       nullptr,                 kNullCommandResetLatch,   "Opens the latch for the idle line condition of the receiver         (TM:5-67)"},
    {"RxBreakLatch",     5,  5,  RO,  0b0,    0,                       &kRxModeInAsyncModes,    kUnLatchedLatched,        "Reports reception of a Break by the receiver in Async modes         (TM:5-68)"},
    {"RxBreakCmd",       5,  5,  WOC, 0b0,    0,                       &kRxModeInAsyncModes,    kNullCommandResetLatch,   "Opens the latch for the reception of a Break by the receiver        (TM:5-68)"},
    {"RxAbortLatch",     5,  5,  RO,  0b0,    0,                       &kRxModeIsHDLC,          kUnLatchedLatched,        "Reports reception of an Abort by the receiver in HDLC (7 Ones)      (TM:5-68)"},
    {"RxAbortCmd",       5,  5,  WOC, 0b0,    0,                       &kRxModeIsHDLC,          kNullCommandResetLatch,   "Opens the latch for the reception of an abort by the receiver       (TM:5-68)"},
    {"RxCV_EOF_Latch",   4,  4,  RO,  0b0,    0,                       &kRxModeCvEofModes,      kUnLatchedLatched,        "Reports reception of a CV, EOT, or EOF by the receiver              (TM:5-68)"},
    {"RxCV_EOF_Cmd",     4,  4,  WOC, 0b0,    0,                       &kRxModeCvEofModes,      kNullCommandResetLatch,   "Opens the latch for the reception of a CV, EOT, or EOF by the Rx    (TM:5-68)"},
    {"CRC_FrameError",   3,  3,  RO,  0b0,    0,                       nullptr,                 kNoYes,                   "Reports reception of either a CRC or a framing error                (TM:5-68)"},
    {"ParityErrorLatch", 2,  2,  RO,  0b0,    0,                       nullptr,                 kUnLatchedLatched,        "Reports the parity error status of the receiver                     (TM:5-69)"},
    {"ParityErrorCmd",   2,  2,  WOC, 0b0,    0,                       nullptr,                 kNullCommandResetLatch,   "Opens the latch for the parity error status of the receiver         (TM:5-69)"},
    {"RxOverrunLatch",   1,  1,  RO,  0b0,    0,                       nullptr,                 kUnLatchedLatched,        "Reports the overrun status of the Receive FIFO                      (TM:5-69)"},
    {"RxOverrunCmd",     1,  1,  WOC, 0b0,    0,                       nullptr,                 kNullCommandResetLatch,   "Opens the latch for the overrun status of the Receive FIFO          (TM:5-69)"},
    {"RxCharAvailable",  0,  0,  RO,  0b0,    0,                       nullptr,                 kFIFO_EmptyFIFO_NotEmpty, "Reports the non-empty status of the receive FIFO                    (TM:5-70)"},
};

// The first three rows are one byte, bits 15 to 8, seen in three ways; the receiver's selected
// level decides which applies. The fill level can be read but not set, while the other two are
// settable. Bits 7, 6, 5, 4, 2 and 1 enable interrupts for the latches that RCSR has on the same
// bits.
constexpr FieldSpec kRICRFields[] = {
    {"RxFIFO_FillLevel", 15, 8, RO, 0,   kNumeric, &kRxLevelIs1, kFillLevelExamples,      "N bytes are present in the Receive FIFO                             (TM:5-70)"},
    {"RxFIFO_IntLevel",  15, 8, RW, 0,   kNumeric, &kRxLevelIs2, kRequestLevelExamples,       "N+1 bytes must be present in RxFIFO before interrupt request        (TM:5-70)"},
    {"RxFIFO_DMA_Level", 15, 8, RW, 0,   kNumeric, &kRxLevelIs3, kRequestLevelExamples,       "N+1 bytes must be present in RxFIFO before DMA request              (TM:5-70)"},
    {"ExitHuntIE",       7,  7, RW, 0b0, 0,        nullptr,      kNoYes,                       "Enables Rx status interrupts when the Rx exits the hunt mode        (TM:5-73)"},
    {"RxIdleIE",         6,  6, RW, 0b0, 0,        nullptr,      kNoYes,                       "Enables Rx status interrupts when receiving an idle condition       (TM:5-73)"},
    {"RxBreakAbortIE",   5,  5, RW, 0b0, 0,        nullptr,      kNoYes,                       "Enables Rx status interrupts when receiving break or abort          (TM:5-73)"},
    {"RxCV_EOF_EOT_IE",  4,  4, RW, 0b0, 0,        nullptr,      kNoYes,                       "Enables Rx status interrupts when reading CV/EOT/EOF from RxFIFO    (TM:5-73)"},
    {"StatusOn",         3,  3, RW, 0b0, 0,        nullptr,      kBytesWords,                  "Selects status and interrupts on bytes or words                     (TM:5-73)"},
    {"ParityErrorIE",    2,  2, RW, 0b0, 0,        nullptr,      kNoYes,                       "Enables Rx status interrupts when reading parity error from RxFIFO  (TM:5-74)"},
    {"RxOverrunIE",      1,  1, RW, 0b0, 0,        nullptr,      kNoYes,                       "Enables Rx status interrupts when reading overrun from RxFIFO       (TM:5-74)"},
    {"TC0R_ReadCountTC", 0,  0, RW, 0b0, 0,        nullptr,      kTimeConstTC0RCurrentValTC0R, "Controls the data read from the TC0R                                (TM:5-74)"},
};

// The mode decides how the word is divided: one sync byte in the high half, two sync bytes, one
// station address in the low half, or a 16-bit address. In a receiver mode that none of the rules
// names, such as Asynchronous, no field of this register applies.
constexpr FieldSpec kRSRFields[] = {
    {"RxMonoSyncBits", 15, 8, RW, 0, kNumeric, &kRxModeIsMonosync,           kPattern8Examples, "Holds the SYNC character for the receiver in Monosync               (TM:5-75)"},
    {"RxBisyncSYN0",   7,  0, RW, 0, kNumeric, &kRxModeInBisyncTranspBisync, kPattern8Examples, "Holds SYN0 character (received first) for the Receiver in Bisync    (TM:5-75)"},
    {"RxBisyncSYN1",   15, 8, RW, 0, kNumeric, &kRxModeInBisyncTranspBisync, kPattern8Examples, "Holds SYN1 character (received second) for the Receiver in Bisync   (TM:5-75)"},
    {"RxAddress8",     7,  0, RW, 0, kNumeric, &kRxModeIsHDLC,               kPattern8Examples, "HDLC single-byte station address                                    (TM:5-75)"},
    {"RxAddress16",    15, 0, RW, 0, kNumeric, &kRxModeIs802_3,              kPattern16Examples,    "802.3 16-bit station address                                        (TM:5-75)"},
};

// Carries both marks: the value is a free number, and whether it is 0 decides about the character
// count fields in CCSR and MISR.
constexpr FieldSpec kRCLRFields[] = {
    {"RxCountLimit", 15, 0, RW, 0, kDependants | kNumeric, nullptr, kRxCountLimitValues, "Holds the starting count for the Receive Character Counter          (TM:5-76)"},
};

constexpr FieldSpec kRCCRFields[] = {
    {"RxCharCount", 15, 0, RW, 0, kNumeric, nullptr, kCount16Examples, "Contains the word at the top of the Receive Character Count FIFO    (TM:5-77)"},
};

constexpr FieldSpec kTC0RFields[] = {
    {"TimeConst0", 15, 0, RW, 0, kNumeric, nullptr, kConstantExamples, "Holds the time constant used by BRG0                                (TM:5-78)"},
};

constexpr FieldSpec kTDRFields[] = {
    {"TxDataReg", 15, 0, WO, 0, kNumeric, nullptr, kDataPlaceholder, "Transmit data                                                       (TM:5-79)"},
};

// The layout matches RMR bit for bit, with bit 8 used in addition, so the 16 bits are filled. The
// lists for encoding, polynomial, parity and character length are the receiver's; a changed entry
// shows in both registers.
constexpr FieldSpec kTMRFields[] = {
    {"TxDataEncoding",   15, 13, RW, 0b000, 0,           nullptr,                 kRxDataDecodeValues,     "Data encoding method used by the transmitter                        (TM:5-80)"},
    {"TxCRC_Polynomial", 12, 11, RW, 0b00,  0,           &kTxModeNotInAsyncModes, kRxCRC_PolynomialValues, "Selects the CRC polynomial used by the Transmit CRC generator       (TM:5-81)"},
    {"TxCRC_PresetVal",  10, 10, RW, 0b0,   0,           &kTxModeNotInAsyncModes, kZerosOnes,              "Selects the preset value for the Transmit CRC generator             (TM:5-81)"},
    {"TxCRC_Enable",     9,  9,  RW, 0b0,   0,           &kTxModeNotInAsyncModes, kNoYes,                  "Enables the Transmit CRC generator                                  (TM:5-81)"},
    {"TxCRC_On_EOF_EOM", 8,  8,  RW, 0b0,   0,           &kTxModeNotInAsyncModes, kNoYes,                  "Enables the Tx to automatically send CRC after byte marked with EOF (TM:5-81)"},
    {"TxParitySense",    7,  6,  RW, 0b00,  0,           &kTxParityIsEnabled,     kRxParitySenseValues,    "Type of parity to be appended to the transmit data                  (TM:5-82)"},
    {"TxParity",         5,  5,  RW, 0b0,   kDependants, nullptr,                 kDisabledEnabled,        "Controls the transmit parity                                        (TM:5-82)"},
    {"TxCharLength",     4,  2,  RW, 0b000, 0,           nullptr,                 kRxCharLengthValues,     "Selects the Tx character length                                     (TM:5-82)"},
    {"TxEnable",         1,  0,  RW, 0b00,  0,           nullptr,                 kTxEnableValues,         "Enables the transmitter                                             (TM:5-82)"},
};

// TxIdleLineCond is marked kDependants because kTxHDLCWithFlagIdle tests it for a field of CMR.
// The latches on bits 7 to 3 and bit 1 have a status row and a command row; AllSent and TxBuffer
// can only be read. Bit 11 has no row, so the defined bits are 0xF7FF.
constexpr FieldSpec kTCSRFields[] = {
    {"TxCommand",        15, 12, WOC, 0b0000, kDependants | kTxAction, nullptr,              kTxCommandValues,       "Miscellaneous commands for the transmitter                          (TM:5-85)"},
    {"TxIdleLineCond",   10, 8,  RW,  0b000,  kDependants,             nullptr,              kTxIdleLineCondValues,  "Idle line condition for the transmitter                             (TM:5-85)"},
    {"TxPreambleSentLt", 7,  7,  RO,  0b0,    0,                       &kPreambleEnabled,    kUnLatchedLatched,      "Indicates completion of the preamble transmission                   (TM:5-86)"},
    {"TxPreambleSentCd", 7,  7,  WOC, 0b0,    0,                       &kPreambleEnabled,    kNullCommandResetLatch, "Opens the latch for completion of the preamble transmission         (TM:5-86)"},
    {"TxIdleSentLatch",  6,  6,  RO,  0b0,    0,                       nullptr,              kUnLatchedLatched,      "Indicates completion of the idle line transmission                  (TM:5-86)"},
    {"TxIdleSentCmd",    6,  6,  WOC, 0b0,    0,                       nullptr,              kNullCommandResetLatch, "Opens the latch for completion of the idle line transmission        (TM:5-86)"},
    {"TxAbortSentLatch", 5,  5,  RO,  0b0,    0,                       nullptr,              kUnLatchedLatched,      "Indicates completion of an abort transmission                       (TM:5-86)"},
    {"TxAbortSentCmd",   5,  5,  WOC, 0b0,    0,                       nullptr,              kNullCommandResetLatch, "Opens the latch for completion of an abort transmission             (TM:5-86)"},
    {"TxEOF_EOT_SentLt", 4,  4,  RO,  0b0,    0,                       nullptr,              kUnLatchedLatched,      "Indicates completion of transmission of the closing flag or SYNC    (TM:5-86)"},
    {"TxEOF_EOT_SentCd", 4,  4,  WOC, 0b0,    0,                       nullptr,              kNullCommandResetLatch, "Opens the latch for completion of a closing flag or SYNC Tx         (TM:5-86)"},
    {"TxCRC_SentLatch",  3,  3,  RO,  0b0,    0,                       nullptr,              kUnLatchedLatched,      "Indicates completion of the transmission of the CRC                 (TM:5-86)"},
    {"TxCRC_SentCmd",    3,  3,  WOC, 0b0,    0,                       nullptr,              kNullCommandResetLatch, "Opens the latch for completion of CRC transmission                  (TM:5-86)"},
    {"AllSent",          2,  2,  RO,  0b0,    0,                       &kTxModeInAsyncModes, kNoYes,                 "The last stop bit has reached the transmit data pin (async modes)   (TM:5-87)"},
    {"TxUnderrunLatch",  1,  1,  RO,  0b0,    0,                       nullptr,              kUnLatchedLatched,      "Indicates when the transmit FIFO underruns                          (TM:5-87)"},
    {"TxUnderrunCmd",    1,  1,  WOC, 0b0,    0,                       nullptr,              kNullCommandResetLatch, "Opens the latch for transmit FIFO underruns indication              (TM:5-87)"},
    {"TxBuffer",         0,  0,  RO,  0b1,    0,                       nullptr,              kNotEmptyEmpty,         "Reports the empty status of the transmit FIFO                       (TM:5-87)"},
};

// The fill level resets to 0x20, which is 32 free byte locations. Reset values are given
// right-aligned, so in the register this is 0x2000. The other two rows on the same byte have reset
// value 0, so the reset value depends on the row and not just on the bits. Bits 7 to 3 and bit 1
// enable interrupts for the latches on the same bits of TCSR.
constexpr FieldSpec kTICRFields[] = {
    {"TxFIFO_FillLevel", 15, 8, RO, 0x20, kNumeric, &kTxLevelIs1, kFillLevelExamples,   "N byte locations are available in the transmit FIFO                 (TM:5-90)"},
    {"TxFIFO_IntLevel",  15, 8, RW, 0,    kNumeric, &kTxLevelIs2, kRequestLevelExamples,    "N+1 byte location must be available in TxFIFO before int. request   (TM:5-90)"},
    {"TxFIFO_DMA_Level", 15, 8, RW, 0,    kNumeric, &kTxLevelIs3, kRequestLevelExamples,    "N+1 byte locations must be available in TxFIFO before DMA request   (TM:5-90)"},
    {"TxPreambleSentIE", 7,  7, RW, 0b0,  0,        nullptr,      kNoYes,                    "Enables Tx status interrupt after transmission of preambles         (TM:5-90)"},
    {"TxIdleSentIE",     6,  6, RW, 0b0,  0,        nullptr,      kNoYes,                    "Enables Tx status interrupts at completion of idle transmission     (TM:5-90)"},
    {"TxAbortSentIE",    5,  5, RW, 0b0,  0,        nullptr,      kNoYes,                    "Enables Tx status interrupts at completion of abort transmission    (TM:5-90)"},
    {"TxEOF_EOT_SentIE", 4,  4, RW, 0b0,  0,        nullptr,      kNoYes,                    "Enables Tx status interrupts after closing flag or SYNC Tx          (TM:5-90)"},
    {"TxCRC_SentIE",     3,  3, RW, 0b0,  0,        nullptr,      kNoYes,                    "Enables Tx status interrupts at completion of CRC tramsmission      (TM:5-91)"},
    {"TxActionAtEOT",    2,  2, RW, 0b0,  0,        nullptr,      kGoForItWaitForSendCmd,    "Controls action of Tx at end of transmitted frame or message        (TM:5-91)"},
    {"TxUnderrunIE",     1,  1, RW, 0b0,  0,        nullptr,      kNoYes,                    "Enables Tx status interrupts in response to FIFO underrun           (TM:5-91)"},
    {"TC1R_ReadValue",   0,  0, RW, 0b0,  0,        nullptr,      kTimeConstantCurrentValue, "Controls the data read from the TC1R (latches the current value)    (TM:5-91)"},
};

// The sync fields have the same places as in RSR, but there are no address rows: station addresses
// are matched by the receiver.
constexpr FieldSpec kTSRFields[] = {
    {"TxMonoSyncBits", 15, 8, RW, 0, kNumeric, &kTxModeIsMonosync,           kPattern8Examples, "Holds the SYNC character for the transmitter in Monosync            (TM:5-92)"},
    {"TxBisyncSYN0",   7,  0, RW, 0, kNumeric, &kTxModeInBisyncTranspBisync, kPattern8Examples, "Holds SYN0 char. (received first) for the transmitter in Bisync     (TM:5-92)"},
    {"TxBisyncSYN1",   15, 8, RW, 0, kNumeric, &kTxModeInBisyncTranspBisync, kPattern8Examples, "Holds SYN1 char. (received second) for the transmitter in Bisync    (TM:5-92)"},
};

constexpr FieldSpec kTCLRFields[] = {
    {"TxCountLimit", 15, 0, RW, 0, kNumeric, nullptr, kCount16Examples, "Holds the starting count for the Transmit Character Counter         (TM:5-93)"},
};

constexpr FieldSpec kTCCRFields[] = {
    {"TxCharCount", 15, 0, RW, 0, kNumeric, nullptr, kCount16Examples, "Reports the current count in the Transmit Character Counter         (TM:5-94)"},
};

constexpr FieldSpec kTC1RFields[] = {
    {"TimeConst1", 15, 0, RW, 0, kNumeric, nullptr, kConstantExamples, "Holds the time constant used by BRG 1                               (TM:5-95)"},
};

// Every row is write-only. BCR_Zero has mask 0x00F8 and applies under no condition, yet its bits
// are part of the defined bits, which come to 0xC0FF. BusWidth, listed after the field it decides
// about, resets to the 8-bit bus.
constexpr FieldSpec kBCRFields[] = {
    {"SepAdd8BitBus",   15, 15, WO, 0b0,     0,           &kBusWidthIs8BitBus, kNoYes,                       "Separate Address Bus option for an 8-bit bus                        (TM:5-100)"},
    {"TriStateAllPins", 14, 14, WO, 0b0,     0,           nullptr,             kNoYes,                       "Used for testing to force all pins to a high-impedance state        (TM:5-100)"},
    {"BCR_Zero",        7,  3,  WO, 0b00000, 0,           &kNever,             kMustBeZero,                  "Must be programmed to zero                                          (TM:5-100)"},
    {"BusWidth",        2,  2,  WO, 0b0,     kDependants, nullptr,             k8BitBus16BitBus,             "Selects an 8-bit or a 16-bit bus                                    (TM:5-100)"},
    {"IntAckMode",      1,  1,  WO, 0b0,     0,           nullptr,             kSinglePulseDoublePulse,      "Program /PITACK to accept single or double pulse ack signal         (TM:5-100)"},
    {"ShiftedAddr",     0,  0,  WO, 0b0,     0,           nullptr,             kShiftLeftModeShiftRightMode, "Address decoding method used for a multiplexed bus interface        (TM:5-100)"},
};

// A row's position is the register index that places, fields and register values use, so inserting
// a row shifts the indexes after it. PlaceAgrees stops the build if a place was left behind. The
// index is not half the offset: offsets jump from 0x06 to 0x0C, so TMDR has index 4. A missing row
// would leave an empty name, which BuildRegisterNameTable rejects.
constexpr RegisterSpec kRegisterSpecs[kRegisterCount] = {
    {"CCAR", "Channel Command/Address Register                                    (TM:5-4)", 0x00, kCCARFields},
    {"CMR", "Channel Mode Register                                               (TM:5-8)", 0x02, kCMRFields},
    {"CCSR", "Channel Command/Status Register                                     (TM:5-26)", 0x04, kCCSRFields},
    {"CCR", "Channel Control Register                                            (TM:5-28)", 0x06, kCCRFields},
    {"TMDR", "Test Mode Data Register                                             (TM:5-34)", 0x0C, kTMDRFields},
    {"TMCR", "Test Mode Control Register                                          (TM:5-35)", 0x0E, kTMCRFields},
    {"CMCR", "Clock Mode Control Register                                         (TM:5-36)", 0x10, kCMCRFields},
    {"HCR", "Hardware Configuration Register                                     (TM:5-39)", 0x12, kHCRFields},
    {"IVR", "Interrupt Vector Register                                           (TM:5-42)", 0x14, kIVRFields},
    {"IOCR", "I/O Control Register                                                (TM:5-44)", 0x16, kIOCRFields},
    {"ICR", "Interrupt Control Register                                          (TM:5-47)", 0x18, kICRFields},
    {"DCCR", "Daisy-Chain Control Register                                        (TM:5-50)", 0x1A, kDCCRFields},
    {"MISR", "Miscellaneous Interrupt Status Register                             (TM:5-53)", 0x1C, kMISRFields},
    {"SICR", "Status Interrupt Control Register                                   (TM:5-57)", 0x1E, kSICRFields},
    {"RDR", "Receive Data Register                                               (TM:5-60)", 0x20, kRDRFields},
    {"RMR", "Receive Mode Register                                               (TM:5-61)", 0x22, kRMRFields},
    {"RCSR", "Receive Command/Status Register                                     (TM:5-64)", 0x24, kRCSRFields},
    {"RICR", "Receive Interrupt Control Register                                  (TM:5-70)", 0x26, kRICRFields},
    {"RSR", "Receive Sync Register                                               (TM:5-75)", 0x28, kRSRFields},
    {"RCLR", "Receive Count Limit Register                                        (TM:5-76)", 0x2A, kRCLRFields},
    {"RCCR", "Receive Character Count Register                                    (TM:5-77)", 0x2C, kRCCRFields},
    {"TC0R", "Time Constant 0 Register                                            (TM:5-78)", 0x2E, kTC0RFields},
    {"TDR", "Transmit Data Register                                              (TM:5-79)", 0x30, kTDRFields},
    {"TMR", "Transmit Mode Register                                              (TM:5-80)", 0x32, kTMRFields},
    {"TCSR", "Transmit Command Status Register                                    (TM:5-83)", 0x34, kTCSRFields},
    {"TICR", "Transmit Interrupt Control Register                                 (TM:5-87)", 0x36, kTICRFields},
    {"TSR", "Transmit Sync Register                                              (TM:5-92)", 0x38, kTSRFields},
    {"TCLR", "Transmit Count Limit Register                                       (TM:5-93)", 0x3A, kTCLRFields},
    {"TCCR", "Transmit Character Count Register                                   (TM:5-94)", 0x3C, kTCCRFields},
    {"TC1R", "Time Constant 1 Register                                            (TM:5-95)", 0x3E, kTC1RFields},
    {"BCR", "Bus Configuration Register                                          (TM:5-99)", 0x40, kBCRFields},
};
// clang-format on

constexpr std::size_t CountFields() {
  // Adds up the rows of the field lists, counting rows that share bits separately.
  std::size_t count = 0;
  for (const RegisterSpec& reg : kRegisterSpecs) count += reg.fields.size();
  return count;
}
// The header's constant sizes the field array. If it were too large, blank fields would remain at
// the end; if too small, BuildFields would write past the array. After adding or removing a row,
// the constant has to change with it.
static_assert(CountFields() == kFieldCount);

// Flattens the field lists into one array, register by register. Two counters run along: `id`
// continues over the whole catalogue and equals the array position, while `number` starts again in
// each register. TxMode, the first row of CMR after the seven of CCAR, gets number 1 and id 7.
constexpr std::array<Field, kFieldCount> BuildFields() {
  std::array<Field, kFieldCount> fields{};
  std::uint16_t id = 0;
  for (std::uint16_t index = 0; index < kRegisterCount; ++index) {
    std::uint16_t number = 0;
    for (const FieldSpec& spec : kRegisterSpecs[index].fields) {
      // Reaching a throw during constant evaluation makes the build fail, so a bad row cannot get
      // into the program. Without the check, low above high would give a width of 0 or less and a
      // meaningless mask.
      if (spec.high > 15 || spec.low > spec.high) throw "bad bit range";
      Field& f = fields[id];
      f.name = spec.name;
      f.registerIndex = index;
      // Numbers count from 1, while ids count from 0: the first is raised before it is stored, the
      // second after.
      f.number = ++number;
      f.id = id++;
      // Both ends are included, hence the + 1: bits 11 to 8 give 4, and a single bit such as 6 to
      // 6 gives 1.
      f.width = static_cast<std::uint16_t>(spec.high - spec.low + 1);
      f.shift = spec.low;
      // Builds `width` ones at the bottom and moves them into place: for TxMode, (1 << 4) - 1 is
      // 0x0F and shifted by 8 it is 0x0F00. The unsigned 32-bit arithmetic leaves room for a width
      // of 16, where 1 << 16 minus 1 gives 0xFFFF.
      f.mask = static_cast<std::uint16_t>(((1u << f.width) - 1u) << f.shift);
      f.access = spec.access;
      // Copied as it stands in the row, right-aligned; code that needs it in register position has
      // to shift it by `shift`.
      f.resetValue = spec.resetValue;
      f.hasDependants = (spec.marks & kDependants) != 0;
      f.numeric = (spec.marks & kNumeric) != 0;
      // A field has one apply action. The receiver mark is looked at first and would win if a row
      // had both; RxCommand and TxCommand are the two rows that carry such a mark.
      f.applyAction = (spec.marks & kRxAction)   ? ApplyAction::RxCommand
                      : (spec.marks & kTxAction) ? ApplyAction::TxCommand
                                                 : ApplyAction::None;
      f.relevanceRule = spec.rule;
      f.choices = spec.choices;
      f.explanation = spec.explanation;
    }
  }
  return fields;
}

// Evaluated while compiling, so the checks in BuildFields cost nothing at run time. The registers'
// field views and the pointers handed out below refer to this one array.
constexpr std::array<Field, kFieldCount> kFields = BuildFields();

// Cuts the flat field array back into registers. It has to walk the registers in the same order as
// BuildFields did, since `first` is the sum of the list lengths passed so far: 0 for CCAR, 7 for
// CMR.
constexpr std::array<Register, kRegisterCount> BuildRegisters() {
  std::array<Register, kRegisterCount> registers{};
  std::size_t first = 0;
  for (std::uint16_t index = 0; index < kRegisterCount; ++index) {
    const RegisterSpec& spec = kRegisterSpecs[index];
    Register& r = registers[index];
    r.name = spec.name;
    r.explanation = spec.explanation;
    r.index = index;
    r.offset = spec.offset;
    // A view, not a copy: the register refers to its stretch of kFields, so a field reached
    // through a register has the same address as the one in AllFields().
    r.fields = std::span<const Field>(kFields.data() + first, spec.fields.size());
    r.definedBits = 0;
    // Masks are combined with OR, so rows on the same bits count once. For TMCR the result is
    // 0x001F, from its single field on bits 4 to 0.
    for (const Field& f : r.fields) r.definedBits |= f.mask;
    first += spec.fields.size();
  }
  return registers;
}

constexpr std::array<Register, kRegisterCount> kRegisters = BuildRegisters();

// The first multiplier of a fixed series that places every name apart.
constexpr RegisterNameTable BuildRegisterNameTable() {
  // One key per register, stored under the register's index, computed once before the search for a
  // multiplier begins.
  std::array<std::uint64_t, kRegisterCount> keys{};
  for (const Register& r : kRegisters) {
    // Stops the build for an empty name or one longer than the key is meant for. An empty name
    // also shows up here when the register table has fewer rows than kRegisterCount.
    if (r.name.empty() || r.name.size() > kLongestRegisterName) throw "register name too long";
    keys[r.index] = RegisterNameKey(r.name);
  }
  // Multipliers tried in a pseudo-random order: neighbouring ones would
  // place the names nearly alike.
  for (std::uint64_t state = 0x9E3779B97F4A7C15u;;
       state = state * 6364136223846793005u + 1442695040888963407u) {
    // Setting the lowest bit makes the multiplier odd. The series itself goes on from `state`
    // without that change, and its arithmetic wraps round in 64 bits.
    const std::uint64_t multiplier = state | 1;
    RegisterNameTable table;
    table.multiplier = multiplier;
    // -1 marks a slot without a register; FindRegister reads a negative index as not found.
    table.indexes.fill(-1);
    bool apart = true;
    for (std::size_t index = 0; apart && index < keys.size(); ++index) {
      const std::size_t slot = table.slotOf(keys[index]);
      // A slot whose key is still 0 is free; otherwise two names have met in it. The later key is
      // written over the earlier one even then, but `apart` ends the loop and the table is thrown
      // away, so the overwritten slot does no harm.
      apart = table.keys[slot] == 0;
      table.keys[slot] = keys[index];
      // The index fits the signed 8-bit slot, which goes up to 127, and leaves the negative values
      // for empty slots.
      table.indexes[slot] = static_cast<std::int8_t>(index);
    }
    // The search has no limit of its own. Two registers with the same name would have the same key
    // and meet in one slot for every multiplier, so no table would be returned and the compiler
    // would stop at its evaluation limit.
    if (apart) return table;
  }
}

}  // namespace

// Stands between the two unnamed namespaces, which makes it a member of rvx itself, while the
// tables it is built from stay private to this source file.
constexpr RegisterNameTable kRegisterNameTable = BuildRegisterNameTable();

namespace {

// A rule's place must be the field of that name: same register, bits and list.
constexpr bool PlaceAgrees(const Place& place) {
  // Searches by name and compares the first field found. The lists are compared by address and
  // length, not by text, so a place has to use the very array its field row uses. A name that no
  // field has gives false, which catches a field that was renamed in its row but not in its place.
  for (const Field& f : kFields) {
    if (f.name == place.name) {
      return f.registerIndex == place.registerIndex && f.shift == place.shift() &&
             f.mask == place.mask() && f.choices.data() == place.values.data() &&
             f.choices.size() == place.values.size();
    }
  }
  return false;
}

// One check for each place declared above. A new place needs its own line here, because nothing
// else compares its copied index and bits with the field. If a register row is moved, these lines
// fail for the places whose index has changed.
static_assert(PlaceAgrees(kAccessSize));
static_assert(PlaceAgrees(kTxMode));
static_assert(PlaceAgrees(kRxMode));
static_assert(PlaceAgrees(kTxIdleLineCond));
static_assert(PlaceAgrees(kRxAddSearchMode));
static_assert(PlaceAgrees(kRxCountLimit));
static_assert(PlaceAgrees(kDPLL_Mode));
static_assert(PlaceAgrees(kTxACK_PinControl));
static_assert(PlaceAgrees(kRxACK_PinControl));
static_assert(PlaceAgrees(kTxStopBitsAsync));
static_assert(PlaceAgrees(kTxPreambleEnMon));
static_assert(PlaceAgrees(kTxPreambleEnHDLC));
static_assert(PlaceAgrees(kTxPreambleEnBi));
static_assert(PlaceAgrees(kTxPreambleEnTrBi));
static_assert(PlaceAgrees(kCTR1_DivisorSel));
static_assert(PlaceAgrees(kIntVectControl));
static_assert(PlaceAgrees(kVectIncludeStat));
static_assert(PlaceAgrees(kRxParity));
static_assert(PlaceAgrees(kTxParity));
static_assert(PlaceAgrees(kBusWidth));

}  // namespace

// The view refers to a constant array with static storage, so it and the references taken from it
// stay valid for the whole run.
std::span<const Register> Registers() {
  return kRegisters;
}

// The range check is at()'s: an index past the end throws std::out_of_range, and so does a
// negative one, because the cast to std::size_t turns it into a very large number.
const Register& RegisterAt(int index) {
  return kRegisters.at(static_cast<std::size_t>(index));
}

// Gives the register's index, for use with RegisterAt, or nullopt for an unknown name. The name is
// turned into the same kind of key the name table was built from, so no loop over the registers is
// written here.
std::optional<int> FindRegister(std::string_view name) {
  // The table was built from names within these bounds, so a name outside them cannot match, and
  // RegisterNameKey is not called for it.
  if (name.empty() || name.size() > kLongestRegisterName) return std::nullopt;
  const int index = RegisterWithNameKey(RegisterNameKey(name));
  if (index < 0) return std::nullopt;
  return index;
}

// The fields in id order: the position in this view is the field's id, and the fields of one
// register stand together.
std::span<const Field> AllFields() {
  return kFields;
}

// The start of the field array, for reaching a field by id without a call: kFirstField + 7 is
// TxMode, the same object AllFields()[7] gives.
const Field* const kFirstField = kFields.data();

}  // namespace rvx
