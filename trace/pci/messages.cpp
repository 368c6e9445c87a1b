/*
 * Expands the row list of the header twice, first into the definitions of the rows' own texts and
 * then into a table of pointers whose order, and so whose indexes, are those of the list.
 */
#include "trace/pci/messages.h"

#include <iterator>

#define VORN_MESSAGE_SHARED(name)
// A constexpr variable at namespace scope would be local to this file; the extern declaration from
// the header, seen first, gives it external linkage, so other files can link to it.
#define VORN_MESSAGE_OWN(name, text) constexpr const char* msg_##name = text;
VORN_CLASSIC_MESSAGES(VORN_MESSAGE_SHARED, VORN_MESSAGE_OWN)
#undef VORN_MESSAGE_SHARED
#undef VORN_MESSAGE_OWN

#define VORN_MESSAGE_ROW(name, ...) msg_##name,
constexpr const char* msg_table[] = {VORN_CLASSIC_MESSAGES(VORN_MESSAGE_ROW, VORN_MESSAGE_ROW)};
#undef VORN_MESSAGE_ROW

const int msg_table_size = static_cast<int>(std::size(msg_table));
