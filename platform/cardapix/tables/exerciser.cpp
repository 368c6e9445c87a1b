// Exerciser generic settings (group 1) and board settings (group 2).
#include "platform/cardapix/tables/table.h"

namespace cardapix {

namespace {

// Four names for the values 0 to 3, the full range of the Arbitration row.
constexpr vx_param_stringlisttype kArb[] = {
    {"AUTO", 0}, {"CONST", 1}, {"INCR", 2}, {"RAND", 3}, {nullptr, 0}};
// The Data Generator row defaults to 2, COUNTER.
constexpr vx_param_stringlisttype kDataGen[] = {
    {"WALKING0", 0}, {"WALKING1", 1}, {"COUNTER", 2}, {"COUNTMIX", 3}, {"GROUNDBOUNCE", 4},
    {nullptr, 0}};
// Two named points in a range that is open up to kMax. Other phases are given as plain numbers, so
// a value without a name is still valid here.
constexpr vx_param_stringlisttype kErrPhase[] = {{"ADDR", 0}, {"ATTR", 1025}, {nullptr, 0}};

// Errors, interrupts and triggers each have a source from 0 to 6, named by the shared list
// kExeSources, and a number of their own beside it. A change to that list therefore affects all
// three. The error switches all default to 0, while Compliant defaults to 1, so the default
// settings ask for no error. RI and CI Arbitration default to 1, unlike the Arbitration mode
// itself, which starts at 0, AUTO.
constexpr vx_param_infotype kEgen[] = {
    param("Compliant", "compliant", "ExerciserGen.Compliant", VX_EGEN_COMPLIANT, 0, 1, 1, kNoYes),
    param("Error Source", "errsource", "ExerciserGen.ErrSource", VX_EGEN_ERR_SOURCE, 0, 6, 0, kExeSources),
    param("Error Number", "errnum", "ExerciserGen.ErrNum", VX_EGEN_ERR_NUM, 0, kMax, 0),
    param("Error Phase", "errphase", "ExerciserGen.ErrPhase", VX_EGEN_ERR_PHASE, 0, kMax, 0, kErrPhase),
    param("Wrong Parity", "errwrpar", "ExerciserGen.ErrWrPar", VX_EGEN_ERR_WRPAR, 0, 1, 0, kNoYes),
    param("Wrong Parity 64", "errwrpar64", "ExerciserGen.ErrWrPar64", VX_EGEN_ERR_WRPAR64, 0, 1, 0, kNoYes),
    param("Assert PERR#", "errperr", "ExerciserGen.ErrPerr", VX_EGEN_ERR_PERR, 0, 1, 0, kNoYes),
    param("Assert SERR#", "errserr", "ExerciserGen.ErrSerr", VX_EGEN_ERR_SERR, 0, 1, 0, kNoYes),
    param("ECC Error", "errecc", "ExerciserGen.ErrEcc", VX_EGEN_ERR_ECC, 0, 1, 0, kNoYes),
    param("Error Subphase", "errsubphase", "ExerciserGen.ErrSubphase", VX_EGEN_ERR_SUBPHASE, 0, kMax, 0),
    param("Interrupt Source", "intsource", "ExerciserGen.IntSource", VX_EGEN_INT_SOURCE, 0, 6, 0, kExeSources),
    param("Interrupt Number", "intnum", "ExerciserGen.IntNum", VX_EGEN_INT_NUM, 0, kMax, 0),
    param("Interrupt Delay A", "intdelaya", "ExerciserGen.IntDelayA", VX_EGEN_INT_DELAYA, 0, kMax, 0),
    param("Interrupt Delay B", "intdelayb", "ExerciserGen.IntDelayB", VX_EGEN_INT_DELAYB, 0, kMax, 0),
    param("Interrupt Delay C", "intdelayc", "ExerciserGen.IntDelayC", VX_EGEN_INT_DELAYC, 0, kMax, 0),
    param("Interrupt Delay D", "intdelayd", "ExerciserGen.IntDelayD", VX_EGEN_INT_DELAYD, 0, kMax, 0),
    param("Interrupt on RI Done", "intrdone", "ExerciserGen.IntRDone", VX_EGEN_INT_RDONE, 0, 4, 0),
    param("Trigger Source", "trigsource", "ExerciserGen.TrigSource", VX_EGEN_TRIG_SOURCE, 0, 6, 0, kExeSources),
    param("Trigger Number", "trignum", "ExerciserGen.TrigNum", VX_EGEN_TRIG_NUM, 0, kMax, 0),
    param("Arbitration", "arb", "ExerciserGen.Arb", VX_EGEN_ARB, 0, 3, 0, kArb),
    param("RI Arbitration", "arbri", "ExerciserGen.ArbRI", VX_EGEN_ARBRI, 0, kMax, 1),
    param("CI Arbitration", "arbci", "ExerciserGen.ArbCI", VX_EGEN_ARBCI, 0, kMax, 1),
    param("Data Generator", "datagen", "ExerciserGen.DataGen", VX_EGEN_DATAGEN, 0, 4, 2, kDataGen),
    param("Fixed Data", "datafix", "ExerciserGen.DataFix", VX_EGEN_DATAFIX, 0, kMax, 0),
    param("Partial Compare", "partcomp", "ExerciserGen.PartComp", VX_EGEN_PARTCOMP, 0, 1, 0, kOffOn),
    param("Data Seed", "dataseed", "ExerciserGen.DataSeed", VX_EGEN_DATASEED, 0, kMax, 0),
};

// DEF is 0 here but 2 in kDisplay below, so the number behind the name depends on the list. The
// defaults in kBoard pick DEF in both cases.
constexpr vx_param_stringlisttype kBusClock[] = {{"DEF", 0}, {"SLOW", 1}, {nullptr, 0}};
constexpr vx_param_stringlisttype kDisplay[] = {
    {"RESERVED", 0}, {"USER", 1}, {"DEF", 2}, {"PERF", 3}, {nullptr, 0}};
// The values have a gap: OPENDRAIN is the second entry but has the value 2. A name has to be found
// by comparing values, not by using the value as an index.
constexpr vx_param_stringlisttype kTrigIoMode[] = {
    {"INPONLY", 0}, {"OPENDRAIN", 2}, {"TOTEMPOLE", 3}, {nullptr, 0}};
// Without gaps, unlike the modes above. Output 0, TRIGSOURCE, is the default for all four lines.
constexpr vx_param_stringlisttype kTrigIoOut[] = {
    {"TRIGSOURCE", 0}, {"TRACETRIG", 1}, {"DATACOMP", 2}, {"PROTERR", 3}, {nullptr, 0}};
// UNKNOWN is 5, the maximum of the PCIXCAP row, so it lies within the limits like the real
// capabilities. The default of 2 is PCIX133.
constexpr vx_param_stringlisttype kPcixCap[] = {
    {"PCI", 0}, {"PCIX66", 1}, {"PCIX133", 2}, {"PCIX266", 3}, {"PCIX533", 4}, {"UNKNOWN", 5},
    {nullptr, 0}};
// The default of 1 is OPEN. UNKNOWN is again the highest value in the range.
constexpr vx_param_stringlisttype kM66En[] = {{"GND", 0}, {"OPEN", 1}, {"UNKNOWN", 2}, {nullptr, 0}};

constexpr vx_param_infotype kBoard[] = {
    param("Respect BIOS", "respectbios", "Board.RespectBios", VX_BOARD_RESPECTBIOS, 0, 1, 1, kNoYes),
    param("Bus Clock", "busclock", "Board.BusClock", VX_BOARD_BUSCLOCK, 0, 1, 0, kBusClock),
    param("Display", "display", "Board.Display", VX_BOARD_DISPLAY, 0, 3, 2, kDisplay),
    param("Trigger I/O 0 Mode", "trigio0mode", "Board.TrigIO0Mode", VX_BOARD_TRIGIO0_MODE, 0, 3, 0, kTrigIoMode),
    param("Trigger I/O 1 Mode", "trigio1mode", "Board.TrigIO1Mode", VX_BOARD_TRIGIO0_MODE + 1, 0, 3, 0, kTrigIoMode),
    param("Trigger I/O 2 Mode", "trigio2mode", "Board.TrigIO2Mode", VX_BOARD_TRIGIO0_MODE + 2, 0, 3, 0, kTrigIoMode),
    param("Trigger I/O 3 Mode", "trigio3mode", "Board.TrigIO3Mode", VX_BOARD_TRIGIO3_MODE, 0, 3, 0, kTrigIoMode),
    param("Trigger I/O 0 Out", "trigio0out", "Board.TrigIO0Out", VX_BOARD_TRIGIO0_OUT, 0, 3, 0, kTrigIoOut),
    param("Trigger I/O 1 Out", "trigio1out", "Board.TrigIO1Out", VX_BOARD_TRIGIO0_OUT + 1, 0, 3, 0, kTrigIoOut),
    param("Trigger I/O 2 Out", "trigio2out", "Board.TrigIO2Out", VX_BOARD_TRIGIO0_OUT + 2, 0, 3, 0, kTrigIoOut),
    param("Trigger I/O 3 Out", "trigio3out", "Board.TrigIO3Out", VX_BOARD_TRIGIO3_OUT, 0, 3, 0, kTrigIoOut),
    param("PCIXCAP", "pcixcap", "Board.PciXCap", VX_BOARD_PCIXCAP, 0, 5, 2, kPcixCap),
    param("M66EN", "m66en", "Board.M66En", VX_BOARD_M66EN, 0, 2, 1, kM66En),
};

}  // namespace

// Both groups have a single line, because these settings exist once for the card and not for each
// behavior line.
const GroupTable kExerciserGroup = group(VX_PARAM_EGEN, "Exerciser Generic", 1, kEgen);
const GroupTable kBoardGroup = group(VX_PARAM_BOARD, "Board", 1, kBoard);

}  // namespace cardapix
