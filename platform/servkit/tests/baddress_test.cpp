/*
 * Pins down how an address turns into text and back, how a separate space and number are judged,
 * and when an address yields a usable pointer. The buffer tests write through one address and read
 * through another, so they pass only if both reach the same memory. The last test covers the
 * random buffer, whose repeatability rests on reseeding the shared generator before each of the
 * two constructions that are compared.
 */
#include "platform/servkit/baddress.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "platform/servkit/brandomdata.h"
#include "service/berr.h"
#include "service/brandom.h"

namespace {

std::string Text(const BAddress& a) { return std::string(static_cast<BString>(a)); }

TEST(BAddress, TextFormRoundTrips) {
  struct Case {
    BAddress address;
    const char* text;
  };
  // The number has at least eight digits and grows when the high word is set: high 1 and low 0
  // give 100000000.
  const Case cases[] = {
      {BAddress(0xb8000, 0, BAddress::as_MEM, 4096), "<MEM:000b8000\\h>"},
      {BAddress(0x3f8, 0, BAddress::as_IO, 8), "<IO:000003f8\\h>"},
      {BAddress(0x10, 0, BAddress::as_CONF, 4), "<CONF:00000010\\h>"},
      {BAddress(0, 1, BAddress::as_MEM, 0), "<MEM:100000000\\h>"},
      {BAddress(), "<NONE:00000000\\h>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(c.address), c.text);
    const BAddress back{BString(c.text)};
    // Equality has to leave out the size: the first case was built with 4096 and its text comes
    // back with 0.
    EXPECT_TRUE(back == c.address) << c.text;
    EXPECT_EQ(back.Space(), c.address.Space());
    EXPECT_EQ(back.Size(), 0u) << "the text carries no size";
  }
  std::ostringstream os;
  os << BAddress(0xb8000, 0, BAddress::as_MEM, 0);
  EXPECT_EQ(os.str(), "<MEM:000b8000\\h>");
  EXPECT_STREQ(BAddress(0xb8000, 0, BAddress::as_MEM, 0).GetNumberPart(), "000b8000\\h");
  // Input is looser than output: lower case, no leading zeros and no \h ending still give the same
  // address.
  EXPECT_TRUE(BAddress(BString("<mem:B8000>")) == BAddress(0xb8000, 0, BAddress::as_MEM, 0));
}

TEST(BAddress, MalformedTextsAreRefused) {
  // The last text has 17 hex digits, one more than 64 bits can hold.
  for (const char* text : {"", "MEM:1000", "<MEM:>", "<DISK:1000\\h>", "<MEM:12zz>", "<MEM1000>",
                           "<MEM:10000000000000000>"}) {
    try {
      BAddress a{BString(text)};
      ADD_FAILURE() << "accepted " << text;
    } catch (const BErr& e) {
      EXPECT_EQ(std::string(e.GetErrorText()), std::string("Invalid address: ") + text);
    }
  }
}

// Numbers are read as hex even without a prefix, so 10000 in the I/O space is 65536, one past the
// last port 0xFFFF.
TEST(BAddress, ValidateJudgesSpaceAndNumber) {
  struct Case {
    const char* space;
    const char* number;
    BAddress::EAddressError error;
    const char* message;
  };
  // clang-format off
  const Case cases[] = {
      {"mem",  "000b8000\\h", BAddress::ae_OK,     nullptr},
      {"IO",   "0x3f8",       BAddress::ae_OK,     nullptr},
      {"io",   "10000",       BAddress::ae_RANGE,  "I/O address out of range: 10000"},
      {"disk", "10",          BAddress::ae_SPACE,  "Invalid address space: disk"},
      {"none", "10",          BAddress::ae_SPACE,  "Invalid address space: none"},
      {"mem",  "",            BAddress::ae_NUMBER, "Invalid address: "},
      {"mem",  "12 34",       BAddress::ae_NUMBER, "Invalid address: 12 34"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Starting from ae_RANGE shows up a success that leaves error unwritten.
    BAddress::EAddressError error = BAddress::ae_RANGE;
    const BAddress a = BAddress::Validate(c.space, c.number, error, false);
    EXPECT_EQ(error, c.error) << c.space << " " << c.number;
    try {
      // The same input again, now with errors thrown; arriving at the next line means that nothing
      // was thrown, which fits only the cases without a message.
      BAddress::Validate(c.space, c.number, error, true);
      EXPECT_EQ(c.message, nullptr);
    } catch (const BErr& e) {
      ASSERT_NE(c.message, nullptr);
      EXPECT_EQ(std::string(e.GetErrorText()), c.message);
    }
    if (c.error == BAddress::ae_OK) {
      EXPECT_NE(a.Space(), BAddress::as_NONE);
    }
  }
  BAddress::EAddressError error;
  EXPECT_TRUE(BAddress::Validate("mem", "b8000", error, false) ==
              BAddress(0xb8000, 0, BAddress::as_MEM, 0));
}

TEST(BAddress, PointerViewsOnlyForAccessibleAddresses) {
  const BAddress mem(0xb8000, 0, BAddress::as_MEM, 16);
  EXPECT_EQ(static_cast<uint32_t*>(mem), nullptr) << "not mapped";
  const BAddress io(0x3f8, 0, BAddress::as_IO, 8);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(static_cast<uint16_t*>(io)), 0x3f8u);
  EXPECT_EQ(static_cast<uint8_t*>(BAddress(0x10, 0, BAddress::as_CONF, 4)), nullptr);
}

TEST(BAddress, AllocatedBuffersAreSharedByCopiesAndFoundByMap) {
  BAddress buffer;
  buffer.SetSize(4096);
  buffer.AllocateBuffer();
  EXPECT_EQ(buffer.Space(), BAddress::as_MEM);
  EXPECT_EQ(buffer.Lo() % 4096, 0u);
  uint32_t* d = buffer;
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d[1023], 0u);
  // Word 5 lies at byte 20: word 1 of the view that starts at byte 16, and word 0 of the one moved
  // by 20.
  d[5] = 0xCAFEBABE;

  // The card's half of the same buffer, made from the address words, sees the CPU's data.
  BAddress half(buffer.Lo() + 16, buffer.Hi(), BAddress::as_MEM, 2048);
  half.Map(3);
  ASSERT_NE(static_cast<uint32_t*>(half), nullptr);
  EXPECT_EQ(static_cast<uint32_t*>(half)[1], 0xCAFEBABEu);  // 16 bytes in: d[4], d[5]

  const BAddress moved = buffer + 20;
  EXPECT_EQ(moved.Lo(), buffer.Lo() + 20);
  EXPECT_EQ(static_cast<uint32_t*>(moved)[0], 0xCAFEBABEu);
  EXPECT_EQ(static_cast<uint8_t*>(buffer + 4096), nullptr) << "beyond the buffer";

  BAddress other;
  other.SetSize(64);
  other.AllocateBuffer();
  EXPECT_GE(other.Lo(), buffer.Lo() + 4096) << "buffers never overlap";
}

TEST(BAddress, MapOfANewWindowGivesZeroedMemory) {
  BAddress window(0xE0000000, 0, BAddress::as_MEM, 256);
  window.Map(0);
  uint8_t* p = window;
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[255], 0);
  p[0] = 0x5A;
  BAddress again(0xE0000000, 0, BAddress::as_MEM, 16);
  again.Map(0);
  EXPECT_EQ(static_cast<uint8_t*>(again)[0], 0x5A) << "one window, one memory";

  BAddress io(0x300, 0, BAddress::as_IO, 8);
  io.Map(0);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(static_cast<uint8_t*>(io)), 0x300u);
}

TEST(BRandomData, BytesWordsAndDwordsViewOneBuffer) {
  BRandomSeed(1);
  const BRandomData a(6);
  BRandomSeed(1);
  const BRandomData b(6);
  EXPECT_EQ(std::memcmp(static_cast<const uint8_t*>(a), static_cast<const uint8_t*>(b), 6), 0);
  const uint8_t* bytes = a;
  const uint16_t* words = a;
  // Word 1 covers bytes 2 and 3, low byte first as on a little-endian machine.
  EXPECT_EQ(words[1], bytes[2] | bytes[3] << 8);

  const BRandomData big(4096);
  const uint8_t* p = big;
  int distinct = 0;
  for (int i = 1; i < 4096; ++i) distinct += p[i] != p[0];
  // Evenly spread bytes would match the first about 4095 / 256 = 16 times, so about 4079 differ
  // and 4000 leaves room for chance.
  EXPECT_GT(distinct, 4000);
}

}  // namespace
