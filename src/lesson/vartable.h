// The variable table and the data window: up to six rows, each bound to one
// of the lesson's own variables, shown with name, type, (with the hex/binary
// display on) address, and value; a row whose variable changed blinks and
// shows its new value.
//
// The modelled address space. The learner sees the lesson's variables as a
// Pascal program lays them out: slot 1's variable at DSEG offset $0000 and
// every other variable at its byte distance from it. The distance is taken
// from the real addresses, so a lesson keeps its variables in one struct in
// declaration order, with no padding between members (a `#pragma pack(1)`
// struct, or byte arrays): then the distances are the Pascal ones. A
// variable up to 64 KiB above slot 1's is in the data segment (" DSEG"), one
// up to 64 KiB below it on the stack (" SSEG", with the 16-bit difference as
// its offset: parameters placed before the main variables look like stack
// variables); anything else is a heap address, shown as segment:offset.
//
// Pointer values (rows of type kVarPointer) are modelled far addresses, not
// real pointers: the row's variable is a FarAddress of 4 bytes (offset in the
// low word, segment in the high word, as a Pascal pointer lies in memory),
// 0 being nil. FarAddressOf gives the far address of a real lesson variable,
// so that `P := @X` is `P = FarAddressOf(&X)`.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/filevarstate.h"
#include "runtime/pascalstring.h"

// The type codes of the rows.
enum VarType : std::uint8_t {
  kVarByte = 0,     // unsigned 8-bit
  kVarChar = 1,     // one CP866 character
  kVarEnum = 2,     // the lesson's enumerated type: one byte, the ordinal
  kVarInteger = 3,  // signed 16-bit
  kVarWord = 4,     // unsigned 16-bit
  kVarReal = 5,     // the 6-byte Real
  kVarString = 6,   // a length byte, then the characters (DeclareStringVar)
  kVarSet = 7,      // the lesson's set of 'A'..'Z': 4 bytes, members 64..95
  kVarPointer = 8,  // ^Integer: a FarAddress
  kVarText = 9,     // a Text file variable: begins with a FileVarState
  kVarFile = 10,    // a typed file variable: begins with a FileVarState
};

// A modelled far address: segment in the high word, offset in the low word.
using FarAddress = std::uint32_t;
constexpr FarAddress MakeFarAddress(std::uint16_t segment, std::uint16_t offset) {
  return static_cast<FarAddress>(segment) << 16 | offset;
}
constexpr std::uint16_t SegmentOf(FarAddress a) { return static_cast<std::uint16_t>(a >> 16); }
constexpr std::uint16_t OffsetOf(FarAddress a) { return static_cast<std::uint16_t>(a); }

// The segments of the model: the lesson's variables and the stack below them.
inline constexpr std::uint16_t kDataSegment = 0x1A2C;
inline constexpr std::uint16_t kStackSegment = 0x1D8F;

inline constexpr int kVarSlots = 6;
inline constexpr int kVarNameLength = 6;
inline constexpr int kTypeNameLength = 10;
inline constexpr int kEnumValueNames = 7;

struct PointerTarget {
  std::string name;  // up to 6 characters; empty ends the target list
  const void* address = nullptr;
};

struct VarSlot {
  VarType type = kVarByte;
  std::string name;  // up to 6 characters; empty = row not declared
  const void* address = nullptr;
  std::array<PointerTarget, 2> targets{};  // rows of type kVarPointer only
  // Rows of type kVarString: the declared length. The row never shows more
  // characters than the variable holds, whatever its length byte says (a
  // record read from a file, memory never assigned).
  int maxLength = 0;
  // The address the row shows instead of its variable's modelled one, for a
  // row that stands for memory at a far address of the lesson's choosing
  // (what a pointer designates). DeclareVar clears it.
  std::optional<FarAddress> shownAddress;
};

// The lesson's own type: the name shown for rows of code 2 and 7, and the
// names of the enumerated values (entry k names the ordinal k).
struct LessonType {
  std::string name;  // up to 10 characters
  std::uint8_t valueCount = 0;
  std::array<std::string, kEnumValueNames> valueNames{};  // up to 10 each
};

struct VarTableState {
  std::array<VarSlot, kVarSlots> slots{};  // slot n is slots[n - 1]
  LessonType lessonType;
  // The I/O result of the last simulated file statement; 0 = success.
  std::uint16_t LessonIOResult = 0;
  // Up while the whole table is being drawn: rows do not blink.
  bool redrawing = false;
};
extern VarTableState VarTable;

void ResetVarTableState();
// Empties all six slots (the lesson run, at every start and restart). The
// lesson's type stays.
void ClearVarSlots();

// slot 1..6; names are cut to 6 characters. DeclareVar does not draw.
void DeclareVar(int slot, VarType type, std::string_view name, const void* address);
// A string row: the variable is a length byte and maxLength characters.
void DeclareStringVar(int slot, std::string_view name, const void* address, int maxLength);
template <std::size_t Max>
void DeclareStringVar(int slot, std::string_view name, const PascalString<Max>& s) {
  DeclareStringVar(slot, name, &s, static_cast<int>(Max));
}
// k = 1 or 2, for a slot of type kVarPointer.
void DeclarePointerTarget(int slot, int k, std::string_view name, const void* address);
void SetShownAddress(int slot, FarAddress address);
// The lesson's type name (cut to 10 characters) and its number of values.
void SetEnumType(int count, std::string_view name);
// k = 1..7 names the ordinal k - 1 (cut to 10 characters).
void SetEnumValueName(int k, std::string_view name);

// The number of declared rows: from row 1 up to the first empty name.
int CountVars();

// The row's value again, blinking first unless the whole table is being
// drawn. Rows beyond the declared ones are not on the screen: nothing.
void ShowVar(int slot);
// The value text of a declared row as the data window shows it in the
// layout of the hex/binary setting (without the error box of a file row).
std::string RowValueText(int slot);
// The same for a row of the caller's (a value that is no lesson variable).
std::string SlotValueText(const VarSlot& slot);
// Name, type and (long layout) address cells of a row, then its value.
void DrawVarRow(int slot);
// Header, rule and every declared row, in the layout of the hex/binary
// display setting.
void DrawDataWindow();

// The modelled far address of a real lesson variable.
FarAddress FarAddressOf(const void* pointer);
// " DSEG:$0004", " SSEG:$FFFC" or "$2A51:$000C" (11 characters).
std::string FormatFarAddress(FarAddress address);
std::string FormatAddress(const void* pointer);
