// The PCI-X command table names each code as the card library does.
#include "hwlayer/bus_commands.h"

#include <gtest/gtest.h>

#include "platform/cardapix/cardapix.h"
#include "platform/cardapix/cardsim.h"

namespace {

// The value names of a card library parameter, by code.
void ExpectLabelColumn(int handle, vx_paramtype group, uint32_t id) {
  const vx_param_infotype* param = nullptr;
  ASSERT_EQ(VornXParamInfoGet(handle, group, id, &param, VX_ID_SEARCH), VX_OK);
  for (int code = 0; code < kBusCommandCount; ++code) {
    char name[64] = "";
    EXPECT_EQ(VornXParamValue2String(param->valuenames, code, name, sizeof name), VX_OK);
    EXPECT_STREQ(kPcixCommands[code].label, name) << "code " << code;
  }
}

TEST(BusCommands, PcixLabelsAreTheCardLibrarys) {
  cardsim_reset();
  int h = VX_NO_HANDLE;
  ASSERT_EQ(VornXOpenAdv(&h, VX_PORT_OFFLINE, 0x73000u | VX_HW_T4475A, nullptr, 3, 1), VX_OK);
  // The requester's block command and the pattern editors' transaction command.
  ExpectLabelColumn(h, VX_PARAM_RIBLK, VX_RIBLK_BUSCMD);
  ExpectLabelColumn(h, VX_PARAM_TRACE_SIGNALS, VX_SIG_xact_cmd);
  VornXClose(h);
  cardsim_reset();
}

}  // namespace
