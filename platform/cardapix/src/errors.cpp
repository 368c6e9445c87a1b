// Error texts and the per-handle last-error record.
#include <cstdio>
#include <map>

#include "platform/cardapix/src/sim.h"

namespace cardapix {

namespace {
// Maps each listed error code to a fixed text. VX_OK has no entry, so functions that can meet it
// handle it before the lookup. The map is const, so it is read without the lock.
const std::map<int, const char*> kTexts = {
    {VX_ERR_ADB_LIMIT, "ADB limitation makes the address region unusable"},
    {VX_ERR_SESSION_LOST, "Connection to the card lost"},
    {VX_ERR_OPEN_REFUSED, "Card refused the open"},
    {VX_ERR_OPEN_CORE, "Card runs its core firmware only"},
    {VX_ERR_RESOURCE_LOCKED, "Resource already locked by another port"},
    {VX_ERR_NO_TEXT_OUTPUT, "No text output given"},
    {VX_ERR_GAP_INDEX, "Gap index out of range"},
    {VX_ERR_PARAM_NOT_FOUND, "Parameter not found"},
    {VX_ERR_LIST_SYNTAX, "Syntax error in value list"},
    {VX_ERR_PERM_BELOW_ZERO, "Number of permutations below zero"},
    {VX_ERR_PERM_TOO_MANY, "Number of permutations above 4294967295"},
    {VX_ERR_REPORT_FILE, "Cannot write report file"},
    {VX_ERR_NO_MEMORY, "Out of memory"},
    {VX_ERR_FREE_TEXT, "Error"},
    {VX_ERR_SESSION_LOST_2, "Card does not answer"},
    {VX_ERR_SESSION_LOST_3, "Host interface timeout"},
    {VX_ERR_NO_FURTHER_CARD, "No further card found"},
    {VX_ERR_NO_OUTPUT_POINTER, "No output pointer given"},
    {VX_ERR_NO_CONTEXT, "No permutation context for this handle"},
    {VX_ERR_TOO_MANY_VALUES, "More than 255 values in list"},
    {VX_ERR_MIXED_IO, "I/O and memory commands mixed in one list"},
    {VX_ERR_INVALID_HANDLE, "Invalid card handle"},
    {VX_ERR_NO_CARD, "No card on port"},
    {VX_ERR_NULL_POINTER, "Null pointer argument"},
    {VX_ERR_RANGE, "Value out of range"},
    {VX_ERR_UNKNOWN_GROUP, "Unknown parameter group"},
    {VX_ERR_BAD_ARGUMENT, "Invalid argument"},
    {VX_ERR_NOT_PRESENT, "Card has no such unit"},
    {VX_ERR_FILE, "Cannot write file"},
    {VX_ERR_NAME_NOT_FOUND, "Name not in value list"},
    {VX_ERR_BUFFER_TOO_SMALL, "Buffer too small"},
    {VX_ERR_CAPABILITY, "Card lacks that capability"},
    {VX_ERR_NOT_CONNECTED, "Disconnect without connect"},
    {VX_ERR_CANCELLED, "Cancelled by the caller"},
    {VX_ERR_IMAGE_FILE, "Cannot read a firmware image file; nothing was written"},
    {VX_ERR_IMAGE_SET, "Firmware image does not belong to this board; nothing was written"},
    {VX_ERR_RESOURCE_OWN_LOCK, "Resource already locked by this port"},
};
}  // namespace

// Looks in the fixed table first and only then in the map of generated texts. The pointer returned
// stays valid for the process in both cases: a string literal, or a string in a map node that is
// never erased or rewritten.
const char* error_text(vx_errtype code) {
  if (auto it = kTexts.find(code); it != kTexts.end()) return it->second;
  // Unknown codes get a text of their own, kept for the process.
  static std::map<int, std::string> unknown;
  // Known codes have already returned, so the lock guards only the map that grows.
  std::lock_guard guard(lock());
  // Only the first request for a code inserts and fills the string. Later requests find it
  // unchanged, and inserting other codes does not move std::map nodes, so pointers given out
  // earlier keep their text.
  auto [it, fresh] = unknown.try_emplace(code);
  if (fresh) it->second = "Unknown error code " + std::to_string(code);
  return it->second.c_str();
}

}  // namespace cardapix

using namespace cardapix;

// Success has no text here and gives null, so a caller must test for that before printing.
// VornXLastErrorStringGet answers "No error" for the same code instead.
const char* VornXErrorStringGet(vx_errtype code) {
  return free_call<const char*>(
      "VornXErrorStringGet", nullptr, [&] { return code == VX_OK ? nullptr : error_text(code); },
      code);
}

