#include <benchmark/benchmark.h>

#include "cmdlang/string_int.h"

namespace {

// A cheap session command through the whole entry point: log check, parse,
// table lookup, session call and answer.
void BM_SndCommandGetVrnProp(benchmark::State& state) {
  StringInt interp("NOLOAD", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr);
  char* result = nullptr;
  const char* error = nullptr;
  for (auto _ : state) {
    interp.SndCommand("GetVrnProp(property=\"PCIBus.BusSpeed\")", &result, &error, kSessionCommand,
                      nullptr);
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SndCommandGetVrnProp);

}  // namespace
