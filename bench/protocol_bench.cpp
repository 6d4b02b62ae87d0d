// Throughput of the wire-protocol codec: status-line cutting, command building, line framing.
// "allocs/line" counts heap allocations per line once the buffers are warm.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "protocol/commands.hpp"
#include "protocol/line_framer.hpp"
#include "protocol/status_line.hpp"

namespace {
// Measures the codec in isolation, with no sockets. Replacing the global operator new lets this
// counter see allocations made inside the codec. A benchmark that reports them samples the counter
// just before its timed loop and hands that sample to countAllocations afterwards, so only the
// difference matters. Constant initialization makes the counter ready for any allocation during
// static initialization, such as benchmark registration.
std::atomic<long> allocations{0};
}  // namespace

// The default array form forwards here, so new[] is counted too; over-aligned allocations take
// another overload and are not.
void* operator new(std::size_t size) {
  // Relaxed order is enough: the count must be exact, but it orders no other memory.
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would be mistaken for exhaustion, so a zero size asks for one
  // byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Memory comes from malloc above, so both delete forms must give it back through free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace zr::protocol;

// Call after the timed loop, when state.iterations() is final; `before` must be read after any
// warm-up.
void countAllocations(benchmark::State& state, long before, std::int64_t lines) {
  state.counters["allocs/line"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(lines);
}

// 22 characters; with CR LF it takes 24 bytes on the wire.
constexpr std::string_view kFullLine = "#>00000100000712100805";

void BM_CutStatusLine(benchmark::State& state) {
  std::size_t pieces = 0;
  const long before = allocations.load();
  for (auto _ : state) {
    auto cut = cutStatusLine(kFullLine);
    pieces += cut.size();
    benchmark::DoNotOptimize(cut);
  }
  countAllocations(state, before, state.iterations());
  state.SetItemsProcessed(state.iterations());
  benchmark::DoNotOptimize(pieces);
}
BENCHMARK(BM_CutStatusLine);

void BM_CutNonStatusLine(benchmark::State& state) {
  for (auto _ : state) {
    auto cut = cutStatusLine("OK");
    benchmark::DoNotOptimize(cut);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CutNonStatusLine);

void BM_BuildVolumeLine(benchmark::State& state) {
  int v = 0;
  for (auto _ : state) {
    auto line = volumeLine("1", "3", volumeLevel(v));
    benchmark::DoNotOptimize(line);
    // Cycles through 0 to 38, so the input changes on each iteration.
    v = (v + 1) % 39;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildVolumeLine);

// One of each command per iteration (8 lines).
void BM_BuildEveryCommand(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(zoneQuery("1", "3"));
    benchmark::DoNotOptimize(powerLine("1", "3", true));
    benchmark::DoNotOptimize(muteLine("1", "3", false));
    benchmark::DoNotOptimize(volumeLine("1", "3", volumeLevel(25)));
    benchmark::DoNotOptimize(balanceLine("1", "3", toneLevel(10)));
    benchmark::DoNotOptimize(trebleLine("1", "3", toneLevel(7)));
    benchmark::DoNotOptimize(bassLine("1", "3", toneLevel(7)));
    benchmark::DoNotOptimize(sourceLine("1", "11", "02"));
  }
  // Eight lines per iteration, so the rate is per line; keep the factor equal to the number of
  // calls above.
  state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_BuildEveryCommand);

// Status lines ending in CR LF, fed in pieces of state.range(0) bytes to one framer, as a
// reader feeds what each read returns.
void BM_FrameStatusLines(benchmark::State& state) {
  std::string stream;
  constexpr int kLines = 1000;
  for (int i = 0; i < kLines; ++i) {
    stream += kFullLine;
    stream += "\r\n";
  }
  const auto piece = static_cast<std::size_t>(state.range(0));
  std::size_t lines = 0;
  LineFramer f;
  // Growth of the buffers happens here, before `before` is sampled, and the drain leaves no
  // finished line for the timed loop.
  f.feed(stream);  // warm: the buffers reach their working size
  while (f.next()) {
  }
  const long before = allocations.load();
  for (auto _ : state) {
    for (std::size_t from = 0; from < stream.size(); from += piece) {
      // substr clamps the last piece: the stream is 24000 bytes, so 1024 gives 23 full pieces and
      // one of 448.
      f.feed(std::string_view(stream).substr(from, piece));
      while (auto line = f.next()) {
        ++lines;
        benchmark::DoNotOptimize(line);
      }
    }
  }
  countAllocations(state, before, state.iterations() * kLines);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.size()));
  state.SetItemsProcessed(state.iterations() * kLines);
  benchmark::DoNotOptimize(lines);
}
// 1 splits every line, 24 is exactly one line per feed, 1024 cuts across lines, and 65536 passes
// the whole stream at once.
BENCHMARK(BM_FrameStatusLines)->Arg(1)->Arg(24)->Arg(1024)->Arg(65536);

// A peer that never ends a line: bytes dropped past the cap.
void BM_FrameOverlongLine(benchmark::State& state) {
  const std::string chunk(64 * 1024, 'x');
  // One framer serves all iterations, so the unfinished line carries over from chunk to chunk.
  LineFramer f;
  for (auto _ : state) {
    f.feed(chunk);
    benchmark::DoNotOptimize(f.buffered());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(chunk.size()));
}
BENCHMARK(BM_FrameOverlongLine);

// Frame and cut: the reader thread's whole per-line work.
void BM_FrameAndCut(benchmark::State& state) {
  const std::string line = std::string(kFullLine) + "\r\n";
  LineFramer f;
  f.feed(line);
  while (f.next()) {
  }
  const long before = allocations.load();
  for (auto _ : state) {
    f.feed(line);
    while (auto l = f.next()) {
      auto cut = cutStatusLine(*l);
      benchmark::DoNotOptimize(cut);
    }
  }
  // Each iteration feeds one complete line, so iterations equal lines.
  countAllocations(state, before, state.iterations());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameAndCut);

}  // namespace
