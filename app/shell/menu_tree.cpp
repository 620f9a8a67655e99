#include "app/shell/menu_tree.hpp"

#include <array>

#include "screen/keys.hpp"

namespace rvx {
namespace {

using C = ShellCommand;

// Options are written out as {separator, hideWhileRunning, closeAfter}.
constexpr MenuItemSpec kSeparator{"", 0, "", C::None, true, false, false};

constexpr std::array kBar{
    MenuItemSpec{"Files  ", 0, "Store and Save operations", C::FilesMenu},
    MenuItemSpec{"Edit  ", kKeyF5, "Edit device content", C::EditMenu},
    MenuItemSpec{"View  ", 0, "View register values, commands", C::ViewMenu},
    MenuItemSpec{"Help<F1>  ", kKeyF1, "Bitvellum Operation", C::HelpMenu},
    MenuItemSpec{"Quit<ESC> ", 0, "Quit Bitvellum", C::Quit, false, false, true},
};

constexpr std::array kFiles{
    MenuItemSpec{"New", 0, "Reset Code Sequence", C::ResetCodeSequence},
    MenuItemSpec{"Open", 0, "Load Code Sequence from File", C::LoadCodeSequence},
    MenuItemSpec{"Save", 0, "Save Code Sequence to File", C::SaveCodeSequence},
    kSeparator,
    MenuItemSpec{"Save C / OUT", 't',
                 "Save Code Sequence using C function calls: OUT (Reg. Offset, Value)",
                 C::SaveCOut},
    MenuItemSpec{"Save C / MOD", 'd',
                 "Save Code Sequence using C function calls: MODIFY (Reg. Offset, Value, Mask)",
                 C::SaveCModify},
    MenuItemSpec{"Save ASM", 'm', "Save Code Sequence as an Assembler table: Reg. Name, Value",
                 C::SaveAsm},
    kSeparator,
    MenuItemSpec{"Save C (Reset)", 'r',
                 "Save reset values of all registers in C, using: OUT (Reg. Offset, Value)",
                 C::SaveCReset, false, true, false},
    MenuItemSpec{"Save C (Include)", 'i',
                 "Save C \"Include\" file with symbols definitions for all registers",
                 C::SaveCInclude, false, true, false},
    kSeparator,
    MenuItemSpec{"About RVX...", 0, "", C::ShowAboutBox, false, true, true},
};

constexpr std::array kEdit{
    MenuItemSpec{"Registers <F5>", kKeyF5,
                 "Edit Register Content (at the end of the current Code Sequence)", C::EditAtEnd,
                 false, true, false},
    MenuItemSpec{"Commands", 0, "Edit Code Sequence", C::EditCommands},
    MenuItemSpec{"Functions", 0,
                 "Edit Initialization variables (at the end of the current Code Sequence)",
                 C::RunFunctionEditor, false, true, false},
};

constexpr std::array kView{
    MenuItemSpec{"Registers <F3>", kKeyF3,
                 "View Summary of Register Values (at the end of the current Code Sequence)",
                 C::SummaryAtCurrent},
    MenuItemSpec{"Commands", 0, "View Code Sequence", C::ViewCommands},
};

constexpr std::array kHelp{
    MenuItemSpec{"Registers", 0, "\"Register / Register Detail\" window operation",
                 C::ShowRegistersHelp, false, true, false},
    MenuItemSpec{"Commands", 0, "\"Code Sequence\" window operation", C::ShowCodeSequenceHelp,
                 false, true, false},
    MenuItemSpec{"Functions", 0, "\"Initialization\" window operation", C::ShowInitializationHelp,
                 false, true, false},
    MenuItemSpec{"Search", 0,
                 "QuickSearch operation (accessible from Register / Register Detail windows)",
                 C::ShowQuickSearchHelp, false, true, false},
    kSeparator,
    MenuItemSpec{"Editors", 0, "The three editors of the RVX", C::ShowEditorsHelp, false, true,
                 false},
    MenuItemSpec{"Field Types", 0, "The different types of register fields", C::ShowFieldTypesHelp,
                 false, true, false},
    MenuItemSpec{"Code Generation", 0, "Two ways to generate C code", C::ShowCodeGenerationHelp,
                 false, true, false},
};

}  // namespace

std::span<const MenuItemSpec> BarItems() {
  return kBar;
}

std::span<const MenuItemSpec> PullDownItems(PullDown pullDown) {
  switch (pullDown) {
    case PullDown::Files:
      return kFiles;
    case PullDown::Edit:
      return kEdit;
    case PullDown::View:
      return kView;
    case PullDown::Help:
      return kHelp;
  }
  return {};
}

}  // namespace rvx
