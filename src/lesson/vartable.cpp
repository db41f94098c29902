#include "lesson/vartable.h"

#include <algorithm>
#include <cstring>

#include "lesson/msgbox.h"
#include "runtime/cp866.h"
#include "runtime/real48.h"
#include "screen/colours.h"
#include "screen/keys.h"
#include "screen/textutil.h"
#include "screen/windows.h"

VarTableState VarTable;

void ResetVarTableState() { VarTable = VarTableState{}; }

void ClearVarSlots() { VarTable.slots = {}; }

namespace {

constexpr int kMaxValueText = 80;

// The window layout: the long one shows the address, hexadecimal and
// binary columns.
const std::string kLongHeader =
    "   Имя       Тип        Адрес        Знач. Шест. Двоич."_cp;
const std::string kShortHeader = "   Имя       Тип       Знач."_cp;
const std::string kBar = "│"_cp;
const std::string kRuleLine = "─"_cp;
const std::string kRuleCross = "┼"_cp;
const std::string kUnknownValue = "(Неизв.) "_cp;

struct Layout {
  bool hexBin;
  std::array<int, 3> bars;    // window columns of "│"
  std::array<int, 4> rule;    // lengths of the "─" segments
  int barCount;
  int valueColumn;            // the value field: a blank, then the text
};
constexpr Layout kLongLayout{true, {9, 20, 34}, {8, 10, 13, 44}, 3, 35};
constexpr Layout kShortLayout{false, {9, 20, 0}, {8, 10, 58, 0}, 2, 21};

const Layout& CurrentLayout() { return ShowHexBin() ? kLongLayout : kShortLayout; }

VarSlot* SlotAt(int slot) {
  if (slot < 1 || slot > kVarSlots) return nullptr;
  return &VarTable.slots[slot - 1];
}

// The lesson's variables are read through the slot's address; they may lie
// unaligned in a packed struct.
template <typename T>
T Read(const void* address) {
  T value{};
  if (address) std::memcpy(&value, address, sizeof value);
  return value;
}

std::string CharText(std::uint8_t c) { return std::string(1, static_cast<char>(c)); }

// " $", four hexadecimal digits, a blank and sixteen binary digits.
std::string HexBin(std::uint16_t value) {
  return " $" + HexWord(value) + " " + BinWord(value);
}

std::string EnumText(std::uint8_t ordinal) {
  const LessonType& type = VarTable.lessonType;
  const int named = std::min<int>(type.valueCount, kEnumValueNames);
  const std::string name = ordinal < named ? type.valueNames[ordinal] : kUnknownValue;
  return WordToStr(ordinal, 3) + " " + PadRight(name, 10);
}

// Only characters of the variable are read: at most its declared length,
// and no more than the value text can hold.
std::string StringText(const void* address, int maxLength) {
  const auto* bytes = static_cast<const std::uint8_t*>(address);
  if (!bytes) return "''";
  const std::size_t length =
      std::min<std::size_t>({bytes[0], static_cast<std::size_t>(std::max(maxLength, 0)),
                             static_cast<std::size_t>(kMaxValueText - 2)});
  return "'" + std::string(reinterpret_cast<const char*>(bytes + 1), length) + "'";
}

// The members of a set of 'A'..'Z': runs of three or more as "A..C", of two
// as "A,B", single ones as the letter.
std::string SetText(const void* address) {
  const auto bits = Read<std::array<std::uint8_t, 4>>(address);
  auto member = [&](int m) { return m <= 'Z' && (bits[m / 8 - 8] >> (m % 8) & 1); };
  std::string members;
  int runStart = 0;
  for (int m = 'A'; m <= 'Z' + 1; ++m) {
    if (member(m)) {
      if (runStart == 0) runStart = m;
      continue;
    }
    if (runStart == 0) continue;
    const int runEnd = m - 1;
    if (!members.empty()) members += ",";
    members += static_cast<char>(runStart);
    if (runEnd - runStart == 1) members += std::string(",") + static_cast<char>(runEnd);
    if (runEnd - runStart >= 2) members += std::string("..") + static_cast<char>(runEnd);
    runStart = 0;
  }
  return "[" + members + "]";
}

std::string PointerText(const VarSlot& slot, bool hexBin) {
  const FarAddress value = Read<FarAddress>(slot.address);
  if (value == 0) return "    nil" + Spaces(7);
  std::string text = "  " + FormatFarAddress(value);
  for (const PointerTarget& target : slot.targets) {
    if (target.name.empty()) break;
    if (value == FarAddressOf(target.address)) {
      if (!hexBin) text.clear();
      text += " " + target.name;
      break;
    }
  }
  return text + Spaces(7);
}

// A file row reports a failed file statement in the error box (when it is
// drawn; not when its text is only read).
std::string FileText(const VarSlot& slot, bool report) {
  const std::uint16_t result = VarTable.LessonIOResult;
  if (result != 0 && report)
    ShowError("Ош.Вв/Выв "_cp + WordToStr(result, 0) + ": " + IOErrorText(result));
  const auto file = Read<FileVarState>(slot.address);
  std::string text;
  switch (file.mode) {
    case kFileInput: text = "Open(I)"; break;
    case kFileOutput: text = "Open(O)"; break;
    case kFileInOut: text = "Open(IO)"; break;
    default: return "Закрыт"_cp;
  }
  if (file.mode == kFileOutput) return text;
  if (slot.type == kVarText) {
    if (file.atEoln) text += " EOLN";
    if (file.atEof) text += " EOF";
  } else {
    text += " Поз: "_cp + std::to_string(file.position) + " Разм: "_cp +
            std::to_string(file.size);
    if (file.atEof) text += " EOF";
  }
  return text;
}

// The short layout keeps of an 8- or 16-bit value only its decimal number
// (of a Char, the quoted character).
std::string Shortened(VarType type, const std::string& text) {
  if (type == kVarChar) return text.substr(0, 3);
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return text;
  return text.substr(0, text.find(' ', start));
}

std::string ValueText(const VarSlot& slot, const Layout& layout, bool report = true) {
  const void* a = slot.address;
  std::string text;
  switch (slot.type) {
    case kVarByte: {
      const auto v = Read<std::uint8_t>(a);
      text = WordToStr(v, 3) + " '" + CharText(v) + "'" + HexBin(v);
      break;
    }
    case kVarChar: {
      const auto v = Read<std::uint8_t>(a);
      text = "'" + CharText(v) + "' " + WordToStr(v, 3) + HexBin(v);
      break;
    }
    case kVarEnum: text = EnumText(Read<std::uint8_t>(a)); break;
    case kVarInteger: {
      const auto v = Read<std::int16_t>(a);
      text = IntToStr(v, 7) + HexBin(static_cast<std::uint16_t>(v));
      break;
    }
    case kVarWord: {
      const auto v = Read<std::uint16_t>(a);
      text = WordToStr(v, 7) + HexBin(v);
      break;
    }
    case kVarReal:
      text = RealToStr(Real::FromBytes(Read<std::array<std::uint8_t, 6>>(a)), 1, 8);
      break;
    case kVarString: text = StringText(a, slot.maxLength); break;
    case kVarSet: text = SetText(a); break;
    case kVarPointer: text = PointerText(slot, layout.hexBin); break;
    case kVarText:
    case kVarFile: text = FileText(slot, report); break;
  }
  if (!layout.hexBin && (slot.type == kVarByte || slot.type == kVarChar ||
                         slot.type == kVarInteger || slot.type == kVarWord))
    text = Shortened(slot.type, text);
  return Truncate(text, kMaxValueText);
}

std::string TypeName(VarType type) {
  switch (type) {
    case kVarByte: return "Byte";
    case kVarChar: return "Char";
    case kVarInteger: return "Integer";
    case kVarWord: return "Word";
    case kVarReal: return "Real";
    case kVarString: return "String";
    case kVarPointer: return "^Integer";
    case kVarText: return "Text";
    case kVarFile: return "File";
    case kVarEnum:
    case kVarSet: return VarTable.lessonType.name;
  }
  return {};
}

WindowDesc& SelectDataWindow() {
  WindowDesc& w = Window(kDataWindow);
  OpenWindow(w);
  return w;
}

void DrawBars(const Layout& layout, int row) {
  for (int i = 0; i < layout.barCount; ++i)
    WriteWinAt(kBar, layout.bars[i], row, Window(kDataWindow).colours[kLow]);
}

// A row of the window that lies on the screen: declared, and inside the
// window's interior.
bool RowShown(int slot) {
  const WindowDesc& w = Window(kDataWindow);
  return slot >= 1 && slot <= CountVars() && slot + 2 <= w.y2 - w.y1 - 1;
}

// Sets the redraw flag for a scope and puts the old value back.
class Redrawing {
 public:
  Redrawing() : saved_(VarTable.redrawing) { VarTable.redrawing = true; }
  ~Redrawing() { VarTable.redrawing = saved_; }
  Redrawing(const Redrawing&) = delete;
  Redrawing& operator=(const Redrawing&) = delete;

