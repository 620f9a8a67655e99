#include "files/generators.hpp"

#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "files/dos_text.hpp"
#include "files/set_writer.hpp"

namespace rvx {
namespace {

std::uint16_t Positioned(const Field& field, std::uint16_t value) {
  return static_cast<std::uint16_t>(value << field.shift);
}

// Banner, "/* path - date - time", optional title line, banner.
void CHeader(DosText& out, std::string_view path, const Stamp& stamp, std::string_view title) {
  out.put("/*").put(kBanner).put("*/\n");
  out.put("/* ").put(path).put(" - ").put(stamp.date).put(" - ").put(stamp.time).put('\n');
  out.put(title);
  out.put("/*").put(kBanner).put("*/\n");
}

// "        #define %*s_%-*s  0x" with widths 16 and 14.
void DefineStart(DosText& out, const Field& field, std::string_view valueName) {
  out.put("        #define ").padLeft(field.name, 16).put('_').padRight(valueName, 14).put("  0x");
}

void OffsetDefine(DosText& out, const Register& reg) {
  out.put("        #define ").put(reg.name).put("_Offset  0x").hex(reg.offset, false).put('\n');
}

class CSequenceWriter final : public SetWriter {
 public:
  // Without sinks the texts are kept in memory for take().
  CSequenceWriter(LevelSelections& levels, CStyle style, std::string_view cPath,
                  const Stamp& cStamp, const std::optional<IncludeFile>& include,
                  TextSink* cSink = nullptr, TextSink* includeSink = nullptr)
      : m_levels(levels),
        m_modify(style == CStyle::Modify),
        m_cPath(cPath),
        m_cStamp(cStamp),
        m_include(include),
        m_c(cSink),
        m_h(includeSink) {}

  void start() override {
    if (m_include) {
      const std::string title =
          "/* Definitions of symbolic constants for " + std::string(m_cPath) + " file\n";
      CHeader(m_h, m_include->path, m_include->stamp, title);
      m_h.put('\n');
    }
    CHeader(m_c, m_cPath, m_cStamp, {});
    if (m_include) m_c.put("#include \"").put(m_include->path).put("\"\n");
    m_c.put("\n/* RESET VALUES */\n");
    m_pending = -1;
    m_levels = LevelSelections{};
  }

  // The statements of a set are written from the state at the end of the set.
  void set(const WalkedSet& set) override {
    for (const SetCommand& command : set.commands) {
      const Field& field = *command.field;
      if (m_pending != field.registerIndex) {
        if (m_pending >= 0) endStatement(set);
        m_pending = field.registerIndex;
        const Register& reg = RegisterAt(m_pending);
        m_c.put(m_modify ? "\nMODIFY (" : "\nOUT (").put(reg.name).put("_Offset,");
        m_firstTerm = true;
        // Every offset a statement names is defined in the include file.
        m_used[m_pending] = true;
      }
      if (m_modify) {
        term(field, command.value);
        m_modifyMask |= field.mask;
        if (m_include) holdDefine(&field, command.value);
      }
    }
    if (!set.closed) return;
    if (m_pending >= 0) endStatement(set);
    m_c.putRaw("\r\n/* APPLY COMMANDS */\r\n");  // once per set: its line ends as written
    m_pending = -1;
    if (m_modify && m_include) holdDefine(nullptr, 0);
    m_levels = set.applied;
  }

  void finish() override {
    m_c.put("\n/*").put(kBanner).put("*/\n");
    if (m_include) {
      m_h.put("\n/* REGISTER OFFSETS */\n\n");
      for (int r = 0; r < kRegisterCount; ++r) {
        if (!m_used[r]) continue;
        m_used[r] = false;
        OffsetDefine(m_h, RegisterAt(r));
      }
      m_h.put("\n\n/*").put(kBanner).put("*/\n");
    }
    m_c.flush();
    m_h.flush();
  }

