// Property store: the keys are indexed, so a look-up does not grow with the
// store and reading a file is linear in its keys.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "hwlayer/prop.h"

namespace {

std::string key(int i) { return "Capture.Trigger.Key" + std::to_string(i); }

Prop make_store(int keys) {
  Prop p;
  for (int i = 0; i < keys; ++i) p.set(key(i).c_str(), ("value " + std::to_string(i)).c_str());
  return p;
}

void store_sizes(benchmark::internal::Benchmark* b) { b->Arg(300)->Arg(3000)->Arg(30000); }

// The key stored last: a list walked in order would take longest for it.
void BM_PropGetLastKey(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  Prop p = make_store(keys);
  const std::string last = key(keys - 1);
  for (auto _ : state) benchmark::DoNotOptimize(p.get(last.c_str()));
  state.SetComplexityN(keys);
}
BENCHMARK(BM_PropGetLastKey)->Apply(store_sizes)->Complexity(benchmark::o1);

// One look-up per iteration, walking every key in a scattered order: beside
// the index this measures the memory a large store spreads over.
void BM_PropGet(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  Prop p = make_store(keys);
  std::vector<std::string> names;
  for (int i = 0; i < keys; ++i) names.push_back(key(static_cast<int>((i * 7919L) % keys)));
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(p.get(names[next].c_str()));
    if (++next == names.size()) next = 0;
  }
  state.SetComplexityN(keys);
}
BENCHMARK(BM_PropGet)->Apply(store_sizes)->Complexity(benchmark::o1);

void BM_PropReadFile(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  // A file of this run's own, so parallel runs do not share it.
  const std::string path = "/tmp/vorn_bench_prop_" + std::to_string(getpid()) + ".ini";
  make_store(keys).write(path.c_str());
  for (auto _ : state) {
    Prop p;
    benchmark::DoNotOptimize(p.read(path.c_str()));
  }
  std::remove(path.c_str());
  state.SetItemsProcessed(state.iterations() * keys);
  state.SetComplexityN(keys);
}
BENCHMARK(BM_PropReadFile)->Apply(store_sizes)->Complexity(benchmark::oN);

}  // namespace
