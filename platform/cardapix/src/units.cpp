// The unit calls: each one line over the settings model.
#include "platform/cardapix/src/settings.h"

namespace s = cardapix::settings;

namespace {

// Generics and all five memories of the exerciser.
constexpr s::Groups kExerciser = {VX_PARAM_EGEN,  VX_PARAM_RIGEN, VX_PARAM_RIBLK, VX_PARAM_RIBEH,
                                  VX_PARAM_CTGEN, VX_PARAM_CTBEH, VX_PARAM_CIGEN, VX_PARAM_CIBEH,
                                  VX_PARAM_RTGEN, VX_PARAM_RTBEH};

}  // namespace

// This form has no line argument, as the group is addressed by property alone. Nothing is checked
// at this level; whatever the settings model answers is returned as it is.
vx_errtype VornXBoardSet(int h, vx_boardtype prop, uint32_t value) {
  return s::set("VornXBoardSet", VX_PARAM_BOARD, h, prop, value);
}

vx_errtype VornXBoardGet(int h, vx_boardtype prop, uint32_t* value) {
  return s::get("VornXBoardGet", VX_PARAM_BOARD, h, prop, value);
}

// defaults takes a list of groups, so a single group goes in braces. The same holds for prog and
// read below.
vx_errtype VornXBoardDefaultSet(int h) {
  return s::defaults("VornXBoardDefaultSet", h, {VX_PARAM_BOARD});
}

vx_errtype VornXBoardProg(int h) { return s::prog("VornXBoardProg", h, {VX_PARAM_BOARD}); }

vx_errtype VornXBoardRead(int h) { return s::read("VornXBoardRead", h, {VX_PARAM_BOARD}); }

// Covers only the exerciser's general settings; the groups that belong to its memories have their
// own calls further down.
vx_errtype VornXExerciserGenSet(int h, vx_egentype prop, uint32_t value) {
  return s::set("VornXExerciserGenSet", VX_PARAM_EGEN, h, prop, value);
}

vx_errtype VornXExerciserGenGet(int h, vx_egentype prop, uint32_t* value) {
  return s::get("VornXExerciserGenGet", VX_PARAM_EGEN, h, prop, value);
}

vx_errtype VornXExerciserGenDefaultSet(int h) {
  return s::defaults("VornXExerciserGenDefaultSet", h, {VX_PARAM_EGEN});
}

vx_errtype VornXExerciserGenProg(int h) {
  return s::prog("VornXExerciserGenProg", h, {VX_PARAM_EGEN});
}

vx_errtype VornXExerciserGenRead(int h) {
  return s::read("VornXExerciserGenRead", h, {VX_PARAM_EGEN});
}

// Resets all ten groups of kExerciser at once, so settings made through the single-group calls for
// them are lost. The board group is not in the list and keeps its values, as do the decoders,
// configuration registers and split conditions.
vx_errtype VornXExerciserDefaultSet(int h) {
  return s::defaults("VornXExerciserDefaultSet", h, kExerciser);
}

// Uses the same list as VornXExerciserDefaultSet and VornXExerciserRead, so a group added to
// kExerciser is picked up by all three.
vx_errtype VornXExerciserProg(int h) { return s::prog("VornXExerciserProg", h, kExerciser); }

// The option is handed on for the whole list of groups; its meaning is settled in the settings
// model.
vx_errtype VornXExerciserRead(int h, uint32_t option) {
  return s::read("VornXExerciserRead", h, kExerciser, option);
}

// The function's name is passed as a literal and not derived, so a copied wrapper needs both the
// name and the group changed.
vx_errtype VornXRIGenSet(int h, vx_rigentype prop, uint32_t value) {
  return s::set("VornXRIGenSet", VX_PARAM_RIGEN, h, prop, value);
}

vx_errtype VornXRIGenGet(int h, vx_rigentype prop, uint32_t* value) {
  return s::get("VornXRIGenGet", VX_PARAM_RIGEN, h, prop, value);
}

vx_errtype VornXRIGenDefaultSet(int h) {
  return s::defaults("VornXRIGenDefaultSet", h, {VX_PARAM_RIGEN});
}

