// Small conventional-PCI traces built from named labels, served to the
// inverse assembler through its source interface.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trace/invasm.h"

// One trace line: every control signal released unless named in `low`
// (F FRAME#, I IRDY#, T TRDY#, D DEVSEL#, S STOP#, L LOCK#, R REQ64#,
// K ACK64#, E PERR#, X SERR#, Q REQ#, G GNT#).
struct PciLine {
  uint32_t v[ia::kLabels] = {};
  uint32_t phase = 1;
  InvasmGap gap;
  bool readable = true;

  PciLine(const char* low = "", uint32_t phase_ = 1, uint32_t cbe = 0, uint32_t ad = 0)
      : phase(phase_) {
    for (int l : {ia::kFrame, ia::kIrdy, ia::kTrdy, ia::kDevsel, ia::kStop, ia::kLock, ia::kPerr,
                  ia::kSerr, ia::kReq, ia::kGnt, ia::kAck64, ia::kReq64})
      v[l] = 1;
    const std::string s = low;
    const char* letters = "FITDSLRKEXQG";
    const int labels[] = {ia::kFrame, ia::kIrdy,  ia::kTrdy, ia::kDevsel, ia::kStop, ia::kLock,
                          ia::kReq64, ia::kAck64, ia::kPerr, ia::kSerr,   ia::kReq,  ia::kGnt};
    for (int k = 0; letters[k]; ++k)
      if (s.find(letters[k]) != std::string::npos) v[labels[k]] = 0;
    v[ia::kCbe] = cbe;
    v[ia::kAd] = ad;
  }
  PciLine& set(int label, uint32_t value) {
    v[label] = value;
    return *this;
  }
};

// Bus phases of the decoder.
constexpr uint32_t kIdle = 1, kDac = 2, kAddr = 3, kWait = 7, kData = 8, kDecode = 10;

inline const std::vector<std::string> kAllLabels = {
    "FRAME",  "IRDY", "TRDY",  "CBE3_0", "DEVSEL", "STOP", "LOCK",   "PERR", "SERR",  "IDSEL",
    "CBE7_4", "AD64", "PAR64", "AD32",   "PAR",    "REQ",  "BSTATE", "GNT",  "ACK64", "REQ64"};

class FakeTrace : public InvasmSource {
 public:
  explicit FakeTrace(std::vector<PciLine> lines, std::vector<std::string> names = kAllLabels)
      : lines_(std::move(lines)), names_(std::move(names)) {}
  int label_count() const override { return static_cast<int>(names_.size()); }
  const char* label_name(int label) const override { return names_[label].c_str(); }
  bool value(int label, uint32_t line, uint32_t* v) override {
    if (line >= lines_.size() || !lines_[line].readable) return false;
    const int kind = kind_of(names_[label]);
    *v = kind >= 0 ? lines_[line].v[kind] : 0;
    return true;
  }
  bool phase(uint32_t line, uint32_t* v) override {
    if (line >= lines_.size() || !lines_[line].readable) return false;
    *v = lines_[line].phase;
    return true;
  }
  bool gap(uint32_t line, InvasmGap* g) override {
    if (line >= lines_.size()) return false;
    *g = lines_[line].gap;
    return true;
  }
  std::vector<PciLine> lines_;

 private:
  static int kind_of(const std::string& name) {
    for (int k = 0; k < ia::kLabels; ++k)
      if (strcasecmp(kAllLabels[k].c_str(), name.c_str()) == 0) return k;
    return -1;
  }
  std::vector<std::string> names_;
};

// Runs the inverse assembler over a whole fake trace, the last line only
// as the line after the window.
struct Disassembly {
  explicit Disassembly(std::vector<PciLine> lines, InvasmOptions options = quiet(),
                       uint32_t trigger = 0, uint32_t first = 0)
      : trace(std::move(lines)) {
    EXPECT_EQ(invasm_basics(trace, trigger, static_cast<uint32_t>(trace.lines_.size()), result),
              "");
    result.first = first;
    result.row_count = static_cast<long>(trace.lines_.size()) - 1 - first;
    invasm_run(trace, result, options);
  }
  // Parity off: the traces here do not bother with PAR.
  static InvasmOptions quiet() {
    InvasmOptions o;
    o.error_mask = 0x80000000u;
    return o;
  }
  std::string field(int row, int f) const {
    const char* t = result.rows->field(row, f);
    return t ? t : "";
  }
  long state(int row, int machine) const { return result.states[row][machine]; }

  FakeTrace trace;
  InvasmResult result;
};
