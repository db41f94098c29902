// The terminal input decoder: the key sequences of each terminal family,
// sequences split over reads, the lone ESC, Alt in its three forms (ESC
// prefix, 8-bit meta, a Cyrillic layout), typed Cyrillic, and what is
// dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal_decoder.h"
#include "runtime/cp866.h"

namespace {

using console::Key;
using console::TerminalDecoder;
using Keys = std::vector<Key>;

Key S(int scan) { return Key::Scan(static_cast<std::uint8_t>(scan)); }
Key C(int ch) { return Key::Char(static_cast<std::uint8_t>(ch)); }

// Everything the decoder gives for bytes that arrive at time 0, including
// what a pending sequence becomes once its deadline has passed.
Keys Drain(TerminalDecoder& d, std::uint64_t now) {
  Keys out;
  Key k;
  while (d.Next(k, now)) out.push_back(k);
  while (d.Next(k, now + 1000)) out.push_back(k);
  return out;
}

Keys Decode(std::string_view bytes) {
  TerminalDecoder d;
  d.Feed(bytes.data(), bytes.size(), 0);
  return Drain(d, 0);
}

std::string Printable(std::string_view bytes) {
  std::string s;
  for (unsigned char c : bytes) {
    if (c == 0x1B) s += "ESC ";
    else if (c < 0x20 || c >= 0x7F) s += "\\x" + std::to_string(c) + " ";
    else s += static_cast<char>(c);
  }
  return s;
}

struct Case {
  const char* family;
  std::string bytes;
  Keys keys;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> kCases = {
      // xterm, VTE and Konsole: normal and application cursor keys.
      {"xterm", "\x1b[A", {S(72)}},        {"xterm", "\x1b[B", {S(80)}},
      {"xterm", "\x1b[C", {S(77)}},        {"xterm", "\x1b[D", {S(75)}},
      {"xterm", "\x1bOA", {S(72)}},        {"xterm", "\x1bOD", {S(75)}},
      {"xterm", "\x1b[H", {S(71)}},        {"xterm", "\x1b[F", {S(79)}},
      {"VTE", "\x1bOH", {S(71)}},          {"VTE", "\x1bOF", {S(79)}},
      {"xterm", "\x1bOP", {S(59)}},        {"xterm", "\x1bOQ", {S(60)}},
      {"xterm", "\x1bOR", {S(61)}},        {"xterm", "\x1bOS", {S(62)}},
      {"xterm", "\x1b[15~", {S(63)}},      {"xterm", "\x1b[17~", {S(64)}},
      {"xterm", "\x1b[18~", {S(65)}},      {"xterm", "\x1b[19~", {S(66)}},
      {"xterm", "\x1b[20~", {S(67)}},      {"xterm", "\x1b[21~", {S(68)}},
      {"xterm", "\x1b[23~", {S(133)}},     {"xterm", "\x1b[24~", {S(134)}},
      {"xterm", "\x1b[2~", {S(82)}},       {"xterm", "\x1b[3~", {S(83)}},
      {"xterm", "\x1b[5~", {S(73)}},       {"xterm", "\x1b[6~", {S(81)}},
      {"xterm", "\x1b[Z", {S(15)}},
      // Modifier parameters: the PC's own codes where it has them.
      {"xterm", "\x1b[1;5D", {S(115)}},    {"xterm", "\x1b[1;5C", {S(116)}},
      {"xterm", "\x1b[1;5H", {S(119)}},    {"xterm", "\x1b[1;5F", {S(117)}},
      {"xterm", "\x1b[5;5~", {S(132)}},    {"xterm", "\x1b[6;5~", {S(118)}},
      {"xterm", "\x1b[1;2P", {S(84)}},     {"xterm", "\x1b[1;5P", {S(94)}},
      {"xterm", "\x1b[1;3P", {S(104)}},    {"xterm", "\x1b[1;9P", {S(104)}},
      {"xterm", "\x1b[15;5~", {S(98)}},    {"xterm", "\x1b[21;2~", {S(93)}},
      {"xterm", "\x1b[21;5~", {S(103)}},   {"xterm", "\x1b[21;3~", {S(113)}},
      {"xterm", "\x1b[21;7~", {S(113)}},   {"xterm", "\x1b[23;2~", {S(135)}},
      {"xterm", "\x1b[24;5~", {S(138)}},   {"xterm", "\x1b[24;3~", {S(140)}},
      // ... and the plain key where it has none.
      {"xterm", "\x1b[1;2A", {S(72)}},     {"xterm", "\x1b[1;5A", {S(72)}},
      {"xterm", "\x1b[1;3D", {S(75)}},     {"xterm", "\x1b[1;2D", {S(75)}},
      {"xterm", "\x1b[3;5~", {S(83)}},     {"xterm", "\x1b[2;3~", {S(82)}},
      {"xterm", "\x1b[1;2H", {S(71)}},
      // Konsole's older forms carry the modifier in SS3.
      {"Konsole", "\x1bO5P", {S(94)}},     {"Konsole", "\x1bO2Q", {S(85)}},
      {"Konsole", "\x1bO1;3S", {S(107)}},  {"Konsole", "\x1bO5D", {S(115)}},
      // tmux and screen.
      {"tmux", "\x1b[1~", {S(71)}},        {"tmux", "\x1b[4~", {S(79)}},
      {"screen", "\x1bOP", {S(59)}},       {"tmux", "\x1b[1;5~", {S(119)}},
      // The Linux console.
      {"linux", "\x1b[[A", {S(59)}},       {"linux", "\x1b[[B", {S(60)}},
      {"linux", "\x1b[[C", {S(61)}},       {"linux", "\x1b[[D", {S(62)}},
      {"linux", "\x1b[[E", {S(63)}},       {"linux", "\x1b[25~", {S(86)}},
      {"linux", "\x1b[34~", {S(93)}},      {"linux", "\x1b[G", {}},
      // PuTTY.
      {"PuTTY", "\x1b[11~", {S(59)}},      {"PuTTY", "\x1b[12~", {S(60)}},
      {"PuTTY", "\x1b[13~", {S(61)}},      {"PuTTY", "\x1b[14~", {S(62)}},
      // rxvt.
      {"rxvt", "\x1b[7~", {S(71)}},        {"rxvt", "\x1b[8~", {S(79)}},
      {"rxvt", "\x1bOd", {S(115)}},        {"rxvt", "\x1bOc", {S(116)}},
      {"rxvt", "\x1b[a", {S(72)}},
      // The keypad in application mode.
      {"keypad", "\x1bOM", {C(13)}},       {"keypad", "\x1bOp", {C('0')}},
      {"keypad", "\x1bOy", {C('9')}},      {"keypad", "\x1bOk", {C('+')}},
      // Alt as an ESC prefix; the digits are F1..F10.
      {"Alt", "\x1bx", {S(45)}},           {"Alt", "\x1bX", {S(45)}},
      {"Alt", "\x1bq", {S(16)}},           {"Alt", "\x1br", {S(19)}},
      {"Alt", "\x1bm", {S(50)}},           {"Alt", "\x1b" "1", {S(59)}},
      {"Alt", "\x1b" "9", {S(67)}},        {"Alt", "\x1b" "0", {S(68)}},
      {"Alt", "\x1b-", {S(130)}},          {"Alt", "\x1b!", {}},
      // Alt with a Cyrillic layout: the key at the same place.
      {"Alt", "\x1bч", {S(45)}},           {"Alt", "\x1bЧ", {S(45)}},
      {"Alt", "\x1bй", {S(16)}},           {"Alt", "\x1bк", {S(19)}},
      {"Alt", "\x1bх", {S(26)}},           {"Alt", "\x1bё", {S(41)}},
      {"Alt", "\x1b€", {}},
      // 8-bit meta: bytes that are no UTF-8.
      {"meta", "\xf8", {S(45)}},           {"meta", "\xf1", {S(16)}},
      {"meta", "\xd8", {S(45)}},           {"meta", "\xb1", {S(59)}},
      {"meta", "\xb0", {S(68)}},           {"meta", "\xe8" "a", {S(35), C('a')}},
      {"meta", "\x8d", {}},
      // xterm's meta in a UTF-8 locale: the meta byte as a Latin-1 letter
      // or digit; Alt-7 and Alt-0 stay the CP866 characters · and °.
      {"meta", "ø", {S(45)}},              {"meta", "î", {S(49)}},
      {"meta", "±", {S(59)}},              {"meta", "²", {S(60)}},
      {"meta", "¶", {S(64)}},              {"meta", "¹", {S(67)}},
      {"meta", "·", {C(0xFA)}},            {"meta", "°", {C(0xF8)}},
      // mlterm's Alt with a Cyrillic layout: the letter's UTF-8 bytes, each
      // as a Latin-1 character ("ч" is D1 87).
      {"mlterm", "\u00D1\u0087", {S(45)}},  {"mlterm", "\u00D0\u00B9", {S(16)}},
      {"mlterm", "\u00D0\u00BA", {S(19)}},  {"mlterm", "\u00D0\u00A7", {S(45)}},
      {"mlterm", "\u00D1\u0091", {S(41)}},  {"mlterm", "\u00D0\u0080", {}},
      {"mlterm", "\u00D0a", {S(25), C('a')}},
      // Typed characters.
      {"text", "a", {C('a')}},             {"text", "Z~", {C('Z'), C('~')}},
      {"text", "а", {C(0xA0)}},            {"text", "я", {C(0xEF)}},
      {"text", "Ё", {C(0xF0)}},            {"text", "ё", {C(0xF1)}},
      {"text", "№", {C(0xFC)}},            {"text", "░", {C(0xB0)}},
      {"text", "€", {}},                   {"text", "☺", {}},
      // Overlong forms, surrogates and codes beyond U+10FFFF are no
      // characters: their bytes are taken as meta bytes, most of them no
      // keys (E0 90 90 would be an overlong "А", ED A0 80 a surrogate).
      {"meta", "\xe0\x90\x90", {}},         {"meta", "\xc1\x81", {S(30)}},
      {"meta", "\xf0\x80\x90\x90", {S(25)}}, {"meta", "\xed\xa0\x80", {S(50)}},
      {"meta", "\xf4\x90\x80\x80", {S(20)}}, {"Alt", "\x1b\xe0\x90\x90", {}},
      // Control keys.
      {"control", "\r", {C(13)}},          {"control", "\n", {C(13)}},
      {"control", "\x7f", {C(8)}},         {"control", "\b", {C(8)}},
      {"control", "\t", {C(9)}},           {"control", "\x03", {C(3)}},
      {"control", "\x13", {C(19)}},        {"control", "\x11", {C(17)}},
      {"control", "\x1a", {C(26)}},        {"control", std::string(1, '\0'), {}},
      // ESC ESC: one Esc, then the second waits for its own deadline.
      {"Esc", "\x1b", {C(27)}},            {"Esc", "\x1b\x1b", {C(27), C(27)}},
      {"Esc", "\x1b\x1bx", {C(27), S(45)}},
      // Unknown or broken sequences go whole.
      {"unknown", "\x1b[99~a", {C('a')}},  {"unknown", "\x1b[?1;2ca", {C('a')}},
      {"unknown", "\x1bOza", {C('a')}},    {"unknown", "\x1b[1;5Xa", {C('a')}},
      {"unknown", "\x1b[200~", {}},        {"unknown", "\x1b[1;\x03", {C(3)}},
      {"unknown", "\x1b[1;5", {}},         {"unknown", "\x1b[[\x1b[A", {S(72)}},
  };
  return kCases;
}

TEST(TerminalDecoderTest, SequencesOfEveryTerminalFamily) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(std::string(c.family) + ": " + Printable(c.bytes));
    EXPECT_EQ(Decode(c.bytes), c.keys);
  }
}

