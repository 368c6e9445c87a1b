// The text of every setting and list of a context.
#include <gtest/gtest.h>

#include <string>

#include "permute/tests/fixture.h"

namespace {

class DumpTest : public ZqtTest {
 protected:
  // Returns a copy of its own, so a test can keep one dump and compare it with a later one.
  std::string dump() {
    char* text = nullptr;
    EXPECT_EQ(VornXZqtDump(h, &text), VX_OK);
    // Building a std::string from a null pointer is undefined, so a missing text becomes an empty
    // one and the comparison fails normally.
    return text ? text : "";
  }
};

// Every setting and every list at its default, right after Init.
const char* const kAfterInit = R"(List of all ZQT properties:

Prop Group Generic Properties:
Use RI Blk    : Yes
Use RI Beh    : Yes
Use RT Beh    : Yes
Use CI Beh    : Yes
Use CT Beh    : Yes
Algorithm     : Perm
Preset        : Default
Level         : Data
Bus Speed     : 66000000
Bus Width     : 64
Seed          : 0
Xfer clocks   : 0
ADB Limitation: No

Prop Group Report Properties:
Cardapi       : No
Contents      : NoContents

Prop Group Requester Initiator Block:
Direction     : read
Bus Address Lo: 0
Bus Address Hi: 0
Internal Address: 0
Resource      : DATAMEM
Block Size    : 1
Fill Gaps     : Yes
First Perm    : 1
Start Offset  : 0
Size Limit    : nolimit
Tuples        : 3

Variation Prop Group Requester Initiator Block Variation:
Bus Cmd       : MEM_READBLOCK
Byte Enables  : ALL
Alignment     : 0
Number of Bytes: 4
Relaxed Ordering: NO
No Snoop      : NO

Prop Group Requester Initiator Behavior Perm:
First Perm    : 1
Tuples        : 3

Variation Prop Group Requester Initiator Behavior Variation:
Queue         : A
Tag           : AUTO
Byte Count    : 4096
Disconnect    : NO
Delay         : 0
Steps         : 0
REQ64         : YES
Release Request: NO
Skip          : NO

Prop Group Requester Target Behavior:
First Perm    : 1
Tuples        : 3

Variation Prop Group Requester Target Behavior Variation:
Decode Speed  : B
ACK64         : YES
Initial Response: ACCEPT
Latency       : 0
Subsequent Response: ACCEPT
Subsequent Phase: 0

Prop Group Completer Initiator Behavior:
First Perm    : 1
Tuples        : 3

Variation Prop Group Completer Initiator Behavior Variation:
Queue         : AUTO
Address Bit 7 : NO
Address Bit 30: NO
Address Bit 31: NO
Attribute Bit 24: NO
Attribute Bit 25: NO
Attribute Bit 26: NO
Attribute Bit 27: NO
Attribute Bit 28: NO
Error Message : NO
Partition     : NO
Conditional Start: NO
Delay         : 0
Steps         : 0
REQ64         : YES
Release Request: NO

Prop Group Completer Target Behavior:
First Perm    : 1
Tuples        : 3

Variation Prop Group Completer Target Behavior Variation:
Decode Speed  : B
ACK64         : YES
Initial Response: ACCEPT
Latency       : 0
Subsequent Response: ACCEPT
Subsequent Phase: 0
Split Latency : 3
Split Enable  : NO
)";

// Compares the whole text, so a new property, another default or a changed order needs kAfterInit
// changed too. Labels are padded to 14 columns; longer ones such as "Internal Address" push the
// colon out.
TEST_F(DumpTest, RightAfterInit) { EXPECT_EQ(dump(), kAfterInit); }

TEST_F(DumpTest, ShowsChangedSettingsAndLists) {
  ASSERT_EQ(VornXZqtGenSet(h, VXZQT_GEN_ALGORITHM, VXZQT_GEN_ALGORITHM_RANDOM), VX_OK);
  ASSERT_EQ(VornXZqtGenSet(h, VXZQT_GEN_SEED, 4711), VX_OK);
  // The list is read without regard to case and shown with its names in capitals. The repeat count
  // stays as 3* and is not written out.
  ASSERT_EQ(VornXZqtRIBehListSet(h, VX_RIBEH_REQ64, "3*yes,no"), VX_OK);
  ASSERT_EQ(VornXZqtRIBlkPermSet(h, VXZQT_RIBLKPERM_SIZELIMIT, 16), VX_OK);
  const std::string text = dump();
  // The line breaks on both sides pin a whole line. REQ64 also appears under the completer
  // initiator, but that list keeps its default YES, so only the changed one can match.
  for (const char* line : {"\nAlgorithm     : Random\n", "\nSeed          : 4711\n",
                           "\nREQ64         : 3*YES,NO\n", "\nSize Limit    : 16\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_EQ(dump(), text);  // a second dump starts afresh
}

TEST_F(DumpTest, LongListsAreNotCut) {
  std::string values;
  // 255 values of seven digits and 254 commas make 2039 characters on one line.
  for (int i = 0; i < 255; ++i) values += (i ? "," : "") + std::to_string(1000000 + i);
  ASSERT_EQ(VornXZqtCIBehListSet(h, VX_CIBEH_DELAY, values.c_str()), VX_OK);
  // The search runs on into the next label, so a text cut anywhere before "Steps" is not found.
  // The requester's own Delay line still holds 0 and cannot match.
  EXPECT_NE(dump().find("\nDelay         : " + values + "\nSteps"), std::string::npos);
}

TEST_F(DumpTest, WithoutAnOutputOnlyTheTextIsWritten) {
  // The output pointer is optional: a null one is not an error.
  EXPECT_EQ(VornXZqtDump(h, nullptr), VX_OK);
}

}  // namespace
