// The message table of the classic card layers: the texts of their
// questions, buttons, status lines and errors, one exported pointer per
// name and the whole table in row order. Rows both card families share take
// their text from hwlayer/messages.h.
#pragma once

#include "hwlayer/messages.h"

// SHARED(name) for a shared row, OWN(name, text) for a row of its own.
// clang-format off
#define VORN_CLASSIC_MESSAGES(SHARED, OWN) \
  SHARED(abort) \
  OWN(adapter_failed, "Adapter test failed.") \
  OWN(adapter_mismatch, "The adapter does not fit the main board.") \
  OWN(adapter_not_found, "No adapter found.") \
  OWN(addr_in_use, "Network address already in use.") \
  OWN(addr_not_available, "Network address not available.") \
  OWN(addr_not_supported, "Network address family not supported.") \
  OWN(ahost_not_found, "Host not found (authoritative answer).") \
  OWN(ask_for_sm_update, "The state machine of the card is out of date. Update it now?") \
  OWN(att_conn_rejected, "Connection attempt rejected.") \
  OWN(vorn_status_failed, "Reading the card status failed.") \
  OWN(bios_needs_update, "The card BIOS needs an update.") \
  OWN(board_id_failed, "Reading the board identification failed.") \
  OWN(board_is_offline, "The card is offline.") \
  OWN(board_reset, "The card was reset.") \
  OWN(board_rev_mismatch, "The board revision does not match the software.") \
  OWN(buf_no_valid_part, "The buffer holds no valid part.") \
  OWN(cancel, "Cancel") \
  OWN(cancel_upload, "Cancel Upload") \
  OWN(cannot_save_too_large, "Cannot save: the data is too large.") \
  OWN(cant_add_text, "Cannot add the text.") \
  OWN(cant_convert_directory, "Cannot convert the directory name.") \
  SHARED(cant_open) \
  OWN(cant_repr_expr, "Cannot represent the expression.") \
  OWN(cant_write, "Cannot write %s") \
  OWN(changed_adapter_board_type, "The adapter board type has changed.") \
  SHARED(char_constant_too_large) \
  OWN(checking_bios, "Checking BIOS...") \
  OWN(checking_datapath, "Checking data path...") \
  OWN(checking_lattice, "Checking Lattice...") \
  OWN(checking_perflattice, "Checking performance Lattice...") \
  OWN(checking_perfxilinx, "Checking performance Xilinx...") \
  OWN(checking_statemachine, "Checking state machine...") \
  OWN(checking_xilinx, "Checking Xilinx...") \
  OWN(clock_set_error, "Setting the clock failed.") \
  OWN(compile_error, "Compile error.") \
  OWN(compile_ok, "Compiled without errors.") \
  OWN(compiling, "Compiling...") \
  OWN(conflicting_gotos, "Conflicting gotos.") \
  OWN(conflicting_instr, "Conflicting instructions.") \
  OWN(conflicting_preload, "Conflicting preload values.") \
  OWN(conn_aborted, "Connection aborted.") \
  OWN(conn_reset_bec_drop, "Connection reset because of a network drop.") \
  OWN(conn_timed_out, "Connection timed out.") \
  OWN(connect_error, "Cannot connect to the card.") \
  SHARED(continue) \
  OWN(ctr_out_of_range, "Counter value out of range.") \
  OWN(current_process, "Current process") \
  OWN(data_file_corrupt, "The data file is corrupt.") \
  OWN(data_too_large, "The data is too large.") \
  OWN(datapath_needs_update, "The data path needs an update.") \
  OWN(default_main_title, "Marvole T4463 PCI Exerciser and Analyzer") \
  OWN(default_status, "Ready") \
  OWN(delay_cal_failed, "Delay calibration failed.") \
  OWN(desc_not_a_socket, "Descriptor is not a socket.") \
  OWN(dest_addr_required, "Destination address required.") \
  SHARED(disassembling) \
  OWN(discard, "Discard") \
  OWN(discard_it, "Discard it") \
  OWN(disk_full, "The disk is full.") \
  OWN(dont_exit, "Don't Exit") \
  OWN(double_states, "A state is defined twice.") \
  OWN(download_failed, "Download failed.") \
  OWN(download_la_setup, "Downloading the analyzer setup...") \
  OWN(download_main_eeprom_failed, "Downloading the main EEPROM failed.") \
  OWN(download_ok, "Download complete.") \
  OWN(download_seq_eeprom_failed, "Downloading the sequencer EEPROM failed.") \
  OWN(download_xilinx_failed, "Downloading the Xilinx failed.") \
  OWN(download_xilinx_ok, "Xilinx download complete.") \
  OWN(downloading, "Downloading...") \
  OWN(downloading_main_eeprom, "Downloading main EEPROM...") \
  OWN(downloading_seq_eeprom, "Downloading sequencer EEPROM...") \
  OWN(downloading_xilinx_main, "Downloading main Xilinx...") \
  OWN(downloading_xilinx_seq, "Downloading sequencer Xilinx...") \
  OWN(dvb_failed, "Data path verification failed.") \
  SHARED(empty_seq_program) \
  OWN(err_not_doc, "Undocumented error.") \
  OWN(error_in_replay, "Error in the replay text.") \
  OWN(exp_aux_xaction, "Expected an auxiliary transaction.") \
  OWN(exp_colon, "Expected ':'.") \
  OWN(exp_non_aux_xaction, "Expected a transaction that is not auxiliary.") \
  OWN(exp_sc, "Expected ';'.") \
  SHARED(exp_string_after_include) \
  OWN(find_str, "Find") \
  OWN(force_without_goto, "Force without goto.") \
  OWN(gbsm_adapter_mismatch, "The state machine adapter does not match.") \
  OWN(gbsm_board_failed, "The state machine board failed.") \
  OWN(gbsm_not_halted, "The state machine is not halted.") \
  OWN(getting_la_data, "Getting analyzer data...") \
  OWN(glitch_not_supported, "Glitch detection is not supported.") \
  OWN(half_channel_not_supported, "Half channel mode is not supported.") \
  OWN(hw_check_done, "Hardware check done.") \
  OWN(hw_check_ok, "Hardware check passed.") \
  OWN(hw_update_done, "Hardware update done.") \
  OWN(if_iopen_error, "Cannot open the interface.") \
  SHARED(ignore) \
  SHARED(infinite_recursion) \
  OWN(inst_iopen_error, "Cannot open the instrument.") \
  OWN(inv_analyzer_slot, "Invalid analyzer slot.") \
  OWN(inv_arg, "Invalid argument.") \
  OWN(inv_arg_4_parity, "Invalid argument for parity.") \
  OWN(inv_tqib_address, "Invalid interface address.") \
  OWN(inv_op_4_equal, "Invalid operand for '='.") \
  OWN(invalid_analyzer_setup, "Invalid analyzer setup.") \
  OWN(invalid_handle, "Invalid handle.") \
  SHARED(invalid_parameter) \
  OWN(invalid_pattern_term, "Invalid pattern term.") \
  OWN(itimeout, "Timeout on the interface.") \
  OWN(la_failed, "The logic analyzer failed.") \
  OWN(la_measurement_done, "Measurement done.") \
  OWN(la_no_T4495, "No T4495 analyzer present.") \
  OWN(la_not_ready, "The logic analyzer is not ready.") \
  OWN(la_offline_hint, "The card is offline: the analyzer shows demonstration data.") \
  OWN(la_offline_no_test, "The analyzer cannot be tested offline.") \
  OWN(la_read_error, "Reading the analyzer failed.") \
  OWN(la_setup_corrupt2, "The analyzer setup is corrupt.") \
  OWN(la_setup_corrupt, "The analyzer setup file is corrupt.") \
  OWN(la_status_failure, "Reading the analyzer status failed.") \
  OWN(la_still_running, "The analyzer is still running.") \
  OWN(la_unexpected_id, "Unexpected analyzer identification.") \
  OWN(la_upload_complete, "Upload complete.") \
  OWN(la_write_error, "Writing the analyzer failed.") \
  OWN(lan_unsupported, "The network interface is not supported.") \
  OWN(lattice_needs_update, "The Lattice needs an update.") \
  OWN(line_number_too_high, "Line number too high.") \
  OWN(lines_out_of_bound, "Lines out of bound.") \
  OWN(lister_full, "The lister is full.") \
  OWN(load, "Load") \
  OWN(load_la_data, "Load Analyzer Data") \
  OWN(load_setup, "Load Setup") \
  OWN(main_mismatch, "The main board does not match.") \
  OWN(mar_data_decode_error, "Cannot decode the data.") \
  OWN(mar_setup_decode_error, "Cannot decode the setup.") \
  OWN(max_addr_patterns, "Too many address patterns.") \
  OWN(max_patterns, "Too many patterns.") \
  OWN(mem_dl_failed, "Memory download failed.") \
  OWN(mem_test_failed, "Memory test failed.") \
  OWN(mem_ul_failed, "Memory upload failed.") \
  OWN(memory_too_large_error, "The memory is too large.") \
  OWN(mod_hw, "Modify Hardware") \
  OWN(mpp_error, "Error in the parameter file.") \
  OWN(nahost_not_found, "Host not found (non-authoritative answer).") \
  OWN(need_pciclk, "A PCI clock is needed.") \
  OWN(need_quotes, "Quotes are needed.") \
  OWN(netw_failed, "The network failed.") \
  OWN(netw_not_reachable, "The network is not reachable.") \
  OWN(new, "New") \
  SHARED(no) \
  OWN(no_addr_in_passive, "No address in passive mode.") \
  OWN(no_buffer, "No buffer space available.") \
  SHARED(no_columns_to_adjust) \
  OWN(no_count, "No count given.") \
  OWN(no_cycles_to_replay, "No cycles to replay.") \
  OWN(no_data_in_la, "There is no data in the analyzer.") \
  OWN(no_instr_in_passive, "No instruction in passive mode.") \
  OWN(no_line_mapping_info, "No line mapping information.") \
  OWN(no_line_selected, "No line selected.") \
  OWN(no_lines_requested, "No lines requested.") \
  OWN(no_match, "No match.") \
  OWN(no_more_file_descriptors, "No more file descriptors.") \
  SHARED(no_more_handles) \
  OWN(no_more_str, "No more text space.") \
  OWN(no_pattern_text, "No pattern text.") \
  OWN(no_preload, "No preload value.") \
  OWN(no_rising_edge, "No rising edge.") \
  OWN(no_sequence_text, "No sequence text.") \
  OWN(no_such_fct, "No such function.") \
  OWN(no_transaction_text, "No transaction text.") \
  OWN(no_valid_line, "No valid line.") \
  OWN(no_xact_in_passive, "No transaction in passive mode.") \
  OWN(not_found_str, "Not found.") \
  OWN(not_individual_signal, "Not an individual signal.") \
  OWN(not_start_default, "Cannot start with the default settings.") \
  OWN(not_start_pf, "Cannot start after a power failure.") \
  OWN(not_start_pll, "Cannot start: the PLL is not locked.") \
  SHARED(number_too_long) \
  OWN(observing, "Observing...") \
  SHARED(ok) \
  OWN(one_mar_not_supported, "Only one analyzer is supported.") \
  OWN(only_single, "Only single transfers are allowed.") \
  OWN(out_of_memory_in, "Out of memory in %s") \
  OWN(overwrite, "Overwrite") \
  SHARED(par_out_of_range) \
  SHARED(param_not_allowed_in) \
  OWN(parity_arg1, "The first argument of parity is invalid.") \
  OWN(pattern_double_defined, "The pattern is defined twice.") \
  OWN(perflattice_needs_update, "The performance Lattice needs an update.") \
  OWN(perfxilinx_needs_update, "The performance Xilinx needs an update.") \
  OWN(pll_in_lock, "The PLL is locked.") \
  OWN(pll_not_activated, "The PLL is not activated.") \
  OWN(pll_out_of_lock, "The PLL is out of lock.") \
  OWN(pll_out_of_lock_status, "PLL out of lock") \
  OWN(power_fail_stopped, "Stopped by a power failure.") \
  OWN(power_is_off, "The power is off.") \
  OWN(power_is_on, "The power is on.") \
  OWN(programming_sm, "Programming the state machine...") \
  OWN(programming_sm_failed, "Programming the state machine failed.") \
  OWN(property_not_set, "The property is not set.") \
  OWN(random_arg1, "The first argument of random is invalid.") \
  OWN(read_adapt_delay_error, "Reading the adapter delay failed.") \
  OWN(read_la_error, "Reading the logic analyzer failed.") \
  OWN(read_main_delay_error, "Reading the main board delay failed.") \
  OWN(renctl_error, "Renumbering the controls failed.") \
  OWN(reset_vorn_error, "Resetting the card failed.") \
  OWN(reset_by_remote, "Reset by the remote side.") \
  SHARED(retry) \
  OWN(running, "Running") \
  OWN(running_d, "Running (%d)") \
  OWN(running_s, "Running (%s)") \
  OWN(save, "Save") \
  OWN(save_and_exit, "Save and Exit") \
  OWN(save_and_load, "Save and Load") \
  OWN(save_and_new, "Save and New") \
  OWN(save_editor_query, "The editor contents have changed. Save them?") \
  OWN(save_la_data, "Save Analyzer Data") \
  OWN(save_setup, "Save Setup") \
  OWN(save_setup_query, "The setup has changed. Save it?") \
  OWN(saving_la_setup, "Saving the analyzer setup...") \
  OWN(send_la_incomplete, "The analyzer setup was sent incompletely.") \
  OWN(seq_addr_multiple, "A sequencer address is used more than once.") \
  OWN(seq_board_failed, "The sequencer board failed.") \
  OWN(seq_not_activated, "The sequencer is not activated.") \
  OWN(seq_offline_no_check, "The sequencer cannot be checked offline.") \
  OWN(seq_offline_no_test, "The sequencer cannot be tested offline.") \
  OWN(seq_offline_no_update, "The sequencer cannot be updated offline.") \
  OWN(set_delay_error, "Setting the delay failed.") \
  OWN(skip, "Skip") \
  OWN(sm_check, "Checking the state machine...") \
  OWN(sock_already_connected, "The socket is already connected.") \
  OWN(sock_not_connected, "The socket is not connected.") \
  OWN(socket_open_error, "Cannot open the socket.") \
  OWN(sockopt_error, "Cannot set the socket option.") \
  OWN(source_changed, "The source has changed.") \
  OWN(st_failed, "Self test failed.") \
  OWN(st_in_progress, "Self test in progress...") \
  OWN(st_ok, "Self test passed.") \
  OWN(startup_error, "Start-up error.") \
  OWN(startup_version_error, "Start-up error: the versions do not match.") \
  OWN(statemachine_needs_update, "The state machine needs an update.") \
  OWN(stopped, "Stopped") \
  OWN(switch_incomplete, "The switch is incomplete.") \
  OWN(switch_overlap, "The switch ranges overlap.") \
  OWN(testing_adapter, "Testing the adapter...") \
  OWN(testing_la, "Testing the logic analyzer...") \
  OWN(testing_memories, "Testing the memories...") \
  OWN(too_many_counters, "Too many counters.") \
  SHARED(too_many_includes) \
  OWN(too_many_states, "Too many states.") \
  OWN(trans_timing_not_supported, "Transition timing is not supported.") \
  OWN(transaction_not_found, "Transaction not found.") \
  OWN(transaction_too_large, "The transaction is too large.") \
  OWN(undefined_goto, "Undefined goto.") \
  OWN(unexp_comma, "Unexpected ','.") \
  OWN(unexp_sc, "Unexpected ';'.") \
  SHARED(unexpected_eof) \
  OWN(unexpected_read_la, "Unexpected analyzer read.") \
  OWN(unknown_adapter, "Unknown adapter.") \
  OWN(unknown_host, "Unknown host.") \
  OWN(unknown_main, "Unknown main board.") \
  OWN(unknown_pattern_term, "Unknown pattern term.") \
  OWN(unknown_seq, "Unknown sequencer.") \
  OWN(unknown_xaction, "Unknown transaction.") \
  OWN(unrecognized_board_type, "Unrecognized board type.") \
  OWN(unsupported_bus, "Unsupported bus.") \
  SHARED(unterminated_char) \
  SHARED(unterminated_string) \
  OWN(updating_bios, "Updating BIOS...") \
  OWN(updating_datapath, "Updating data path...") \
  OWN(updating_lattice, "Updating Lattice...") \
  OWN(updating_lister, "Updating lister...") \
  OWN(updating_perflattice, "Updating performance Lattice...") \
  OWN(updating_perfxilinx, "Updating performance Xilinx...") \
  OWN(updating_statemachine, "Updating state machine...") \
  OWN(updating_xilinx, "Updating Xilinx...") \
  OWN(use_anyway, "Use Anyway") \
  OWN(valid_name, "Please enter a valid name.") \
  OWN(verify_main_eeprom_failed2, "Verifying the main EEPROM failed again.") \
  OWN(verify_main_eeprom_failed, "Verifying the main EEPROM failed.") \
  OWN(verify_seq_eeprom_failed2, "Verifying the sequencer EEPROM failed again.") \
  OWN(verify_seq_eeprom_failed, "Verifying the sequencer EEPROM failed.") \
  OWN(verify_sm_failed, "Verifying the state machine failed.") \
  OWN(verifying_main_eeprom, "Verifying main EEPROM...") \
  OWN(verifying_seq_eeprom, "Verifying sequencer EEPROM...") \
  OWN(verifying_sm, "Verifying state machine...") \
  OWN(welcome, "Welcome to the Marvole T4463 PCI Exerciser and Analyzer.") \
  OWN(write_la_error, "Writing the logic analyzer failed.") \
  OWN(wrong_adapter, "Wrong adapter.") \
  OWN(wrong_main, "Wrong main board.") \
  OWN(wrong_port_bios, "The BIOS does not fit the port.") \
  OWN(wrong_port_lattice, "The Lattice does not fit the port.") \
  OWN(wrong_seq, "Wrong sequencer.") \
  OWN(wrong_type, "Wrong type.") \
  OWN(wrong_update_hw, "The update does not fit the hardware.") \
  SHARED(xaction_block_not_completed) \
  OWN(xaction_double_defined, "The transaction is defined twice.") \
  OWN(xaction_not_defined, "The transaction is not defined.") \
  OWN(xilinx_dl_main, "Downloading main Xilinx...") \
  OWN(xilinx_dl_seq, "Downloading sequencer Xilinx...") \
  OWN(xilinx_needs_update, "The Xilinx needs an update.") \
  OWN(xref_not_valid, "The cross reference is not valid.") \
  SHARED(yes)
