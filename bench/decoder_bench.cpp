// The key decoder on one large paste: 160 KB of typed text, Cyrillic and key
// sequences arriving in a single read, decoded and taken key by key. The
// time grows with the size of the paste, not with its square.
#include <benchmark/benchmark.h>

#include <string>

#include "console/terminal_decoder.h"

namespace {

std::string Paste(std::size_t size) {
  std::string bytes;
  while (bytes.size() < size) bytes += "Pascal \xd0\xbf\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82\x1b[A\x1b[1;5D\r";
  bytes.resize(size);
  return bytes;
}

void BM_DecodeOnePaste(benchmark::State& state) {
  const std::string bytes = Paste(static_cast<std::size_t>(state.range(0)));
  std::size_t keys = 0;
  for (auto _ : state) {
    console::TerminalDecoder decoder;
    decoder.Feed(bytes.data(), bytes.size(), 0);
    console::Key key;
    while (decoder.Next(key, 1000)) ++keys;
    benchmark::DoNotOptimize(key);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["keys"] = benchmark::Counter(static_cast<double>(keys) / state.iterations());
}
BENCHMARK(BM_DecodeOnePaste)->Arg(16 << 10)->Arg(160 << 10)->Unit(benchmark::kMillisecond);

}  // namespace
