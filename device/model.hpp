// The device description: the static records of the chip's 31 registers and
// 266 fields, and the small runtime state (live register words, per-field
// editing state, FIFO-level selections) that every editor reads and writes.
//
// The records are constant data (see catalogue.cpp); all runtime members live
// in `Device`, so a test can build as many devices as it likes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rvx {

inline constexpr int kRegisterCount = 31;
inline constexpr int kFieldCount = 266;

// One 16-bit word per register, indexed by register index (0 = CCAR ... 30 = BCR).
using RegisterValues = std::array<std::uint16_t, kRegisterCount>;

enum class Access : std::uint16_t { None = 0, RO = 1, WO = 2, RW = 3, WOC = 4, RWC = 5 };

// Display text of an access type: "", "RO", "WO", "RW", "WOC", "RWC".
std::string_view AccessText(Access access);

// One entry of a PickOne list. For a named value `code` is exactly `width`
// characters of '0'/'1', most significant bit first. A numeric field's list
// ends with a placeholder whose name starts with '<' and whose code is "n".
struct NamedValue {
  std::string_view name;
  std::string_view code;
  bool isPlaceholder() const { return !name.empty() && name.front() == '<'; }
};

struct Rule;  // a declarative relevance rule, see rules.hpp

enum class ApplyAction : std::uint8_t { None, RxCommand, TxCommand };

struct Field {
  std::string_view name;
  std::uint16_t registerIndex;
  std::uint16_t number;  // 1-based position in the register's field list
  std::uint16_t id;      // 0-based position among all 266 fields, register order
  std::uint16_t width;   // 1..16
  std::uint16_t shift;   // bit number of the least significant bit
  std::uint16_t mask;    // ((1 << width) - 1) << shift
  Access access;
  std::uint16_t resetValue;  // right-aligned
  bool hasDependants;
  bool numeric;
  ApplyAction applyAction;
  const Rule* relevanceRule;  // null: the field always applies
  std::span<const NamedValue> choices;
  // The text blank-padded to 68 characters, then the manual reference, e.g. "(TM:5-4)".
  std::string_view explanation;

  // 0 for a command (WOC) field, 0xFFFF (none) for every other field.
  std::uint16_t nullCommand() const { return access == Access::WOC ? 0 : 0xFFFF; }
  bool hasNullCommand() const { return access == Access::WOC; }
  // 2^width for a field with named values; the list length for a numeric field.
  std::uint16_t choiceCount() const {
    return numeric ? static_cast<std::uint16_t>(choices.size())
                   : static_cast<std::uint16_t>(1u << width);
  }
};

struct Register {
  std::string_view name;
  std::string_view explanation;  // padded like a field's explanation
  std::uint16_t index;
  std::uint32_t offset;
  std::span<const Field> fields;  // list order
  std::uint16_t definedBits;      // OR of the fields' masks
};

// The register table in its fixed order.
std::span<const Register> Registers();
const Register& RegisterAt(int index);
// All 266 fields, register by register in list order (Field::id is the position).
std::span<const Field> AllFields();
// The first of AllFields(), for a lookup by position without a call.
extern const Field* const kFirstField;

// The register of that name, exactly as the table spells it.
std::optional<int> FindRegister(std::string_view name);

// Register names are 1 to 4 characters long, so that a name and its length
// fit one number, its key: the code of the first character in the lowest
// byte, the next in the byte above and so on (as the name's bytes load on a
// little-endian machine), and the length in the byte above those four. Every
// text of 1 to 4 characters has a key of its own, and no key is 0.
inline constexpr std::size_t kLongestRegisterName = 4;
constexpr std::uint64_t RegisterNameKey(std::string_view name) {
  std::uint64_t key = std::uint64_t{name.size()} << 32;
  for (std::size_t i = 0; i < name.size() && i < kLongestRegisterName; ++i)
    key |= std::uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
  return key;
}

