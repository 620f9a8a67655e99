#include "files/generators.hpp"

#include <array>
#include <string>

#include "files/dos_text.hpp"
#include "sequence/replay.hpp"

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

class CSequenceWriter {
 public:
  // Without sinks the texts are kept in memory for take().
  CSequenceWriter(const CodeSequence& sequence, LevelSelections& levels, CStyle style,
                  bool withInclude, TextSink* cSink = nullptr, TextSink* includeSink = nullptr)
      : m_sequence(sequence),
        m_levels(levels),
        m_modify(style == CStyle::Modify),
        m_withInclude(withInclude),
        m_c(cSink),
        m_h(includeSink) {}

  void writeBody(std::string_view cPath, const Stamp& stamp,
                 const std::optional<IncludeFile>& include) {
    CHeader(m_c, cPath, stamp, {});
    if (include) m_c.put("#include \"").put(include->path).put("\"\n");
    Replay replay(m_sequence, m_levels);
    for (const SequenceEntry& entry : m_sequence) {
      switch (entry.kind) {
        case EntryKind::RESET_VALUES:
          m_c.put("\n/* RESET VALUES */\n");
          m_pending = -1;
          break;
        case EntryKind::APPLY_COMMANDS:
          if (m_pending >= 0) endStatement();
          m_c.put("\n/* APPLY COMMANDS */\n");
          m_pending = -1;
          break;
        case EntryKind::COMMAND: {
          const Field& field = *entry.field;
          if (m_pending != field.registerIndex) {
            if (m_pending >= 0) endStatement();
            m_pending = field.registerIndex;
            const Register& reg = RegisterAt(m_pending);
            m_c.put(m_modify ? "\nMODIFY (" : "\nOUT (").put(reg.name).put("_Offset,");
            m_firstTerm = true;
            // Every offset a statement names is defined in the include file.
            m_used[m_pending] = true;
          }
          if (m_modify) {
            term(field, entry.value);
            m_modifyMask |= field.mask;
          }
          break;
        }
      }
      // The walk over a set's commands sees the state at the end of the set.
      if (entry.isMarker()) replay.ReplaySet(m_values);
    }
    m_c.put("\n/*").put(kBanner).put("*/\n");
  }

  void writeIncludeHeader(const IncludeFile& include, std::string_view cPath) {
    const std::string title =
        "/* Definitions of symbolic constants for " + std::string(cPath) + " file\n";
    CHeader(m_h, include.path, include.stamp, title);
    m_h.put('\n');
  }

  void writeIncludeRest() {
    if (m_modify) {
      const SequenceEntry* const tail = &m_sequence.tail();
      for (const SequenceEntry* e = &m_sequence.head(); e != tail; e = e->next()) {
        if (e->kind == EntryKind::APPLY_COMMANDS) {
          m_h.put('\n');
        } else if (e->isCommand()) {
          m_used[e->field->registerIndex] = true;
          if (auto name = NamedValueOf(*e->field, e->value)) {
            DefineStart(m_h, *e->field, *name);
            m_h.hex(Positioned(*e->field, e->value), false).put('\n');
          }
        }
      }
    }
    m_h.put("\n/* REGISTER OFFSETS */\n\n");
    for (int r = 0; r < kRegisterCount; ++r) {
      if (!m_used[r]) continue;
      m_used[r] = false;
      OffsetDefine(m_h, RegisterAt(r));
    }
    m_h.put("\n\n/*").put(kBanner).put("*/\n");
  }

  CFiles take() { return {m_c.take(), m_h.take()}; }
  void flush() {
    m_c.flush();
    m_h.flush();
  }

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
        if (!m_modify && m_withInclude) {
          DefineStart(m_h, field, *name);
          m_h.hexPadRight(Positioned(field, value), 4).put("      /* ");
          m_h.padLeft(RegisterAt(field.registerIndex).name, 5).put(" */\n");
        }
        return;
      }
    }
    m_c.put("    0x").hex(Positioned(field, value), true);
  }

  void endStatement() {
    const int r = m_pending;
    const std::uint16_t word = m_values[r];
    if (m_modify) {
      m_c.put(" ,\n    0x").hex(m_modifyMask, true, 4);
    } else {
      for (const Field& field : RegisterAt(r).fields) {
        if (field.access == Access::RO || !IsAccessible(field, m_values, m_levels)) continue;
        term(field, ExtractField(field, word));
      }
    }
    m_c.put(" );              /* 0x").hex(word, true, 4).put(" */\n");
    if (!m_modify && m_withInclude) m_h.put('\n');
    m_modifyMask = 0;
  }

  const CodeSequence& m_sequence;
  LevelSelections& m_levels;
  const bool m_modify;
  const bool m_withInclude;
  DosText m_c;
  DosText m_h;
  RegisterValues m_values{};  // the state at the end of the set being walked
  int m_pending = -1;         // register of the statement being built
  bool m_firstTerm = true;
  std::uint16_t m_modifyMask = 0;
  std::array<bool, kRegisterCount> m_used{};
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