 private:
  bool saved_;
};

}  // namespace

void DeclareVar(int slot, VarType type, std::string_view name, const void* address) {
  VarSlot* s = SlotAt(slot);
  if (!s) return;
  s->type = type;
  s->name = Truncate(name, kVarNameLength);
  s->address = address;
  s->maxLength = 0;
  s->shownAddress.reset();
}

void DeclareStringVar(int slot, std::string_view name, const void* address, int maxLength) {
  DeclareVar(slot, kVarString, name, address);
  if (VarSlot* s = SlotAt(slot)) s->maxLength = std::clamp(maxLength, 0, 255);
}

void DeclarePointerTarget(int slot, int k, std::string_view name, const void* address) {
  VarSlot* s = SlotAt(slot);
  if (!s || k < 1 || k > 2) return;
  s->targets[k - 1] = {Truncate(name, kVarNameLength), address};
}

void SetShownAddress(int slot, FarAddress address) {
  if (VarSlot* s = SlotAt(slot)) s->shownAddress = address;
}

void SetEnumType(int count, std::string_view name) {
  VarTable.lessonType.name = Truncate(name, kTypeNameLength);
  VarTable.lessonType.valueCount = static_cast<std::uint8_t>(std::clamp(count, 0, 255));
}

void SetEnumValueName(int k, std::string_view name) {
  if (k < 1 || k > kEnumValueNames) return;
  VarTable.lessonType.valueNames[k - 1] = Truncate(name, kTypeNameLength);
}

