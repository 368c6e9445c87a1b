// Property store: look-ups walk the entries in order, so a session store of a
// few hundred keys is the case that matters; reading parses the whole file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "hwlayer/prop.h"

namespace {

Prop make_store(int keys) {
  Prop p;
  for (int i = 0; i < keys; ++i) {
    p.set(("Capture.Trigger.Key" + std::to_string(i)).c_str(),
          ("value " + std::to_string(i)).c_str());
  }
  return p;
}

void BM_PropGetLastKey(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  Prop p = make_store(keys);
  const std::string last = "Capture.Trigger.Key" + std::to_string(keys - 1);
  for (auto _ : state) benchmark::DoNotOptimize(p.get(last.c_str()));
}
BENCHMARK(BM_PropGetLastKey)->Arg(32)->Arg(300)->Arg(1000);

void BM_PropReadFile(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  const std::string path = "/tmp/vorn_bench_prop.ini";
  make_store(keys).write(path.c_str());
  for (auto _ : state) {
    Prop p;
    benchmark::DoNotOptimize(p.read(path.c_str()));
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_PropReadFile)->Arg(300)->Arg(3000);

}  // namespace