void WriteCSequence(CSequenceWriter& writer, std::string_view cPath, const Stamp& cStamp,
                    const std::optional<IncludeFile>& include) {
  if (include) writer.writeIncludeHeader(*include, cPath);
  writer.writeBody(cPath, cStamp, include);
  if (include) writer.writeIncludeRest();
}

void WriteAsmTable(DosText& out, const CodeSequence& sequence, LevelSelections& levels,
                   std::string_view path, const Stamp& stamp) {
  out.put(';').put(kBanner).put('\n');
  out.put("; ").put(path).put(" - ").put(stamp.date).put(" - ").put(stamp.time).put('\n');
  out.put(';').put(kBanner).put('\n');
  RegisterValues values{};
  int pending = -1;
  // "\n  %*s, 0%0*Xh", formatted in one piece: there is one per group.
  const auto registerLine = [&] {
    if (pending < 0) return;
    constexpr std::string_view kHex = "0123456789ABCDEF";
    const std::string_view name = RegisterAt(pending).name.substr(0, 8);  // 4 at most
    const std::uint16_t word = values[pending];
    char line[24] = {'\r', '\n', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    std::size_t n = 4 + (name.size() < 5 ? 5 - name.size() : 0);
    for (const char c : name) line[n++] = c;
    for (const char c : {',', ' ', '0', kHex[word >> 12 & 0xF], kHex[word >> 8 & 0xF],
                         kHex[word >> 4 & 0xF], kHex[word & 0xF], 'h'})
      line[n++] = c;
    out.putRaw(std::string_view(line, n));
  };
  Replay replay(sequence, levels);
  for (const SequenceEntry& entry : sequence) {
    switch (entry.kind) {
      case EntryKind::RESET_VALUES:
        out.put("\n; From Reset Configuration :\n");
        pending = -1;
        break;
      case EntryKind::APPLY_COMMANDS:
        registerLine();
        out.put("\n\n; APPLY COMMANDS\n");
        pending = -1;
        break;
      case EntryKind::COMMAND:
        if (pending != entry.field->registerIndex) {
          registerLine();
          pending = entry.field->registerIndex;
        }
        break;
    }
    replay.ReplayEntry(values);
  }
  out.put("\n;").put(kBanner).put('\n');
}

}  // namespace

CFiles GenerateCSequence(const CodeSequence& sequence, LevelSelections& levels, CStyle style,
                         std::string_view cPath, const Stamp& cStamp,
                         const std::optional<IncludeFile>& include) {
  CSequenceWriter writer(sequence, levels, style, include.has_value());
  WriteCSequence(writer, cPath, cStamp, include);
  return writer.take();
}

void GenerateCSequence(const CodeSequence& sequence, LevelSelections& levels, CStyle style,
                       std::string_view cPath, const Stamp& cStamp,
                       const std::optional<IncludeFile>& include, TextSink& c,
                       TextSink* includeSink) {
  CSequenceWriter writer(sequence, levels, style, include.has_value(), &c, includeSink);
  WriteCSequence(writer, cPath, cStamp, include);
  writer.flush();
}

std::string GenerateAsmTable(const CodeSequence& sequence, LevelSelections& levels,
                             std::string_view path, const Stamp& stamp) {
  DosText out;
  WriteAsmTable(out, sequence, levels, path, stamp);
  return out.take();
}

void GenerateAsmTable(const CodeSequence& sequence, LevelSelections& levels, std::string_view path,
                      const Stamp& stamp, TextSink& sink) {
  DosText out(&sink);
  WriteAsmTable(out, sequence, levels, path, stamp);
  out.flush();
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
