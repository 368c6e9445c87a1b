// Texts of questions, buttons, status lines and errors, shared with the
// command interpreter and the session library. Header-only, so that every
// library of the card stack, the lowest included, shares one table.
#pragma once

// Holds the wording shown to users as compile-time string constants. Being inline, each constant
// is one object across all source files that include the header. Most texts are used as they
// stand, but a few are printf formats, and their callers must pass arguments that match the
// conversions in number, order and type.
inline constexpr const char* msg_abort = "Abort";
// Takes one string, the name of what could not be opened.
inline constexpr const char* msg_cant_open = "Cannot open %s";
inline constexpr const char* msg_char_constant_too_large =
    "Character EXPORT constant exceeds 32 bit";
inline constexpr const char* msg_continue = "Continue";
inline constexpr const char* msg_disassembling = "Disassembling...";
inline constexpr const char* msg_empty_seq_program = "Warning: Empty sequencer program";
inline constexpr const char* msg_exp_string_after_include =
    "Expected a quoted string after #include";
inline constexpr const char* msg_ignore = "Ignore";
inline constexpr const char* msg_infinite_recursion = "Infinite recursion in formula";
inline constexpr const char* msg_invalid_parameter = "Invalid Parameter in Function call.";
inline constexpr const char* msg_no = "No";
inline constexpr const char* msg_no_columns_to_adjust =
    "The lister is empty. Use \"Upload from Analyzer\" in the logic analyzer window to acquire "
    "data";
// The 32 is fixed text, tied to no constant here, so a changed limit needs an edit here as well.
inline constexpr const char* msg_no_more_handles =
    "No more session handles available (at most 32 sessions).";
// 0xffffffff is the largest value that fits 32 unsigned bits.
inline constexpr const char* msg_number_too_long = "Number is too big (max is 0xffffffff).";
inline constexpr const char* msg_ok = "Ok";
// Callers pass unsigned long for the two bounds.
inline constexpr const char* msg_par_out_of_range =
    "Parameter %s out of range (must be 0x%lx ... 0x%lx)";
// Takes two strings: the parameter first, then the place that does not allow it.
inline constexpr const char* msg_param_not_allowed_in = "Parameter '%s' is not allowed in '%s'";
inline constexpr const char* msg_retry = "Retry";
inline constexpr const char* msg_too_many_includes = "Too many nested includes";
inline constexpr const char* msg_unexpected_eof = "Unterminated comment";
inline constexpr const char* msg_unterminated_char = "Unterminated character EXPORT constant";
inline constexpr const char* msg_unterminated_string = "Unterminated string";
// The text ends in a blank, which code that compares or joins it has to reckon with.
inline constexpr const char* msg_xaction_block_not_completed =
    "The current transaction block is not yet completely executed. Do you want to stop the "
    "exerciser anyway? ";
inline constexpr const char* msg_yes = "Yes";
