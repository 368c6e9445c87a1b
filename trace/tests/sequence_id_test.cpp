/*
 * Checks how a 32-bit word is split into bus, device, function and tag, and how two decoded ids
 * compare. Set() fills the four fields, and the comparisons work on those, so the remaining bits
 * of the word have no effect. Equality needs all four fields, while SameFunction leaves out the
 * tag.
 */
#include "trace/sequence_id.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct Decoded {
  uint32_t word;
  int bus, device, function, tag;
};

TEST(SequenceIdClass, DecodesItsFourFields) {
  // The full-field rows show where each field lies. In 0x0A2B5E00 the tag is 0x0A, the bus 0x2B,
  // and 0x5E is 01011 110 in bits, so device 11 and function 6.
  const Decoded cases[] = {
      {0x00000000u, 0, 0, 0, 0},     {0x00FF0000u, 255, 0, 0, 0}, {0x0000F800u, 0, 31, 0, 0},
      {0x00000700u, 0, 0, 7, 0},     {0x1F000000u, 0, 0, 0, 31},  {0x0A2B5E00u, 0x2B, 11, 6, 10},
      {0xFFFFFFFFu, 255, 31, 7, 31},
  };
  for (const Decoded& c : cases) {
    SequenceIdClass id;
    id.Set(c.word);
    EXPECT_EQ(id.bus, c.bus) << std::hex << c.word;
    EXPECT_EQ(id.device, c.device) << std::hex << c.word;
    EXPECT_EQ(id.function, c.function) << std::hex << c.word;
    EXPECT_EQ(id.tag, c.tag) << std::hex << c.word;
  }
}

TEST(SequenceIdClass, StartsAtZero) {
  SequenceIdClass id;
  EXPECT_EQ(id.bus + id.device + id.function + id.tag, 0);
}

TEST(SequenceIdClass, BitsOutsideTheFieldsDoNotMatter) {
  SequenceIdClass a, b;
  a.Set(0x0A2B5E00u);
  b.Set(0xEA2B5EFFu);  // bits 31..29 and 7..0 set
  EXPECT_TRUE(a == b);
}

TEST(SequenceIdClass, EqualityNeedsAllFourFieldsTheFunctionMatchIgnoresTheTag) {
  SequenceIdClass base;
  base.Set(0x0A2B5E00u);
  const uint32_t one_field_changed[] = {
      0x0A2C5E00u,  // bus
      0x0A2B6600u,  // device
      0x0A2B5F00u,  // function
  };
  for (const uint32_t word : one_field_changed) {
    SequenceIdClass other;
    other.Set(word);
    EXPECT_FALSE(base == other) << std::hex << word;
    EXPECT_FALSE(base.SameFunction(other)) << std::hex << word;
  }
  SequenceIdClass other_tag;
  other_tag.Set(0x0B2B5E00u);
  EXPECT_FALSE(base == other_tag);
  EXPECT_TRUE(base.SameFunction(other_tag));
}

}  // namespace