vx_errtype VornXRIGenProg(int h) { return s::prog("VornXRIGenProg", h, {VX_PARAM_RIGEN}); }

vx_errtype VornXRIGenRead(int h) { return s::read("VornXRIGenRead", h, {VX_PARAM_RIGEN}); }

// Groups with lines take the line before the property. The line is a plain number and is passed on
// without a range check here.
vx_errtype VornXRIBlockSet(int h, uint32_t line, vx_riblktype prop, uint32_t value) {
  return s::set("VornXRIBlockSet", VX_PARAM_RIBLK, h, line, prop, value);
}

vx_errtype VornXRIBlockGet(int h, uint32_t line, vx_riblktype prop, uint32_t* value) {
  return s::get("VornXRIBlockGet", VX_PARAM_RIBLK, h, line, prop, value);
}

// Resets one line; VornXRIBlockMemInit does it for the whole group.
vx_errtype VornXRIBlockDefaultSet(int h, uint32_t line) {
  return s::line_default("VornXRIBlockDefaultSet", VX_PARAM_RIBLK, h, line);
}

// The source comes before the destination, the reverse of memcpy. Both are uint32_t, so the
// compiler does not notice when they are swapped.
vx_errtype VornXRIBlockCopyLine(int h, uint32_t src, uint32_t dst) {
  return s::copy_line("VornXRIBlockCopyLine", VX_PARAM_RIBLK, h, src, dst);
}

// Although the name speaks of memory, this is the same defaults call that the general groups use,
// applied to a group with lines.
vx_errtype VornXRIBlockMemInit(int h) {
  return s::defaults("VornXRIBlockMemInit", h, {VX_PARAM_RIBLK});
}

vx_errtype VornXRIBlockProg(int h) { return s::prog("VornXRIBlockProg", h, {VX_PARAM_RIBLK}); }

// Unlike the reads of the general groups, reads of line groups take an option and pass it through.
vx_errtype VornXRIBlockRead(int h, uint32_t option) {
  return s::read("VornXRIBlockRead", h, {VX_PARAM_RIBLK}, option);
}

vx_errtype VornXRIBehSet(int h, uint32_t line, vx_ribehtype prop, uint32_t value) {
  return s::set("VornXRIBehSet", VX_PARAM_RIBEH, h, line, prop, value);
}

vx_errtype VornXRIBehGet(int h, uint32_t line, vx_ribehtype prop, uint32_t* value) {
  return s::get("VornXRIBehGet", VX_PARAM_RIBEH, h, line, prop, value);
}

// Touches one line of this group only; the block line with the same number is a separate record.
vx_errtype VornXRIBehDefaultSet(int h, uint32_t line) {
  return s::line_default("VornXRIBehDefaultSet", VX_PARAM_RIBEH, h, line);
}

vx_errtype VornXRIBehCopyLine(int h, uint32_t src, uint32_t dst) {
  return s::copy_line("VornXRIBehCopyLine", VX_PARAM_RIBEH, h, src, dst);
}

// Leaves the blocks alone; they are reset by VornXRIBlockMemInit.
vx_errtype VornXRIBehMemInit(int h) {
  return s::defaults("VornXRIBehMemInit", h, {VX_PARAM_RIBEH});
}

vx_errtype VornXRIBehProg(int h) { return s::prog("VornXRIBehProg", h, {VX_PARAM_RIBEH}); }

vx_errtype VornXRIBehRead(int h, uint32_t option) {
  return s::read("VornXRIBehRead", h, {VX_PARAM_RIBEH}, option);
}

// Handles the general, block and behavior groups in one call. The list is written out here and
// again in VornXRIRead, so a change to one has to be made in both.
vx_errtype VornXRIProg(int h) {
  return s::prog("VornXRIProg", h, {VX_PARAM_RIGEN, VX_PARAM_RIBLK, VX_PARAM_RIBEH});
}

// Must name the same groups as VornXRIProg, or the pair would no longer cover the same settings.
vx_errtype VornXRIRead(int h, uint32_t option) {
  return s::read("VornXRIRead", h, {VX_PARAM_RIGEN, VX_PARAM_RIBLK, VX_PARAM_RIBEH}, option);
}

