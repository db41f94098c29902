// The help file NIMBO.HLP: a 32-byte signature, one unread byte, a topic
// index of 29 entries, and the text blocks of every topic (help text,
// introduction text, questions) found through the index. The program opens
// it at start-up and keeps it open, reading a block when it needs one.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

inline constexpr int kHelpTopics = 29;          // 0 = the main menus, 1..28 lessons
inline constexpr int kHelpIndexOffset = 33;
inline constexpr int kHelpIndexEntrySize = 18;
inline constexpr int kMaxHelpLines = 300;
inline constexpr int kMaxQuestions = 10;
inline constexpr int kMaxAnswers = 5;
inline constexpr int kMaxHelpLineLength = 80;
// Where the text blocks may start: after the signature, the unread byte and
// the index.
inline constexpr int kHelpBlocksOffset = kHelpIndexOffset + kHelpTopics * kHelpIndexEntrySize;
extern const std::string kHelpSignature;        // 32 characters
extern const std::string kHelpFileName;         // "NIMBO.HLP"

struct HelpIndexEntry {
  std::int32_t helpOffset = 0;
  std::int32_t introOffset = 0;
  std::int32_t questionsOffset = 0;
  std::uint16_t helpLines = 0;
  std::uint16_t introLines = 0;
  std::uint16_t questionCount = 0;
};

struct HelpFileState {
  std::FILE* file = nullptr;
  std::array<HelpIndexEntry, kHelpTopics> index{};
};
extern HelpFileState HelpFile;

// Closes the file (if open) and forgets the index.
void ResetHelpFileState();

// Start-up: checks and opens NIMBO.HLP in the current directory and reads
// the index (a missing or bad file ends the program with its message), then
// chooses the colour table and applies it.
void OpenHelpFile();

// The index entry of a topic (0..28; any other number gives an empty entry).
// Counts beyond the limits of the program's buffers (300 help lines,
// 10 questions) are cut to them when the index is read.
const HelpIndexEntry& HelpTopic(int topic);

// Positions the file; reads one byte (0 past the end of the file); reads one
// line: a length byte and that many characters, of which at most the first
// 80 are kept; reading past the end gives a short text. A read error, or a
// position the file cannot take, ends the program with a fatal message.
void SeekHelpFile(long offset);
std::uint8_t ReadHelpByte();
std::string ReadHelpLine();
// True once a read met the end of the file (until the next seek): every
// further read gives 0 or an empty text.
bool HelpFileAtEnd();