int CountVars() {
  int n = 0;
  while (n < kVarSlots && !VarTable.slots[n].name.empty()) ++n;
  return n;
}

void ShowVar(int slot) {
  if (!RowShown(slot)) return;
  const WindowDesc& w = SelectDataWindow();
  const Layout& layout = CurrentLayout();
  const std::string text = ValueText(VarTable.slots[slot - 1], layout);
  if (VarTable.LessonIOResult != 0) return;

  const int row = slot + 2;
  const int fieldCells = w.x2 - layout.valueColumn - 1;
  if (!VarTable.redrawing)
    FlashRegion(layout.valueColumn, row, fieldCells, w.colours[kHigh]);
  WriteWinAt(" " + PadRight(text, fieldCells - 1), layout.valueColumn, row,
             w.colours[kHigh]);
}

void DrawVarRow(int slot) {
  if (!RowShown(slot)) return;
  const WindowDesc& w = SelectDataWindow();
  const Layout& layout = CurrentLayout();
  const VarSlot& s = VarTable.slots[slot - 1];
  const int row = slot + 2;
  const std::uint8_t high = w.colours[kHigh];
  WriteWinAt(" " + PadRight(s.name, 7), 1, row, high);
  WriteWinAt(" " + PadRight(TypeName(s.type), 9), 10, row, high);
  if (layout.hexBin) {
    const std::string address =
        s.shownAddress ? FormatFarAddress(*s.shownAddress) : FormatAddress(s.address);
    WriteWinAt(" " + address + " ", 21, row, high);
  }
  DrawBars(layout, row);
  Redrawing redraw;
  ShowVar(slot);
}

void DrawDataWindow() {
  const WindowDesc& w = SelectDataWindow();
  const Layout& layout = CurrentLayout();
  const int innerWidth = w.x2 - w.x1 - 1;
  WriteWinAt(PadRight(layout.hexBin ? kLongHeader : kShortHeader, innerWidth), 1, 1,
             w.colours[kNormal]);
  DrawBars(layout, 1);
  std::string rule;
  for (int i = 0; i < layout.barCount + 1; ++i) {
    if (i > 0) rule += kRuleCross;
    for (int k = 0; k < layout.rule[i]; ++k) rule += kRuleLine;
  }
  WriteWinAt(rule, 1, 2, w.colours[kLow]);

  Redrawing redraw;
  for (int slot = 1; slot <= CountVars(); ++slot) DrawVarRow(slot);
}

std::string RowValueText(int slot) {
  if (slot < 1 || slot > CountVars()) return {};
  return SlotValueText(VarTable.slots[slot - 1]);
}

std::string SlotValueText(const VarSlot& slot) {
  return ValueText(slot, CurrentLayout(), false);
}

FarAddress FarAddressOf(const void* pointer) {
  if (!pointer) return 0;
  const auto p = reinterpret_cast<std::uintptr_t>(pointer);
  if (const void* base = VarTable.slots[0].address) {
    const auto b = reinterpret_cast<std::uintptr_t>(base);
    if (p >= b && p - b <= 0xFFFF)
      return MakeFarAddress(kDataSegment, static_cast<std::uint16_t>(p - b));
    if (p < b && b - p <= 0xFFFF)
      return MakeFarAddress(kStackSegment, static_cast<std::uint16_t>(p - b));
  }
  // A heap block: a normalised segment:offset pair above the data and stack
  // segments, from the real address.
  const auto segment = static_cast<std::uint16_t>(0x2000 + (p >> 4) % 0xD000);
  return MakeFarAddress(segment, static_cast<std::uint16_t>(p & 0xF));
}

std::string FormatFarAddress(FarAddress address) {
  const std::uint16_t segment = SegmentOf(address);
  const std::string offset = "$" + HexWord(OffsetOf(address));
  if (segment == kDataSegment) return " DSEG:" + offset;
  if (segment == kStackSegment) return " SSEG:" + offset;
  return "$" + HexWord(segment) + ":" + offset;
}

std::string FormatAddress(const void* pointer) {
  return FormatFarAddress(FarAddressOf(pointer));
}