  CFiles take() { return {m_c.take(), m_h.take()}; }

 private:
  void term(const Field& field, std::uint16_t value) {
    if (m_firstTerm)
      m_firstTerm = false;
    else
      m_c.put("  |");
    m_c.put('\n');
    if (!field.numeric) {
      if (auto name = NamedValueOf(field, value)) {
        m_c.put("    ").put(field.name).put('_').put(*name);
        if (!m_modify && m_include) {
          DefineStart(m_h, field, *name);
          m_h.hexPadRight(Positioned(field, value), 4).put("      /* ");
          m_h.padLeft(RegisterAt(field.registerIndex).name, 5).put(" */\n");
        }
        return;
      }
    }
    m_c.put("    0x").hex(Positioned(field, value), true);
  }

  // The MODIFY include file defines every named value the commands write,
  // with an empty line for each apply entry, for every entry but the
  // sequence's last: each entry's part is held until the next one comes.
  void holdDefine(const Field* field, std::uint16_t value) {
    if (m_held) {
      if (m_heldField == nullptr) {
        m_h.put('\n');
      } else if (auto name = NamedValueOf(*m_heldField, m_heldValue)) {
        DefineStart(m_h, *m_heldField, *name);
        m_h.hex(Positioned(*m_heldField, m_heldValue), false).put('\n');
      }
    }
    m_held = true;
    m_heldField = field;
    m_heldValue = value;
  }

  void endStatement(const WalkedSet& set) {
    const int r = m_pending;
    const std::uint16_t word = set.end[r];
    if (m_modify) {
      m_c.put(" ,\n    0x").hex(m_modifyMask, true, 4);
    } else {
      for (const Field& field : RegisterAt(r).fields) {
        if (field.access == Access::RO || !IsAccessible(field, set.end, set.levels)) continue;
        term(field, ExtractField(field, word));
      }
    }
    m_c.put(" );              /* 0x").hex(word, true, 4).put(" */\n");
    if (!m_modify && m_include) m_h.put('\n');
    m_modifyMask = 0;
  }

  LevelSelections& m_levels;
  const bool m_modify;
  const std::string_view m_cPath;
  const Stamp m_cStamp;
  const std::optional<IncludeFile> m_include;
  DosText m_c;
  DosText m_h;
  int m_pending = -1;  // register of the statement being built
  bool m_firstTerm = true;
  std::uint16_t m_modifyMask = 0;
  std::array<bool, kRegisterCount> m_used{};
  bool m_held = false;                 // an entry's include part is held
  const Field* m_heldField = nullptr;  // its command's field; null: an apply entry
  std::uint16_t m_heldValue = 0;
};

}  // namespace

std::optional<std::string_view> NamedValueOf(const Field& field, std::uint16_t value) {
  if (field.numeric || field.width > 16) return std::nullopt;
  // The value as the list writes its codes: `width` binary digits.
  char bits[16];
  for (int i = 0; i < field.width; ++i) bits[i] = (value >> (field.width - 1 - i)) & 1 ? '1' : '0';
  const std::string_view code(bits, field.width);
  for (const NamedValue& named : field.choices)
    if (named.code == code && !named.isPlaceholder()) return named.name;
  return std::nullopt;
}

namespace {

// "\n  %*s, 0%0*Xh" once per register group, for the register's value after
// the group.
class AsmTableWriter final : public SetWriter {
 public:
  AsmTableWriter(LevelSelections& levels, std::string_view path, const Stamp& stamp, TextSink* sink)
      : m_levels(levels), m_path(path), m_stamp(stamp), m_out(sink) {}

  void start() override {
    m_out.put(';').put(kBanner).put('\n');
    m_out.put("; ").put(m_path).put(" - ").put(m_stamp.date).put(" - ").put(m_stamp.time).put('\n');
    m_out.put(';').put(kBanner).put('\n');
    m_out.put("\n; From Reset Configuration :\n");
    m_levels = LevelSelections{};
  }