// The register names by their keys, in slots that no two names share: a
// key's slot is the top bits of key * multiplier (see catalogue.cpp).
struct RegisterNameTable {
  static constexpr int kSlotBits = 6;
  std::uint64_t multiplier = 0;
  std::array<std::uint64_t, 1u << kSlotBits> keys{};   // 0 in an empty slot
  std::array<std::int8_t, 1u << kSlotBits> indexes{};  // -1 in an empty slot

  constexpr std::size_t slotOf(std::uint64_t key) const {
    return static_cast<std::size_t>((key * multiplier) >> (64 - kSlotBits));
  }
};
extern const RegisterNameTable kRegisterNameTable;

// The index of the register whose name has `key`, or -1.
inline int RegisterWithNameKey(std::uint64_t key) {
  const std::size_t slot = kRegisterNameTable.slotOf(key);
  return kRegisterNameTable.keys[slot] == key ? kRegisterNameTable.indexes[slot] : -1;
}
const Field* FindField(std::string_view name);

// The receiver's and transmitter's FIFO-level selections: which level the upper
// byte of RICR / TICR shows (1 fill, 2 interrupt, 3 request).
struct LevelSelections {
  std::uint16_t rx = 1;
  std::uint16_t tx = 1;
  bool operator==(const LevelSelections&) const = default;
};

// ---- field arithmetic and text conversions -------------------------------

// (word AND mask) shifted right by shift.
inline std::uint16_t ExtractField(const Field& field, std::uint16_t word) {
  return static_cast<std::uint16_t>((word & field.mask) >> field.shift);
}
// The word with the field's bits replaced by `value`; value bits above the width are dropped.
inline std::uint16_t InsertField(const Field& field, std::uint16_t value, std::uint16_t word) {
  const unsigned shifted = static_cast<unsigned>(value) << field.shift;
  return static_cast<std::uint16_t>((word & ~field.mask) | (shifted & field.mask));
}
std::string ToBinaryText(std::uint16_t value, int n);
// The same digits written over `text`, in the room it has where that is enough.
void AssignBinaryText(std::string& text, std::uint16_t value, int n);
std::uint16_t FromBinaryText(std::string_view text);
std::string ToHexText(std::uint16_t value, int n);
void AssignHexText(std::string& text, std::uint16_t value, int n);
// The value of each hexadecimal digit, in either case; 16 for every other character.
inline constexpr std::array<std::uint8_t, 256> kHexDigitValues = [] {
  std::array<std::uint8_t, 256> values{};
  values.fill(16);
  for (int i = 0; i < 10; ++i) values['0' + i] = static_cast<std::uint8_t>(i);
  for (int i = 0; i < 6; ++i) {
    values['A' + i] = static_cast<std::uint8_t>(10 + i);
    values['a' + i] = static_cast<std::uint8_t>(10 + i);
  }
  return values;
}();
inline unsigned HexDigitValue(char c) {
  return kHexDigitValues[static_cast<unsigned char>(c)];
}
// The number the digits spell (any count of them, kept to 16 bits), or
// nullopt when a character is not a hexadecimal digit.
std::optional<std::uint16_t> FromHexText(std::string_view text);
// The name of the field's named value whose code equals `code`; never a placeholder.
std::optional<std::string_view> ValueName(const Field& field, std::string_view code);

// Bit r set for every register r whose word differs between `a` and `b`.
inline std::uint32_t DifferingRegisters(const RegisterValues& a, const RegisterValues& b) {
#if defined(__SSE2__)
  // Eight words at a time; the last eight overlap the third by one word.
  const auto equal = [&](int first) {
    return _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&a[first])),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(&b[first])));
  };
  static_assert(kRegisterCount == 31);
  const auto low =
      static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(equal(0), equal(8))));
  const auto high =
      static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(equal(16), equal(23))));
  const std::uint32_t same = low | (high & 0xFF) << 16 | (high >> 8) << 23;
  return ~same & ((std::uint32_t{1} << kRegisterCount) - 1);