// This group is also in the lists behind VornXExerciserProg and VornXCTProg, so those calls act on
// what is set here too.
vx_errtype VornXCTGenSet(int h, vx_ctgentype prop, uint32_t value) {
  return s::set("VornXCTGenSet", VX_PARAM_CTGEN, h, prop, value);
}

vx_errtype VornXCTGenGet(int h, vx_ctgentype prop, uint32_t* value) {
  return s::get("VornXCTGenGet", VX_PARAM_CTGEN, h, prop, value);
}

vx_errtype VornXCTGenDefaultSet(int h) {
  return s::defaults("VornXCTGenDefaultSet", h, {VX_PARAM_CTGEN});
}

vx_errtype VornXCTGenProg(int h) { return s::prog("VornXCTGenProg", h, {VX_PARAM_CTGEN}); }

vx_errtype VornXCTGenRead(int h) { return s::read("VornXCTGenRead", h, {VX_PARAM_CTGEN}); }

// Addresses one property of one line; other properties on that line are not named in the call.
vx_errtype VornXCTBehSet(int h, uint32_t line, vx_ctbehtype prop, uint32_t value) {
  return s::set("VornXCTBehSet", VX_PARAM_CTBEH, h, line, prop, value);
}

vx_errtype VornXCTBehGet(int h, uint32_t line, vx_ctbehtype prop, uint32_t* value) {
  return s::get("VornXCTBehGet", VX_PARAM_CTBEH, h, line, prop, value);
}

vx_errtype VornXCTBehDefaultSet(int h, uint32_t line) {
  return s::line_default("VornXCTBehDefaultSet", VX_PARAM_CTBEH, h, line);
}

vx_errtype VornXCTBehCopyLine(int h, uint32_t src, uint32_t dst) {
  return s::copy_line("VornXCTBehCopyLine", VX_PARAM_CTBEH, h, src, dst);
}

vx_errtype VornXCTBehMemInit(int h) {
  return s::defaults("VornXCTBehMemInit", h, {VX_PARAM_CTBEH});
}

// Acts on the behavior lines alone. VornXCTProg, among the target calls, takes them together with
// the general group, decoders and split conditions.
vx_errtype VornXCTBehProg(int h) { return s::prog("VornXCTBehProg", h, {VX_PARAM_CTBEH}); }

vx_errtype VornXCTBehRead(int h, uint32_t option) {
  return s::read("VornXCTBehRead", h, {VX_PARAM_CTBEH}, option);
}

// Only this general group is meant; the behavior lines go through VornXCIBehSet.
vx_errtype VornXCIGenSet(int h, vx_cigentype prop, uint32_t value) {
  return s::set("VornXCIGenSet", VX_PARAM_CIGEN, h, prop, value);
}

vx_errtype VornXCIGenGet(int h, vx_cigentype prop, uint32_t* value) {
  return s::get("VornXCIGenGet", VX_PARAM_CIGEN, h, prop, value);
}

vx_errtype VornXCIGenDefaultSet(int h) {
  return s::defaults("VornXCIGenDefaultSet", h, {VX_PARAM_CIGEN});
}

vx_errtype VornXCIGenProg(int h) { return s::prog("VornXCIGenProg", h, {VX_PARAM_CIGEN}); }

vx_errtype VornXCIGenRead(int h) { return s::read("VornXCIGenRead", h, {VX_PARAM_CIGEN}); }

vx_errtype VornXCIBehSet(int h, uint32_t line, vx_cibehtype prop, uint32_t value) {
  return s::set("VornXCIBehSet", VX_PARAM_CIBEH, h, line, prop, value);
}

vx_errtype VornXCIBehGet(int h, uint32_t line, vx_cibehtype prop, uint32_t* value) {
  return s::get("VornXCIBehGet", VX_PARAM_CIBEH, h, line, prop, value);
}

// The line number selects which record goes back to its defaults. To reset the general group as
// well, VornXCIGenDefaultSet is needed.
vx_errtype VornXCIBehDefaultSet(int h, uint32_t line) {
  return s::line_default("VornXCIBehDefaultSet", VX_PARAM_CIBEH, h, line);
}