  // In register order a set is written from its end state.
  bool readsOrderedCommands() const override { return false; }

  // A line for each group of commands of one register, with the register's
  // word after the group; the last group of a set that no apply entry
  // closes has none.
  void set(const WalkedSet& set) override {
    // The set's text is written in place, in pieces of kSetText bytes.
    char* end = m_out.room(kSetText);
    m_limit = end + kSetText;
    if (set.inRegisterOrder) {
      // Each register in one group, whose word is the set's end state's.
      std::uint32_t registers = set.registers;
      // The last group's line waits for an apply entry.
      if (!set.closed && registers != 0)
        registers &= ~(std::uint32_t{1} << (std::bit_width(registers) - 1));
      for (; registers != 0; registers &= registers - 1) {
        const int r = std::countr_zero(registers);
        end = registerLine(end, r, set.end[r]);
      }
    } else {
      // Any other order: the commands replayed as they come.
      RegisterValues words = set.before;
      int group = -1;
      for (const SetCommand& command : set.commands) {
        const Field& field = *command.field;
        if (group != field.registerIndex) {
          if (group >= 0) end = registerLine(end, group, words[group]);
          group = field.registerIndex;
        }
        words[group] = InsertField(field, command.value, words[group]);
      }
      if (set.closed && group >= 0) end = registerLine(end, group, words[group]);
    }
    if (set.closed) {
      constexpr std::string_view kApply = "\r\n\r\n; APPLY COMMANDS\r\n";
      std::memcpy(end, kApply.data(), kApply.size());
      end += kApply.size();
      m_levels = set.applied;
    }
    m_out.commit(end);
  }

  void finish() override {
    m_out.put("\n;").put(kBanner).put('\n');
    m_out.flush();
  }

  std::string take() { return m_out.take(); }

 private:
  static constexpr std::size_t kSetText = 512;
  // Room for a register line and the apply text after it.
  static constexpr std::size_t kLongestLine = 64;

  // The line of register `r` holding `word` at `end` of the piece being
  // written, which is handed over first when it has no room for the line
  // and the apply text; returns the end of the text.
  char* registerLine(char* end, int r, std::uint16_t word) {
    if (end + kLongestLine > m_limit) {
      m_out.commit(end);
      end = m_out.room(kSetText);
      m_limit = end + kSetText;
    }
    // "\n  %*s, 0%0*Xh": the start up to the "0" is the register's own.
    struct Start {
      char text[24];
      std::size_t size;
    };
    static const std::array<Start, kRegisterCount> kStarts = [] {
      std::array<Start, kRegisterCount> starts{};
      for (const Register& reg : Registers()) {
        Start& start = starts[reg.index];
        const std::string_view name = reg.name.substr(0, 8);  // 4 at most
        std::size_t n = 0;
        for (const char c : {'\r', '\n', ' ', ' '}) start.text[n++] = c;
        for (std::size_t pad = name.size(); pad < 5; ++pad) start.text[n++] = ' ';
        for (const char c : name) start.text[n++] = c;
        for (const char c : {',', ' ', '0'}) start.text[n++] = c;
        start.size = n;
      }
      return starts;
    }();
    const Start& start = kStarts[static_cast<std::size_t>(r)];
    std::memcpy(end, start.text, sizeof start.text);
    end += start.size;
    std::memcpy(end, kUpperHexPairs[word >> 8].data(), 2);
    std::memcpy(end + 2, kUpperHexPairs[word & 0xFF].data(), 2);
    end[4] = 'h';
    return end + 5;
  }

