// Target decoders (groups 13, 14) and the properties of one decoder (15).
#include "platform/cardapix/tables/table.h"

namespace cardapix {

namespace {

// Sits in the position where the behavior tables pass a mask of groups. Here it is a group id and
// must not be read as bits.
constexpr uint32_t kProps = VX_PARAM_DECPROP;

// Minimum, maximum and default are all 0, so a row holds no setting of its own. It names a decoder
// and points to the property group, where the size, location and base address are kept.
constexpr vx_param_infotype kDecoders[] = {
    param("BAR0", "bar0", "BAR0", VX_DEC_BAR0 + 0, 0, 0, 0, nullptr, 0, kProps),
    param("BAR1", "bar1", "BAR1", VX_DEC_BAR1, 0, 0, 0, nullptr, 0, kProps),
    param("BAR2", "bar2", "BAR2", VX_DEC_BAR2, 0, 0, 0, nullptr, 0, kProps),
    param("BAR3", "bar3", "BAR3", VX_DEC_BAR3, 0, 0, 0, nullptr, 0, kProps),
    param("BAR4", "bar4", "BAR4", VX_DEC_BAR4, 0, 0, 0, nullptr, 0, kProps),
    param("BAR5", "bar5", "BAR5", VX_DEC_BAR5, 0, 0, 0, nullptr, 0, kProps),
    param("EXPROM", "exprom", "EXPROM", VX_DEC_EXPROM, 0, 0, 0, nullptr, 0, kProps),
    param("RT", "rtdec", "RTDecoder", VX_DEC_RT, 0, 0, 0, nullptr, 0, kProps),
    param("CONFIG", "config", "CONFIG", VX_DEC_CONFIG, 0, 0, 0, nullptr, 0, kProps),
};

// Off is kMax and not 0, because 0 already means memory. The Location row has kMax as its default,
// so a decoder starts switched off.
constexpr vx_param_stringlisttype kLocation[] = {
    {"locationmem", 0}, {"locationio", 1}, {"locationoff", kMax}, {nullptr, 0}};
// Covers the whole range 0-3 of the Resource row.
constexpr vx_param_stringlisttype kResource[] = {
    {"resourcemem", 0}, {"resourcegen", 1}, {"resourceflash", 2}, {"resourcecfg", 3}, {nullptr, 0}};
// A size is the exponent of two; 0 is off. A resource size is one too. Every exponent has its number
// as its name, so that callers that go through the names (the hardware
// layer's decoder tasks) read and set sizes as numbers.
constexpr vx_param_stringlisttype kSizes[] = {
    {"OFF", 0}, {"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}, {"6", 6}, {"7", 7},
    {"8", 8}, {"9", 9}, {"10", 10}, {"11", 11}, {"12", 12}, {"13", 13}, {"14", 14}, {"15", 15},
    {"16", 16}, {"17", 17}, {"18", 18}, {"19", 19}, {"20", 20}, {"21", 21}, {"22", 22},
    {"23", 23}, {"24", 24}, {"25", 25}, {"26", 26}, {"27", 27}, {"28", 28}, {"29", 29},
    {"30", 30}, {"31", 31}, {"32", 32}, {"33", 33}, {"34", 34}, {"35", 35}, {"36", 36},
    {"37", 37}, {"38", 38}, {"39", 39}, {"40", 40}, {"41", 41}, {"42", 42}, {"43", 43},
    {"44", 44}, {"45", 45}, {"46", 46}, {"47", 47}, {"48", 48}, {"49", 49}, {"50", 50},
    {"51", 51}, {"52", 52}, {"53", 53}, {"54", 54}, {"55", 55}, {"56", 56}, {"57", 57},
    {"58", 58}, {"59", 59}, {"60", 60}, {"61", 61}, {"62", 62}, {"63", 63}, {"64", 64},
    {nullptr, 0},
};

// Size 12 means 2 to the power of 12, or 4096 bytes, and size 20 means 1 MB. In the size names
// both "OFF" and "0" stand for 0, which is the default. Resource Size has the same range but no
// name list, so it has no "OFF". The base address is split over two rows, low part first.
constexpr vx_param_infotype kDecoderProps[] = {
    param("Size", "size", "Size", VX_DECP_SIZE, 0, 64, 0, kSizes),
    param("Prefetchable", "prefetch", "Prefetch", VX_DECP_PREFETCH, 0, 1, 0, kNoYes),
    param("Location", "location", "Location", VX_DECP_LOCATION, 0, kMax, kMax, kLocation),
    param("Base Address", "baseaddr", "BaseAddr", VX_DECP_BASEADDR, 0, kMax, 0),
    param("Base Address Hi", "baseaddrhi", "BaseAddrHi", VX_DECP_BASEADDR_HI, 0, kMax, 0),
    param("Resource", "resource", "Resource", VX_DECP_RESOURCE, 0, 3, 0, kResource),
    param("Resource Base", "resbase", "ResBase", VX_DECP_RESBASE, 0, kMax, 0),
    param("Resource Size", "ressize", "ResSize", VX_DECP_RESSIZE, 0, 64, 0),
    param("Compare", "compare", "Compare", VX_DECP_COMPARE, 0, 1, 0, kNoYes),
};

// Taken from the table, now 9. As it is also the line count of the property group, a new decoder
// row brings its own line of properties.
constexpr uint32_t kCount = sizeof(kDecoders) / sizeof(kDecoders[0]);

}  // namespace

const GroupTable kDecoderGroup = group(VX_PARAM_DECODERS, "Decoders", kCount, kDecoders);
// A second id for the same decoder table, so both groups show the same rows and a change to
// kDecoders reaches both.
const GroupTable kDecoderCountGroup = group(VX_PARAM_DECODER_COUNT, "Decoders", kCount, kDecoders);
// One line per decoder.
const GroupTable kDecoderPropGroup =
    group(VX_PARAM_DECPROP, "Decoder Properties", kCount, kDecoderProps);

}  // namespace cardapix
