// Expected texts of the worked examples: the DEMO code sequence saved in
// every form, with the date and time pinned.
#pragma once

#include <string>
#include <string_view>

namespace rvx::testing {

// Each row is a decimal-looking number and a word in lower-case hex. The first two words, 0024 and
// 001a, are the values that the C forms below show as 0x0024 and 0x001A.
inline constexpr std::string_view kDemoRvx = R"demo(------ RVX file: DEMO.RVX ------
009,0024
021,001a
998,ffff
001,0606
998,ffff
999,ffff
----------------------------------------------------------------------
)demo";

// OUT names all seven fields of IOCR although two were commanded, since it writes the whole
// register: 0x20 | 0x4 with the rest 0x0 gives 0x0024. The text is compared byte for byte, so the
// spacing counts.
inline constexpr std::string_view kDemoCOut = R"demo(/*----------------------------------------------------------------------*/
/* DEMO.C - 03/07/91 - 14:05:09.33
/*----------------------------------------------------------------------*/
#include "DEMO.H"

/* RESET VALUES */

OUT (IOCR_Offset,
    CTS_PinControl_CTS_Input  |
    DCD_PinControl_DCD_Input  |
    TxREQ_PinControl_TriStateOutput  |
    RxREQ_PinControl_TriStateOutput  |
    TxD_PinControl_TxDataOutput  |
    TxC_PinControl_BRG0_Output  |
    RxC_PinControl_BRG0_Output );              /* 0x0024 */

OUT (TC0R_Offset,
    0x1A );              /* 0x001A */

/* APPLY COMMANDS */

/*----------------------------------------------------------------------*/
)demo";

// The values are already shifted into place, so the statements can OR them. Field names are
// right-aligned in 16 columns and value names padded to 16. TimeConst0 is numeric and has an
// offset but no constant.
inline constexpr std::string_view kDemoInclude = R"demo(/*----------------------------------------------------------------------*/
/* DEMO.H - 03/07/91 - 14:05:09.38
/* Definitions of symbolic constants for DEMO.C file
/*----------------------------------------------------------------------*/

        #define   CTS_PinControl_CTS_Input       0x0         /*  IOCR */
        #define   DCD_PinControl_DCD_Input       0x0         /*  IOCR */
        #define TxREQ_PinControl_TriStateOutput  0x0         /*  IOCR */
        #define RxREQ_PinControl_TriStateOutput  0x0         /*  IOCR */
        #define   TxD_PinControl_TxDataOutput    0x0         /*  IOCR */
        #define   TxC_PinControl_BRG0_Output     0x20        /*  IOCR */
        #define   RxC_PinControl_BRG0_Output     0x4         /*  IOCR */



/* REGISTER OFFSETS */

        #define IOCR_Offset  0x16
        #define TC0R_Offset  0x2e


/*----------------------------------------------------------------------*/
)demo";

// Just the commanded fields appear, followed by their joint mask, 0x003F for the two pin fields.
// The closing comment still shows the whole register.
inline constexpr std::string_view kDemoModify = R"demo(MODIFY (IOCR_Offset,
    TxC_PinControl_BRG0_Output  |
    RxC_PinControl_BRG0_Output ,
    0x003F );              /* 0x0024 */

MODIFY (TC0R_Offset,
    0x1A ,
    0xFFFF );              /* 0x001A */
)demo";

// Names are right-aligned in five columns. The 0 before the four digits keeps a word that starts
// with a letter, such as 0FFFFh, a number to an assembler.
inline constexpr std::string_view kDemoAsm = R"demo(;----------------------------------------------------------------------
; DEMO.ASM - 03/07/91 - 14:05:09.33
;----------------------------------------------------------------------

; From Reset Configuration :

   IOCR, 00024h
   TC0R, 0001Ah

; APPLY COMMANDS

;----------------------------------------------------------------------
)demo";

// The reset test splits this text at blank lines, so exactly one must stand between statements.
inline constexpr std::string_view kDemoReset = R"demo(OUT ( IOCR_Offset,                /* 0x0000 */
    CTS_PinControl_CTS_Input  |
    DCD_PinControl_DCD_Input  |
    TxREQ_PinControl_TriStateOutput  |
    RxREQ_PinControl_TriStateOutput  |
    TxD_PinControl_TxDataOutput  |
    TxC_PinControl_InputPin  |
    RxC_PinControl_InputPin );

OUT (  RDR_Offset,                /* 0x0000 */
    0x0 );
)demo";

// Lines written with LF as above, as the program writes them: CR LF.
inline std::string Dos(std::string_view text) {
  // The input must have bare LF line ends; a CR LF would come out as CR CR LF.
  std::string dos;
  for (char c : text) {
    if (c == '\n') dos += '\r';
    dos += c;
  }
  return dos;
}

}  // namespace rvx::testing