TEST(TerminalDecoderTest, SplitReadsDecodeTheSame) {
  for (const Case& c : Cases()) {
    for (std::size_t at = 1; at < c.bytes.size(); ++at) {
      SCOPED_TRACE(Printable(c.bytes) + " split at " + std::to_string(at));
      TerminalDecoder d;
      d.Feed(c.bytes.data(), at, 0);
      Keys got;
      Key k;
      while (d.Next(k, 0)) got.push_back(k);
      d.Feed(c.bytes.data() + at, c.bytes.size() - at, 5);
      for (const Key& key : Drain(d, 5)) got.push_back(key);
      EXPECT_EQ(got, c.keys);
    }
  }
}

TEST(TerminalDecoderTest, LongInputInOneReadDecodesCompletely) {
  std::string bytes;
  Keys want;
  for (int i = 0; i < 2000; ++i) {
    bytes += "a\x1b[1;5Dя\x1bx";
    for (const Key& k : {C('a'), S(115), C(0xEF), S(45)}) want.push_back(k);
  }
  bytes += "\x1b";
  want.push_back(C(27));
  EXPECT_EQ(Decode(bytes), want);
}

// A paste that arrives in reads of every length, cut inside sequences and
// UTF-8 characters, with some keys taken between the reads: the keys of
// one read, in order.
TEST(TerminalDecoderTest, LongInputInUnevenReadsDecodesAsInOne) {
  std::string bytes;
  for (int i = 0; i < 500; ++i) bytes += "a\x1b[1;5Dя\x1bx\x1bOP12\x1b[15~";
  const Keys whole = Decode(bytes);
  ASSERT_EQ(whole.size(), 500u * 8);
  TerminalDecoder d;
  Keys got;
  Key k;
  std::size_t at = 0;
  for (std::size_t chunk = 1; at < bytes.size(); chunk = chunk % 37 + 1) {
    const std::size_t n = std::min(chunk, bytes.size() - at);
    d.Feed(bytes.data() + at, n, 0);
    at += n;
    for (std::size_t take = 0; take < chunk % 3 && d.Next(k, 0); ++take) got.push_back(k);
  }
  for (const Key& key : Drain(d, 0)) got.push_back(key);
  EXPECT_EQ(got, whole);
}