#else
  std::uint32_t differing = 0;
  for (int r = 0; r < kRegisterCount; ++r)
    differing |= static_cast<std::uint32_t>(a[r] != b[r]) << r;
  return differing;
#endif
}

// ---- relevance ------------------------------------------------------------

// Whether the field applies when the registers hold `words` and the FIFO levels
// are `levels`. The caller chooses which words the rule sees (live or another state).
bool IsAccessible(const Field& field, const RegisterValues& words, const LevelSelections& levels);

// Runs the field's apply action (RxCommand / TxCommand) with a commanded value.
void RunApplyAction(const Field& field, std::uint16_t value, LevelSelections& levels);

// What the apply actions of a run of commands come to, run in list order:
// each selection takes the level of the last command that selects one for it
// (SelectFilLevel, SelectIntLevel, SelectReqLevel; other codes leave it), so
// the run need not be walked again at its apply entry. 0: no level selected.
struct PendingLevels {
  std::uint16_t rx = 0;
  std::uint16_t tx = 0;

  // Notes a command of a field with an apply action.
  void note(const Field& field, std::uint16_t value) {
    const auto level =
        static_cast<std::uint16_t>(value >= 0b0101 && value <= 0b0111 ? value - 0b0100 : 0);
    if (level == 0) return;
    if (field.applyAction == ApplyAction::RxCommand) rx = level;
    if (field.applyAction == ApplyAction::TxCommand) tx = level;
  }
  // Runs what was noted on `levels` and forgets it.
  void applyTo(LevelSelections& levels) {
    if (rx != 0) levels.rx = rx;
    if (tx != 0) levels.tx = tx;
    rx = tx = 0;
  }
};

// Every register built from its fields' reset values, inserted in list order.
RegisterValues ComputeResetValues();
// The reset values, computed once.
const RegisterValues& ResetValues();

// Writes every command field's NullCommand into `values`, touching only the
// registers that hold command fields.
void ResetCommandFields(RegisterValues& values);
// What ResetCommandFields does, for every register: value AND keep, OR
// nullBits.
struct CommandFieldMasks {
  RegisterValues keep;      // the bits outside every command field
  RegisterValues nullBits;  // the command fields' NullCommand codes in place

  // Register r's word with its command fields reset.
  std::uint16_t reset(int r, std::uint16_t word) const {
    return static_cast<std::uint16_t>((word & keep[r]) | nullBits[r]);
  }
};
// The masks, computed once.
const CommandFieldMasks& CommandFieldsMasks();

// ---- runtime state ----------------------------------------------------------

// What the Register Detail window last showed for a field.
enum class AccessState : std::uint8_t { NotAccessible = 0, Accessible = 1, NotShown = 5 };

struct FieldState {
  std::uint16_t editValue = 0;
  std::string text;  // `width` binary digits once filled; 16 blanks before
  AccessState accessState = AccessState::NotShown;
};

// The register value store: the configuration the user is looking at.
class Device {
 public:
  Device();  // PrepareEditingRecords: words 0, texts blank

  RegisterValues words{};                                // live register words
  std::array<std::string, kRegisterCount> registerText;  // 4 hex digits (blanks before filling)
  std::vector<FieldState> fields;                        // indexed by Field::id
  LevelSelections levels;

  // Resets every runtime member as at start-up.
  void PrepareEditingRecords();
  // Makes `values` the whole live state; every field's line is marked for redrawing.
  void FillValueStore(const RegisterValues& values);
  // rxLevelSelect = txLevelSelect = 1.
  void ResetDeviceState() { levels = LevelSelections{}; }

  std::uint16_t FieldValue(const Field& field) const {
    return ExtractField(field, words[field.registerIndex]);
  }
  bool IsAccessible(const Field& field) const { return rvx::IsAccessible(field, words, levels); }
  FieldState& state(const Field& field) { return fields[field.id]; }
  const FieldState& state(const Field& field) const { return fields[field.id]; }
};

}  // namespace rvx
