// Texts of questions, buttons, status lines and errors, shared with the
// command interpreter and the session library.
#pragma once

// Pointer and characters are both const, so a text can be neither exchanged nor edited through
// these names. A name added here also needs its definition in trace/messages.cpp, or its users
// fail to link.
extern const char* const msg_abort;
// A format with one %s, not a finished text.
extern const char* const msg_cant_open;
extern const char* const msg_char_constant_too_large;
extern const char* const msg_continue;
extern const char* const msg_disassembling;
extern const char* const msg_empty_seq_program;
extern const char* const msg_exp_string_after_include;
extern const char* const msg_ignore;
extern const char* const msg_infinite_recursion;
extern const char* const msg_invalid_parameter;
extern const char* const msg_no;
extern const char* const msg_no_columns_to_adjust;
extern const char* const msg_no_more_handles;
extern const char* const msg_number_too_long;
extern const char* const msg_ok;
// A format taking a string, then the lower and the upper bound as unsigned long.
extern const char* const msg_par_out_of_range;
// A format with two %s.
extern const char* const msg_param_not_allowed_in;
extern const char* const msg_retry;
extern const char* const msg_too_many_includes;
extern const char* const msg_unexpected_eof;
extern const char* const msg_unterminated_char;
extern const char* const msg_unterminated_string;
extern const char* const msg_xaction_block_not_completed;
extern const char* const msg_yes;
