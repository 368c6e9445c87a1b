// Task switches of the data memory: transfers and pattern fills of the
// whole memory. Both families build it; each binding answers the calls.
#include "hwlayer/hwclass.h"
#include "hwlayer/hwclass_errors.h"
#include "platform/hostclock/hostclock.h"

namespace {

const char kWrongDataMem[] = "Wrong Data Memory command.";

}  // namespace

ErrorClass Hwclass::DataMemControl(vx_memprogtype task, uint32_t start, uint32_t count,
                                   uint32_t* buffer) {
  ErrorClass err;
  if (!opened(err)) return err.unbound();
  const int h = handle_;
  const vx_generic_infotype* info = nullptr;
  err = VornXGenInfoGet(h, VX_PARAM_DATA_MEM, &info);
  if (err.Error()) return err.unbound();
  // The size comes from the card's own description of its data memory. Only the fills use it; the
  // start and count of a transfer go to the library as given.
  const uint32_t size = info->size;
  auto bytes = reinterpret_cast<uint8_t*>(buffer);
  // A fill covers the memory from 0 to size and ignores start, count and buffer. Its result lands
  // in the err captured by reference, so the cases below need no assignment of their own.
  auto fill = [&](uint32_t seed, uint32_t flag, int pattern) {
    err = VornXDataMemPatternFill(h, 0, size, seed, flag, static_cast<vx_datapatttype>(pattern));
  };
  switch (static_cast<int>(task)) {
    case DM_READ:
      err = VornXDataMemRead(h, start, count, bytes);
      break;
    case DM_WRITE:
      err = VornXDataMemWrite(h, start, count, bytes);
      break;
    case DM_FILL_ZERO:
      fill(0, 0, 0);
      break;
    case DM_FILL_RANDOM:
      // The clock reading, cut to 32 bits, is the seed, so the seed varies with the time of the
      // call.
      fill(static_cast<uint32_t>(HostClock::Get().Now()), 0, 5);
      break;
    case DM_FILL_COUNTER:
      fill(0, 1, 2);
      break;
    case DM_FILL_WALK0:
      fill(0, 0, 3);
      break;
    case DM_FILL_WALK1:
      fill(0, 0, 4);
      break;
    default:
      return text_error(kWrongDataMem);
  }
  return err.unbound();
}
