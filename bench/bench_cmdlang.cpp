#include <benchmark/benchmark.h>

#include <string>

#include "cmdlang/parser.h"

namespace {

// A script as the command line window sends it: card commands in both
// argument forms, symbolic constants, every number form and a byte list.
std::string typical_script(size_t size) {
  static const char* const kCommands[] = {
      "agenset prop=sem10 val=5",
      "VornXDirectRegRead(dir_addr=0x1000, regsize=4)",
      "tracerun",
      "VornXRIBlkSet blk=1 prop=VX_RIBLK_BUSCMD val=MemWrite",
      "datamemwrite addr=0x100 numbytes=8 data={1,2,3,4,5,6,7,0xff}",
      "statusread prop=\"vcc\"",
      "zqtinit()",
      "tdread dec=8 // decoder 8",
      "trigcondset(cond=0FFh, val=101\\b, mask=FFFF\\h)",
      "VornXErrorStringGet error=4294967295",
  };
  std::string script;
  for (size_t i = 0; script.size() < size; ++i) {
    script += kCommands[i % std::size(kCommands)];
    script += ";\n";
  }
  return script;
}

void BM_ParseScript(benchmark::State& state) {
  const std::string script = typical_script(1 << 20);
  CommandParser parser;
  for (auto _ : state) {
    CommandList* list = nullptr;
    benchmark::DoNotOptimize(parser.cmd_parse(script.c_str(), &list));
    list->Clear();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * script.size());
}
BENCHMARK(BM_ParseScript)->Unit(benchmark::kMillisecond);

}  // namespace
