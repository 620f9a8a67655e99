/*
 * Checks the text that the generators return for C statements, include files and assembler tables,
 * either whole against pinned texts or by searching for the part that matters. The sequence tests
 * append commands and apply entries, then pass the sequence with new level selections and a fixed
 * stamp to a generator; the reset and include generators need no sequence. Results come back as
 * strings, so no file is written. Expected texts have LF and go through Dos, or spell out CR LF
 * themselves. When a register occurs twice in a set, the C statements show its value at the end of
 * the set, while the table shows the value reached at each group.
 */
#include "files/generators.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <span>
#include <string>

#include "demo_texts.hpp"
#include "files/dos_text.hpp"
#include "sequence/recording.hpp"
#include "sequence/sequence_test_support.hpp"

namespace rvx {
namespace {

using testing::Code;
using testing::Dos;
using testing::FieldNamed;

// The stamps differ in the hundredths alone, enough for a comparison to fail if the C file and its
// include file swapped them.
const Stamp kCStamp{"03/07/91", "14:05:09.33"};
const Stamp kHStamp{"03/07/91", "14:05:09.38"};
const std::string kCBanner = "/*" + std::string(kBanner) + "*/\n";

// One set: IOCR's TxC and RxC pins driven by BRG0, TC0R's time constant 0x1A.
void BuildDemo(CodeSequence& sequence) {
  // The two pin commands stand next to each other, so they share one IOCR statement; TC0R gets its
  // own.
  const Field& txc = FieldNamed("TxC_PinControl");
  const Field& rxc = FieldNamed("RxC_PinControl");
  sequence.AppendCommand(txc, Code(txc, "BRG0_Output"));
  sequence.AppendCommand(rxc, Code(rxc, "BRG0_Output"));
  sequence.AppendCommand(FieldNamed("TimeConst0"), 0x1A);
  sequence.AppendApply();
}

std::string CHeaderLines(std::string_view path, const Stamp& stamp) {
  return kCBanner + "/* " + std::string(path) + " - " + stamp.date + " - " + stamp.time + "\n" +
         kCBanner;
}

TEST(CGenerator, OutWithIncludeReproducesTheDemoFiles) {
  CodeSequence sequence;
  BuildDemo(sequence);
  LevelSelections levels;
  const CFiles files = GenerateCSequence(sequence, levels, CStyle::Out, "DEMO.C", kCStamp,
                                         IncludeFile{"DEMO.H", kHStamp});
  EXPECT_EQ(files.c, Dos(testing::kDemoCOut));
  EXPECT_EQ(files.include, Dos(testing::kDemoInclude));
}

// The pinned statements have no header or markers, so these are put around them here. With no
// include file asked for, the C text has no #include line and the include text is empty.
TEST(CGenerator, ModifyReproducesTheDemoStatements) {
  CodeSequence sequence;
  BuildDemo(sequence);
  LevelSelections levels;
  const CFiles files =
      GenerateCSequence(sequence, levels, CStyle::Modify, "DEMO.C", kCStamp, std::nullopt);
  EXPECT_EQ(files.c,
            Dos(CHeaderLines("DEMO.C", kCStamp) + "\n/* RESET VALUES */\n\n" +
                std::string(testing::kDemoModify) + "\n/* APPLY COMMANDS */\n\n" + kCBanner));
  EXPECT_TRUE(files.include.empty());
}

// MODIFY names just the commanded fields, so two constants are defined where OUT needs seven for
// IOCR. These lines also lack the register comment that the OUT form puts after each value.
TEST(CGenerator, ModifyIncludeDefinesTheCommandedValuesAndOffsets) {
  CodeSequence sequence;
  BuildDemo(sequence);
  LevelSelections levels;
  const CFiles files = GenerateCSequence(sequence, levels, CStyle::Modify, "DEMO.C", kCStamp,
                                         IncludeFile{"DEMO.H", kHStamp});
  const std::string expected = kCBanner + "/* DEMO.H - 03/07/91 - 14:05:09.38\n" +
                               "/* Definitions of symbolic constants for DEMO.C file\n" + kCBanner +
                               "\n" +
                               "        #define   TxC_PinControl_BRG0_Output     0x20\n"
                               "        #define   RxC_PinControl_BRG0_Output     0x4\n"
                               "\n/* REGISTER OFFSETS */\n\n"
                               "        #define IOCR_Offset  0x16\n"
                               "        #define TC0R_Offset  0x2e\n"
                               "\n\n" +
                               kCBanner;
  EXPECT_EQ(files.include, Dos(expected));
  EXPECT_NE(files.c.find("#include \"DEMO.H\"\r\n"), std::string::npos);
}

TEST(AsmGenerator, ReproducesTheDemoTable) {
  CodeSequence sequence;
  BuildDemo(sequence);
  LevelSelections levels;
  EXPECT_EQ(GenerateAsmTable(sequence, levels, "DEMO.ASM", kCStamp), Dos(testing::kDemoAsm));
}

// With no entries there is no apply marker, but headers, headings and closing banner remain. Both
// C styles must give the same text, with the #include line as the one difference when an include
// file is asked for.
TEST(Generators, AnEmptySequence) {
  CodeSequence sequence;
  LevelSelections levels;
  const std::string header = CHeaderLines("E.C", kCStamp);
  for (CStyle style : {CStyle::Out, CStyle::Modify}) {
    EXPECT_EQ(GenerateCSequence(sequence, levels, style, "E.C", kCStamp, std::nullopt).c,
              Dos(header + "\n/* RESET VALUES */\n\n" + kCBanner));
    const CFiles withInclude =
        GenerateCSequence(sequence, levels, style, "E.C", kCStamp, IncludeFile{"E.H", kHStamp});
    EXPECT_EQ(withInclude.c, Dos(header + "#include \"E.H\"\n\n/* RESET VALUES */\n\n" + kCBanner));
    EXPECT_NE(withInclude.include.find("/* REGISTER OFFSETS */\r\n\r\n\r\n\r\n/*"),
              std::string::npos);
  }
  const std::string asmBanner = ";" + std::string(kBanner) + "\n";
  EXPECT_EQ(GenerateAsmTable(sequence, levels, "E.ASM", kCStamp),
            Dos(asmBanner + "; E.ASM - 03/07/91 - 14:05:09.33\n" + asmBanner +
                "\n; From Reset Configuration :\n\n" + asmBanner));
}

// The set is emptied by deletion: the entry after the head is the TxMode command, and removing it
// leaves the apply entry alone. The marker must still be written, with no statement before it.
TEST(Generators, ASetLeftEmptyWritesOnlyItsApplyMarker) {
  CodeSequence sequence;
  sequence.AppendCommand(FieldNamed("TxMode"), 6);
  sequence.AppendApply();
  sequence.setCurrent(*sequence.head().next());
  sequence.DeleteCurrentEntry();
  LevelSelections levels;
  EXPECT_EQ(GenerateCSequence(sequence, levels, CStyle::Out, "E.C", kCStamp, std::nullopt).c,
            Dos(CHeaderLines("E.C", kCStamp) + "\n/* RESET VALUES */\n\n/* APPLY COMMANDS */\n\n" +
                kCBanner));
  const std::string table = GenerateAsmTable(sequence, levels, "E.ASM", kCStamp);
  EXPECT_NE(table.find(":\r\n\r\n\r\n; APPLY COMMANDS\r\n"), std::string::npos);
}

// TimeConst0 between the two CMR fields splits them into separate groups. Each MODIFY has its own
// mask, 0x0F00 or 0x000F, but both comments show 0x0606, the value once the whole set is in.
TEST(Generators, ARegisterInTwoGroupsOfOneSet) {
  const Field& txMode = FieldNamed("TxMode");
  const Field& rxMode = FieldNamed("RxMode");
  const Field& timeConst = FieldNamed("TimeConst0");
  CodeSequence sequence;
  sequence.AppendCommand(txMode, Code(txMode, "HDLC"));
  sequence.AppendCommand(timeConst, 3);
  sequence.AppendCommand(rxMode, Code(rxMode, "HDLC"));
  sequence.AppendApply();
  LevelSelections levels;
  const std::string modify =
      GenerateCSequence(sequence, levels, CStyle::Modify, "T.C", kCStamp, std::nullopt).c;
  EXPECT_NE(modify.find("MODIFY (CMR_Offset,\r\n    TxMode_HDLC ,\r\n    0x0F00 );"
                        "              /* 0x0606 */\r\n"),
            std::string::npos);
  EXPECT_NE(modify.find("MODIFY (CMR_Offset,\r\n    RxMode_HDLC ,\r\n    0x000F );"
                        "              /* 0x0606 */\r\n"),
            std::string::npos);
  const std::string out =
      GenerateCSequence(sequence, levels, CStyle::Out, "T.C", kCStamp, std::nullopt).c;
  // The second search starts one character further on, so it can't find the first statement again.
  std::size_t first = out.find("OUT (CMR_Offset,");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(out.find("OUT (CMR_Offset,", first + 1), std::string::npos);
  EXPECT_EQ(out.find("/* 0x0600 */"), std::string::npos) << "both carry the end-of-set value";
  // The table follows the running value instead: CMR is 0x0600 after TxMode, and 0x0606 once
  // RxMode is added.
  const std::string table = GenerateAsmTable(sequence, levels, "T.ASM", kCStamp);
  EXPECT_NE(table.find("\r\n    CMR, 00600h\r\n   TC0R, 00003h\r\n    CMR, 00606h\r\n"),
            std::string::npos);
}

// A set may hold any number of register groups (commands recorded live, in
// the order typed): the table has a line for each, however long the set's text.
TEST(AsmGenerator, ASetOfManyGroupsHasALineForEach) {
  const std::span<const Register> registers = Registers();
  CodeSequence sequence;
  RegisterValues values = ResetValues();
  std::string expected = "\r\n; From Reset Configuration :\r\n";
  // Reads values at the moment of the call, so the caller must ask for a group's line before a
  // later group changes the same register.
  const auto line = [&](int r) {
    char text[32];
    std::snprintf(text, sizeof text, "\r\n  %5s, 0%04Xh", std::string(registers[r].name).c_str(),
                  values[r]);
    return std::string(text);
  };
  int previous = -1;
  for (int group = 0; group < 200; ++group) {
    // Each register's last field, a value changing from group to group.
    const int r = (group * 7) % kRegisterCount;
    const Field& field = registers[r].fields.back();
    if (previous >= 0) expected += line(previous);
    // Keeps the value within the field's width: for a field of 3 bits, group 10 gives 10 & 7 = 2.
    const auto value = static_cast<std::uint16_t>(group & ((1u << field.width) - 1));
    sequence.AppendCommand(field, value);
    // Changes just this field, so the expected word keeps the register's other bits at their reset
    // values.
    values[r] = InsertField(field, value, values[r]);
    previous = r;
  }
  // The loop adds a line when the next group begins, so the last group is still owed its line
  // here, ahead of the apply marker.
  expected += line(previous) + "\r\n\r\n; APPLY COMMANDS\r\n";
  sequence.AppendApply();
  LevelSelections levels;
  const std::string table = GenerateAsmTable(sequence, levels, "G.ASM", kCStamp);
  EXPECT_NE(table.find(expected), std::string::npos) << table;
}

// The commands after the last apply entry: a line for each group but the
// last, in register order or not.
TEST(AsmGenerator, TheLastGroupOfTheCommandsAfterTheLastApplyEntryHasNoLine) {
  const Field& txMode = FieldNamed("TxMode");
  const Field& txc = FieldNamed("TxC_PinControl");
  const Field& timeConst = FieldNamed("TimeConst0");
  struct Case {
    std::vector<std::pair<const Field*, std::uint16_t>> commands;
    std::string lines;
  };
  // No case has an apply entry. In the first, TxMode 6 gives 0x0600 and TxC 1 gives 1 << 3 =
  // 0x0008, while TC0R, the last group, is left out. The second returns to TC0R, and its closing
  // value 4 must not appear. The third has a single group and so no lines.
  const Case cases[] = {
      {{{&txMode, 6}, {&txc, 1}, {&timeConst, 3}}, "\r\n    CMR, 00600h\r\n   IOCR, 00008h"},
      {{{&timeConst, 3}, {&txMode, 6}, {&timeConst, 4}}, "\r\n   TC0R, 00003h\r\n    CMR, 00600h"},
      {{{&timeConst, 3}}, ""},
  };
  for (const Case& c : cases) {
    CodeSequence sequence;
    for (const auto& [field, value] : c.commands) sequence.AppendCommand(*field, value);
    LevelSelections levels;
    const std::string table = GenerateAsmTable(sequence, levels, "T.ASM", kCStamp);
    // The search runs from the heading's colon to the closing banner, so an extra line anywhere
    // between them fails it.
    EXPECT_NE(table.find(":\r\n" + c.lines + "\r\n;---"), std::string::npos) << table;
  }
}

TEST(Generators, AnUnnamedValueOfANamedFieldIsWrittenInHex) {
  const Field& rxCommand = FieldNamed("RxCommand");
  // The test depends on the value 1 having no name. Should the catalogue gain one, it stops here
  // rather than at a puzzling text difference.
  ASSERT_FALSE(NamedValueOf(rxCommand, 1).has_value());
  CodeSequence sequence;
  sequence.AppendCommand(rxCommand, 1);
  sequence.AppendApply();
  LevelSelections levels;
  const CFiles out =
      GenerateCSequence(sequence, levels, CStyle::Out, "U.C", kCStamp, IncludeFile{"U.H", kHStamp});
  // The value is written in its place in the register, 0x1000, and not as a bare 1. The "|" after
  // it shows that other fields follow.
  EXPECT_NE(out.c.find("OUT (RCSR_Offset,\r\n    0x1000  |\r\n"), std::string::npos);
  EXPECT_EQ(out.include.find("RxCommand_"), std::string::npos);
  EXPECT_NE(out.include.find("#define RCSR_Offset"), std::string::npos);
}

TEST(Generators, EveryOffsetAStatementNamesIsDefined) {
  // RDR has only a read-only field: its statement has no terms at all.
  const Register& rdr = RegisterAt(*FindRegister("RDR"));
  CodeSequence sequence;
  sequence.AppendCommand(rdr.fields.front(), 5);
  sequence.AppendApply();
  LevelSelections levels;
  const CFiles out =
      GenerateCSequence(sequence, levels, CStyle::Out, "R.C", kCStamp, IncludeFile{"R.H", kHStamp});
  EXPECT_NE(out.c.find("OUT (RDR_Offset, );"), std::string::npos);
  // The digits of the offset are left open, as it is the presence of the definition that counts
  // here.
  EXPECT_NE(out.include.find("        #define RDR_Offset  0x"), std::string::npos);
}

TEST(ResetGenerator, WritesEveryRegisterWithItsResetFields) {
  LevelSelections levels;
  const std::string text = GenerateCReset(levels, "RESET.C", kCStamp);
  EXPECT_EQ(text.find(Dos(kCBanner + "/* RESET.C - 03/07/91 - 14:05:09.33\n" +
                          "/* Reset values for all registers\n" + kCBanner)),
            0u);
  std::string_view statements = testing::kDemoReset;
  // Each pinned statement is looked up on its own, so the two need not be neighbours in the
  // generated text, which covers all registers.
  while (!statements.empty()) {
    const std::size_t gap = statements.find("\n\n");
    const std::string_view statement = statements.substr(0, gap);
    EXPECT_NE(text.find(Dos("\n" + std::string(statement) + "\n")), std::string::npos) << statement;
    // The last statement has no gap after it. Without this case npos + 2 would wrap round to 1,
    // and the loop would go on with the text less one character.
    statements.remove_prefix(gap == std::string_view::npos ? statements.size() : gap + 2);
  }
  // Numeric fields in hex, one statement per register.
  EXPECT_NE(text.find("OUT ( TC0R_Offset,                /* 0x0000 */\r\n    0x0 );\r\n"),
            std::string::npos);
  // Counting the offsets catches registers left out or written twice, which the searches above
  // would miss.
  std::size_t count = 0;
  for (std::size_t at = text.find("_Offset,"); at != std::string::npos;
       at = text.find("_Offset,", at + 1))
    ++count;
  EXPECT_EQ(count, static_cast<std::size_t>(kRegisterCount));
  EXPECT_TRUE(text.ends_with(Dos("\n" + kCBanner)));
}

TEST(IncludeGenerator, DefinesEveryOffsetAndNamedValue) {
  const std::string text = GenerateCInclude("ALL.H", kCStamp);
  EXPECT_EQ(text.find(Dos(kCBanner + "/* ALL.H - 03/07/91 - 14:05:09.33\n" +
                          "/* Definitions of symbolic constants for all registers and fields\n" +
                          kCBanner)),
            0u);
  EXPECT_NE(text.find(Dos("\n/* REGISTER \"CMR\" */\n\n        #define CMR_Offset  0x2\n")),
            std::string::npos);
  EXPECT_NE(text.find(Dos("\n/* FIELD \"TimeConst0\" - Numerical values only */\n")),
            std::string::npos);
  EXPECT_NE(
      text.find(Dos("\n/* FIELD \"TxMode\" */\n\n        #define           TxMode_Asynchronous"
                    "    0x0\n")),
      std::string::npos);
  // The constant is shifted into the register: TxMode's 6 becomes 0x600, ready to be ORed with
  // other fields.
  EXPECT_NE(text.find("        #define           TxMode_HDLC            0x600\r\n"),
            std::string::npos);
  std::size_t fields = 0, numeric = 0;
  for (const Field& field : AllFields()) {
    ++fields;
    if (field.numeric) {
      ++numeric;
      EXPECT_NE(text.find("/* FIELD \"" + std::string(field.name) + "\" - Numerical values only"),
                std::string::npos);
    }
  }
  // The headings are counted and compared with the catalogue, so a missing or repeated field shows
  // up even though few are checked by text.
  std::size_t found = 0;
  for (std::size_t at = text.find("/* FIELD \""); at != std::string::npos;
       at = text.find("/* FIELD \"", at + 1))
    ++found;
  EXPECT_EQ(found, fields);
  // Makes sure the check inside the loop ran for at least one numeric field.
  EXPECT_GT(numeric, 0u);
}

}  // namespace
}  // namespace rvx
