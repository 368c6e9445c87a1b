/*
 * Defines the shared message texts once for the program. Including the header is what gives them
 * external linkage: a const pointer at namespace scope is otherwise private to its source file.
 * Texts with a % are printf formats, and callers must pass arguments of matching number, type and
 * order.
 */
#include "trace/messages.h"

const char* const msg_abort = "Abort";
// Takes one string, the name of what could not be opened.
const char* const msg_cant_open = "Cannot open %s";
const char* const msg_char_constant_too_large = "Character EXPORT constant exceeds 32 bit";
const char* const msg_continue = "Continue";
const char* const msg_disassembling = "Disassembling...";
const char* const msg_empty_seq_program = "Warning: Empty sequencer program";
const char* const msg_exp_string_after_include = "Expected a quoted string after #include";
const char* const msg_ignore = "Ignore";
const char* const msg_infinite_recursion = "Infinite recursion in formula";
const char* const msg_invalid_parameter = "Invalid Parameter in Function call.";
const char* const msg_no = "No";
// The literals join into one text without a line break; the space at the end of the first part
// separates the words.
const char* const msg_no_columns_to_adjust =
    "The lister is empty. Use \"Upload from Analyzer\" in the logic analyzer window to acquire "
    "data";
// The limit is written into the text and has to be changed together with the session table's size.
const char* const msg_no_more_handles = "No more session handles available (at most 32 sessions).";
const char* const msg_number_too_long = "Number is too big (max is 0xffffffff).";
const char* const msg_ok = "Ok";
// Callers pass unsigned long for the two bounds.
const char* const msg_par_out_of_range = "Parameter %s out of range (must be 0x%lx ... 0x%lx)";
// Takes two strings: the parameter, then the place where it is not allowed.
const char* const msg_param_not_allowed_in = "Parameter '%s' is not allowed in '%s'";
const char* const msg_retry = "Retry";
const char* const msg_too_many_includes = "Too many nested includes";
const char* const msg_unexpected_eof = "Unterminated comment";
const char* const msg_unterminated_char = "Unterminated character EXPORT constant";
const char* const msg_unterminated_string = "Unterminated string";
const char* const msg_xaction_block_not_completed =
    "The current transaction block is not yet completely executed. Do you want to stop the "
    "exerciser anyway? ";
const char* const msg_yes = "Yes";