  LevelSelections& m_levels;
  const std::string_view m_path;
  const Stamp m_stamp;
  DosText m_out;
  char* m_limit = nullptr;  // the end of the piece of the text being written
};

}  // namespace

CFiles GenerateCSequence(const CodeSequence& sequence, LevelSelections& levels, CStyle style,
                         std::string_view cPath, const Stamp& cStamp,
                         const std::optional<IncludeFile>& include) {
  CSequenceWriter writer(levels, style, cPath, cStamp, include);
  WriteSets(sequence, writer);
  return writer.take();
}

void GenerateCSequence(const CodeSequence& sequence, LevelSelections& levels, CStyle style,
                       std::string_view cPath, const Stamp& cStamp,
                       const std::optional<IncludeFile>& include, TextSink& c,
                       TextSink* includeSink) {
  CSequenceWriter writer(levels, style, cPath, cStamp, include, &c, includeSink);
  WriteSets(sequence, writer);
}

std::unique_ptr<SetWriter> CSequenceSetWriter(LevelSelections& levels, CStyle style,
                                              std::string_view cPath, const Stamp& cStamp,
                                              const std::optional<IncludeFile>& include,
                                              TextSink& c, TextSink* includeSink) {
  return std::make_unique<CSequenceWriter>(levels, style, cPath, cStamp, include, &c, includeSink);
}

std::string GenerateAsmTable(const CodeSequence& sequence, LevelSelections& levels,
                             std::string_view path, const Stamp& stamp) {
  AsmTableWriter writer(levels, path, stamp, nullptr);
  WriteSets(sequence, writer);
  return writer.take();
}

void GenerateAsmTable(const CodeSequence& sequence, LevelSelections& levels, std::string_view path,
                      const Stamp& stamp, TextSink& sink) {
  AsmTableWriter writer(levels, path, stamp, &sink);
  WriteSets(sequence, writer);
}

std::unique_ptr<SetWriter> AsmTableSetWriter(LevelSelections& levels, std::string_view path,
                                             const Stamp& stamp, TextSink& sink) {
  return std::make_unique<AsmTableWriter>(levels, path, stamp, &sink);
}

std::string GenerateCReset(const LevelSelections& levels, std::string_view path,
                           const Stamp& stamp) {
  DosText out;
  CHeader(out, path, stamp, "/* Reset values for all registers\n");
  const RegisterValues& reset = ResetValues();
  for (const Register& reg : Registers()) {
    const std::uint16_t word = reset[reg.index];
    out.put("\nOUT (").padLeft(reg.name, 5).put("_Offset,                /* 0x");
    out.hex(word, true, 4).put(" */");
    bool first = true;
    for (const Field& field : reg.fields) {
      if (field.access == Access::RO || !IsAccessible(field, reset, levels)) continue;
      if (!first) out.put("  |");
      first = false;
      out.put('\n');
      const std::uint16_t value = ExtractField(field, word);
      if (auto name = NamedValueOf(field, value))
        out.put("    ").put(field.name).put('_').put(*name);
      else
        out.put("    0x").hex(Positioned(field, value), true);
    }
    if (first) out.put("\n    0x0");
    out.put(" );\n");
  }
  out.put("\n/*").put(kBanner).put("*/\n");
  return out.take();
}

std::string GenerateCInclude(std::string_view path, const Stamp& stamp) {
  DosText out;
  CHeader(out, path, stamp, "/* Definitions of symbolic constants for all registers and fields\n");
  for (const Register& reg : Registers()) {
    out.put("\n/* REGISTER \"").put(reg.name).put("\" */\n\n");
    OffsetDefine(out, reg);
    for (const Field& field : reg.fields) {
      out.put("\n/* FIELD \"").put(field.name).put("\" ");
      if (field.numeric) {
        out.put("- Numerical values only */\n");
        continue;
      }
      out.put("*/\n\n");
      for (const NamedValue& named : field.choices) {
        if (named.isPlaceholder()) continue;
        DefineStart(out, field, named.name);
        out.hex(Positioned(field, FromBinaryText(named.code)), false).put('\n');
      }
    }
  }
  out.put("\n/*").put(kBanner).put("*/\n");
  return out.take();
}

}  // namespace rvx