// clang-format on

#define VORN_MESSAGE_SHARED(name)
// The text is dropped here, so a file that includes this header sees the pointer but not the
// string: a changed placeholder, such as the %s of cant_write, brings no error where the message
// is used. The second const makes the pointer itself constant and matches the constexpr definition
// in messages.cpp, which takes its external linkage from this declaration. Pasting msg_ in front
// also lets rows bear C++ keywords: OWN(new, "New") becomes extern const char* const msg_new; and
// SHARED(continue) stands for msg_continue.
#define VORN_MESSAGE_OWN(name, text) extern const char* const msg_##name;
// Shared rows expand to nothing here, as their pointers come with the include above. Errors in the
// list therefore show up late: a shared name which that header lacks, or an own name listed twice,
// passes this expansion, since repeating an extern declaration is legal, and fails only when
// messages.cpp builds the definitions and the table. A shared name listed twice even compiles
// there and takes two slots. Both helper macros are undefined right afterwards because
// messages.cpp defines them again with another body, which would clash with definitions still in
// force.
VORN_CLASSIC_MESSAGES(VORN_MESSAGE_SHARED, VORN_MESSAGE_OWN)
#undef VORN_MESSAGE_SHARED
#undef VORN_MESSAGE_OWN

extern const char* const msg_table[];
// The array above is declared without a bound, so std::size and sizeof do not compile on it in a
// file that sees only this header; this count, worked out beside the full table, takes their
// place. It covers shared and own rows alike, and valid indexes run from 0 to msg_table_size - 1,
// with no null entry to mark the end. Without its initializer here it is no constant expression
// for including files, so it cannot serve as an array bound there. Indexes follow the list: abort
// is 0, adapter_failed 1, adapter_mismatch 2, and a row inserted between them moves the later ones
// up by one.
extern const int msg_table_size;