TEST(TerminalDecoderTest, AllCyrillicLettersWithAltAreTheirLatinKeys) {
  const std::u32string lower = U"йцукенгшщзхъфывапролджэячсмитьбю";
  const std::string latin = "qwertyuiop[]asdfghjkl;'zxcvbnm,.";
  ASSERT_EQ(lower.size(), latin.size());
  for (std::size_t i = 0; i < lower.size(); ++i) {
    for (char32_t cp : {lower[i], static_cast<char32_t>(lower[i] - 0x20)}) {
      std::string bytes = "\x1b";
      cp866::AppendUtf8(bytes, cp);
      SCOPED_TRACE(bytes.substr(1));
      const Keys want = Decode(std::string("\x1b") + latin[i]);
      ASSERT_EQ(want.size(), 1u);
      EXPECT_TRUE(want[0].extended);
      EXPECT_EQ(Decode(bytes), want);
    }
  }
  EXPECT_EQ(Decode("\x1bЁ"), Decode("\x1b`"));
}

TEST(TerminalDecoderTest, LoneEscBecomesEscAtItsDeadline) {
  TerminalDecoder d;
  Key k;
  EXPECT_EQ(d.Deadline(), std::nullopt);
  d.Feed("\x1b", 1, 100);
  EXPECT_FALSE(d.Next(k, 100));
  EXPECT_EQ(d.Deadline(), 100 + console::kEscTimeoutMs);
  EXPECT_LT(console::kEscTimeoutMs, 50u);
  EXPECT_FALSE(d.Next(k, 129));
  ASSERT_TRUE(d.Next(k, 130));
  EXPECT_EQ(k, C(27));
  EXPECT_EQ(d.Deadline(), std::nullopt);
  EXPECT_FALSE(d.Next(k, 1000));
}

