// Fuzz target: the key decoder of the terminal host over bytes read in
// chunks of any size at any times, with terminal sequences of its own.
//
// Checked besides the sanitizers: HasKey agrees with Next; once no byte
// comes for longer than the Esc timeout every pending byte is decoded (no
// deadline is left and no key stays behind); and bytes that all arrive at
// one time give the same keys however the reads split them.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/terminal_decoder.h"

namespace {

using console::Key;
using console::TerminalDecoder;

void Require(bool ok) {
  if (!ok) std::abort();
}

// Takes every key available at now, checking HasKey against Next.
void Drain(TerminalDecoder& d, std::uint64_t now, std::vector<Key>& keys) {
  for (;;) {
    const bool has = d.HasKey(now);
    Key k;
    const bool got = d.Next(k, now);
    Require(has == got);
    if (!got) return;
    keys.push_back(k);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  struct Sequence {
    std::string bytes;
    Key key;
  };
  std::vector<Sequence> sequences;
  for (int n = in.ConsumeIntegralInRange(0, 2); n > 0; --n) {
    const std::size_t length = in.ConsumeIntegralInRange<std::size_t>(0, 6);
    std::string bytes = in.ConsumeBytesAsString(length);
    sequences.push_back({"\x1b" + bytes, Key::Scan(in.ConsumeIntegral<std::uint8_t>())});
  }
  struct Read {
    std::string bytes;
    std::uint64_t gapMs;
  };
  std::vector<Read> reads;
  std::string all;
  while (in.remaining_bytes() > 0) {
    const auto gap = in.ConsumeIntegralInRange<std::uint64_t>(0, 2 * console::kEscTimeoutMs);
    const std::size_t length = in.ConsumeIntegralInRange<std::size_t>(1, 24);
    reads.push_back({in.ConsumeBytesAsString(length), gap});
    all += reads.back().bytes;
  }
  const auto setUp = [&](TerminalDecoder& d) {
    for (const Sequence& s : sequences) d.AddSequence(s.bytes, s.key);
  };

  // The reads at their times, keys taken between them and at the deadlines.
  TerminalDecoder timed;
  setUp(timed);
  std::vector<Key> keys;
  std::uint64_t now = 1000;
  for (const Read& r : reads) {
    now += r.gapMs;
    if (auto deadline = timed.Deadline(); deadline && *deadline <= now)
      Drain(timed, *deadline, keys);
    timed.Feed(r.bytes.data(), r.bytes.size(), now);
    Drain(timed, now, keys);
  }
  now += console::kEscTimeoutMs + 1;
  Drain(timed, now, keys);
  Require(!timed.Deadline().has_value());
  Require(!timed.HasKey(now + 1000));

  // The same bytes at one time: split as read, and in one read.
  TerminalDecoder split, whole;
  setUp(split);
  setUp(whole);
  std::vector<Key> splitKeys, wholeKeys;
  for (const Read& r : reads) {
    split.Feed(r.bytes.data(), r.bytes.size(), 5000);
    Drain(split, 5000, splitKeys);
  }
  whole.Feed(all.data(), all.size(), 5000);
  Drain(whole, 5000, wholeKeys);
  Drain(split, 5000 + console::kEscTimeoutMs + 1, splitKeys);
  Drain(whole, 5000 + console::kEscTimeoutMs + 1, wholeKeys);
  Require(splitKeys == wholeKeys);
  return 0;
}