// Source and destination are lines of the same group, so a line cannot be copied from here into
// another unit's memory.
vx_errtype VornXCIBehCopyLine(int h, uint32_t src, uint32_t dst) {
  return s::copy_line("VornXCIBehCopyLine", VX_PARAM_CIBEH, h, src, dst);
}

vx_errtype VornXCIBehMemInit(int h) {
  return s::defaults("VornXCIBehMemInit", h, {VX_PARAM_CIBEH});
}

vx_errtype VornXCIBehProg(int h) { return s::prog("VornXCIBehProg", h, {VX_PARAM_CIBEH}); }

vx_errtype VornXCIBehRead(int h, uint32_t option) {
  return s::read("VornXCIBehRead", h, {VX_PARAM_CIBEH}, option);
}

// Two groups, not three as in VornXRIProg, because this unit has no block memory. VornXCIRead
// repeats the list.
vx_errtype VornXCIProg(int h) {
  return s::prog("VornXCIProg", h, {VX_PARAM_CIGEN, VX_PARAM_CIBEH});
}

// One option serves both groups, though VornXCIGenRead on its own takes none.
vx_errtype VornXCIRead(int h, uint32_t option) {
  return s::read("VornXCIRead", h, {VX_PARAM_CIGEN, VX_PARAM_CIBEH}, option);
}

// The property type differs for each unit's group, so it must be changed along with the group
// constant when a wrapper is copied.
vx_errtype VornXRTGenSet(int h, vx_rtgentype prop, uint32_t value) {
  return s::set("VornXRTGenSet", VX_PARAM_RTGEN, h, prop, value);
}

vx_errtype VornXRTGenGet(int h, vx_rtgentype prop, uint32_t* value) {
  return s::get("VornXRTGenGet", VX_PARAM_RTGEN, h, prop, value);
}

vx_errtype VornXRTGenDefaultSet(int h) {
  return s::defaults("VornXRTGenDefaultSet", h, {VX_PARAM_RTGEN});
}

vx_errtype VornXRTGenProg(int h) { return s::prog("VornXRTGenProg", h, {VX_PARAM_RTGEN}); }

vx_errtype VornXRTGenRead(int h) { return s::read("VornXRTGenRead", h, {VX_PARAM_RTGEN}); }

vx_errtype VornXRTBehSet(int h, uint32_t line, vx_rtbehtype prop, uint32_t value) {
  return s::set("VornXRTBehSet", VX_PARAM_RTBEH, h, line, prop, value);
}

vx_errtype VornXRTBehGet(int h, uint32_t line, vx_rtbehtype prop, uint32_t* value) {
  return s::get("VornXRTBehGet", VX_PARAM_RTBEH, h, line, prop, value);
}

// Returns a single line to its defaults, while VornXRTBehMemInit resets the group.
vx_errtype VornXRTBehDefaultSet(int h, uint32_t line) {
  return s::line_default("VornXRTBehDefaultSet", VX_PARAM_RTBEH, h, line);
}

vx_errtype VornXRTBehCopyLine(int h, uint32_t src, uint32_t dst) {
  return s::copy_line("VornXRTBehCopyLine", VX_PARAM_RTBEH, h, src, dst);
}

// Does not reset the general group of this unit; VornXExerciserDefaultSet covers both along with
// the other units.
vx_errtype VornXRTBehMemInit(int h) {
  return s::defaults("VornXRTBehMemInit", h, {VX_PARAM_RTBEH});
}

vx_errtype VornXRTBehProg(int h) { return s::prog("VornXRTBehProg", h, {VX_PARAM_RTBEH}); }

vx_errtype VornXRTBehRead(int h, uint32_t option) {
  return s::read("VornXRTBehRead", h, {VX_PARAM_RTBEH}, option);
}

// Covers this unit's general group and behavior lines. Both are also in kExerciser, so
// VornXExerciserProg includes them.
vx_errtype VornXRTProg(int h) {
  return s::prog("VornXRTProg", h, {VX_PARAM_RTGEN, VX_PARAM_RTBEH});
}

// Keeps to the same two groups as VornXRTProg, and hands the option on for both.
vx_errtype VornXRTRead(int h, uint32_t option) {
  return s::read("VornXRTRead", h, {VX_PARAM_RTGEN, VX_PARAM_RTBEH}, option);
}