TEST(TerminalDecoderTest, ByteAfterTheDeadlineIsAKeyOfItsOwn) {
  struct Timing {
    std::uint64_t gap;
    Keys keys;
  };
  for (const Timing& t : {Timing{10, {S(45)}}, Timing{29, {S(45)}}, Timing{30, {C(27), C('x')}},
                          Timing{40, {C(27), C('x')}}}) {
    SCOPED_TRACE(t.gap);
    TerminalDecoder d;
    d.Feed("\x1b", 1, 0);
    // Read late: the arrival times still tell the two apart.
    d.Feed("x", 1, t.gap);
    EXPECT_EQ(Drain(d, 500), t.keys);
  }
  // A sequence cut short by the deadline is dropped; what comes later is
  // typed text.
  TerminalDecoder d;
  d.Feed("\x1b[1;", 4, 0);
  d.Feed("5Da", 3, 60);
  EXPECT_EQ(Drain(d, 60), (Keys{C('5'), C('D'), C('a')}));
}

TEST(TerminalDecoderTest, ModeReportIsNoKey) {
  TerminalDecoder d;
  d.Feed("\x1b[?2026;2$yq", 12, 0);
  EXPECT_EQ(Drain(d, 0), Keys{C('q')});
  EXPECT_EQ(d.TakeModeReport(2026), 2);
  EXPECT_EQ(d.TakeModeReport(2026), std::nullopt);
  EXPECT_EQ(d.TakeModeReport(25), std::nullopt);
}

TEST(TerminalDecoderTest, SequencesFromTerminfoAreAccepted) {
  TerminalDecoder d;
  d.AddSequence("\x1b[224z", S(59));  // a Sun function key
  d.AddSequence("\x1bx", S(59));      // too short: Alt-X stays
  d.AddSequence("\x1b[A", S(80));     // replaces the built-in form
  const std::string bytes = "\x1b[224z\x1bx\x1b[A";
  for (std::size_t at = 1; at <= bytes.size(); ++at) {
    SCOPED_TRACE(at);
    TerminalDecoder split = d;
    split.Feed(bytes.data(), at, 0);
    Keys got;
    Key k;
    while (split.Next(k, 0)) got.push_back(k);
    split.Feed(bytes.data() + at, bytes.size() - at, 1);
    for (const Key& key : Drain(split, 1)) got.push_back(key);
    EXPECT_EQ(got, (Keys{S(59), S(45), S(80)}));
  }
}

}  // namespace