int VornXLastErrorGet(int handle) {
  return card_query<int>("VornXLastErrorGet", handle, VX_ERR_INVALID_HANDLE,
                         [](Card& c) { return static_cast<int>(c.err.code); });
}

const char* VornXLastErrorStringGet(int handle) {
  return card_query<const char*>("VornXLastErrorStringGet", handle,
                                 error_text(VX_ERR_INVALID_HANDLE), [](Card& c) {
                                   const LastError& e = c.err;
                                   // A detail text recorded with the error wins. Without one the
                                   // general text of the code is used, or "No error" for VX_OK.
                                   std::string text = !e.detail.empty() ? e.detail
                                                      : e.code == VX_OK ? "No error"
                                                                        : error_text(e.code);
                                   // The parameter text is added to whichever text was chosen.
                                   // With code VX_ERR_FILE, no detail and "a.txt" as parameter
                                   // text the result is "Cannot write file: a.txt".
                                   if (!e.param_text.empty()) text += ": " + e.param_text;
                                   // The string is local to this lambda, so it is handed to the
                                   // card and the pointer returned is the one keep gives back.
                                   return c.keep(std::move(text));
                                 });
}

vx_errtype VornXLastErrorAllParamsGet(int handle, int* p0, int* p1, int* p2, int* p3, int* p4) {
  return on_card(
      "VornXLastErrorAllParamsGet", handle,
      [&](Card& c) {
        int* outs[] = {p0, p1, p2, p3, p4};
        // All five addresses are tested before the first value is written, so a null one leaves
        // the caller's other variables untouched.
        for (int* p : outs)
          if (!p) return c.fail(VX_ERR_NULL_POINTER, "VornXLastErrorAllParamsGet: null address");
        for (int i = 0; i < 5; ++i) *outs[i] = c.err.params[i];
        return VX_OK;
      },
      p0, p1, p2, p3, p4);
}

// Records a code as the last error of the handle and gives that same code back, so a caller can
// set and return an error in one statement. With an unknown handle and VX_ERR_RANGE, on_card
// yields VX_ERR_INVALID_HANDLE and the caller still gets VX_ERR_RANGE. Any other failure of
// on_card is returned in place of the code.
vx_errtype VornXLastErrorSet(int handle, vx_errtype code) {
  vx_errtype rc = on_card(
      "VornXLastErrorSet", handle,
      [&](Card& c) {
        // Params and text set before belong to this error; a success drops them.
        if (code == VX_OK) c.err = LastError{};
        c.err.code = code;
        // A detail left from an earlier failure would win over the text of the new code in
        // VornXLastErrorStringGet.
        c.err.detail.clear();
        return VX_OK;
      },
      code);
  // A handle the library does not know has no record, but the caller still
  // gets its own code back.
  return rc == VX_OK || rc == VX_ERR_INVALID_HANDLE ? code : rc;
}

// Sets one of the five numbers kept beside the code. The code and the texts stay as they are, so
// parameters can be set before VornXLastErrorSet records a failure code.
vx_errtype VornXLastErrorParamSet(int handle, int index, long value) {
  return on_card(
      "VornXLastErrorParamSet", handle,
      [&](Card& c) {
        // The index is tested before the array is touched; 0 to 4 correspond to p0 to p4 of the
        // functions that handle all five.
        if (index < 0 || index >= 5)
          return c.fail(VX_ERR_BAD_ARGUMENT,
                        "VornXLastErrorParamSet: index " + std::to_string(index) + " not in 0..4");
        // The parameters are kept as int, so the long is narrowed here.
        c.err.params[index] = static_cast<int>(value);
        return VX_OK;
      },
      index, value);
}

vx_errtype VornXLastErrorParamStringSet(int handle, const char* text) {
  return on_card(
      "VornXLastErrorParamStringSet", handle,
      [&](Card& c) {
        // Null counts as an empty text, which makes VornXLastErrorStringGet append nothing.
        c.err.param_text = text ? text : "";
        return VX_OK;
      },
      text);
}

vx_errtype VornXLastErrorAllParamsSet(int handle, int p0, int p1, int p2, int p3, int p4) {
  return on_card(
      "VornXLastErrorAllParamsSet", handle,
      [&](Card& c) {
        // Replaces all five numbers together and leaves the code, the detail and the parameter
        // text alone.
        c.err.params = {p0, p1, p2, p3, p4};
        return VX_OK;
      },
      p0, p1, p2, p3, p4);
}
