// Register words read from a board: a debugger's memory view or a driver's
// printout saved as "REG=VALUE" or "REG VALUE" lines. Blank lines and
// everything from a "#" to the end of a line are ignored; register names may
// be in either case, values are 1 to 4 hexadecimal digits with an optional
// 0x, and a register given again takes its last value.
#pragma once

#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "device/model.hpp"
#include "files/read_file.hpp"

namespace rvx {

// The words read, over the reset values for the registers not named.
struct RegisterDump {
  RegisterValues words = ResetValues();
  std::bitset<kRegisterCount> named;
};

struct DumpError {
  int line;  // 1-based line of a dump; 0 for a pair given on its own
  std::string message;
};

// "line 3: unknown register: XYZ", or the message alone for a pair.
std::string DumpErrorText(const DumpError& error);

// Reads a dump line by line. A bad line is kept as an error and reading goes
// on, so that every fault of a dump can be named at once.
class RegisterDumpReader {
 public:
  // `longest`: the longest line a dump may have, which takeBlock() keeps to.
  explicit RegisterDumpReader(std::size_t longest = std::string::npos)
      : m_longest(longest), m_splitter(longest) {}

  // The next line, without its "\n" (a "\r" before it is allowed).
  void takeLine(std::string_view line);
  // Each line of `text`, as takeLine takes it: every "\n" ends one, and
  // the bytes after the last "\n", if any, are the last line.
  void takeLines(std::string_view text);
  // One "REG=VALUE" or "REG VALUE" pair given on its own, a command-line
  // argument say; its error has line 0.
  void takePair(std::string_view pair);
  // The bytes of a dump as they come, in blocks of any size (as a file or a
  // pipe is read): the whole lines of a block are taken at once, and a line
  // that goes on past it is completed by the blocks after it. False once a
  // line longer than `longest` came, when no more bytes are wanted.
  bool takeBlock(std::string_view bytes);
  // After the last block: the bytes after its last "\n", if any, are the
  // last line.
  void endBlocks();

  const RegisterDump& dump() const { return m_dump; }
  const std::vector<DumpError>& errors() const { return m_errors; }
  // Whether a line longer than `longest` came; takeBlock() then wants no
  // more bytes.
  bool tooLong() const { return m_tooLong; }

 private:
  // A line that is not a plain "NAME=hhhh": a comment, blanks, another
  // spelling or a fault; `number` is its line number.
  void takeOther(std::string_view line, int number);
  void take(std::string_view pair, int line);

  RegisterDump m_dump;
  std::vector<DumpError> m_errors;
  int m_lineNumber = 0;
  std::size_t m_longest;
  bool m_tooLong = false;
  // The start of a line that goes on past the latest block.
  LineSplitter m_splitter;
};

}  // namespace rvx
