// The node classes of a session's settings graph. Each stands for a part
// of the card that the card settings program; the graph's update programs
// a node only when something it depends on changed since.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hwlayer/hwclass.h"
#include "hwlayer/xrefnode.h"

class Vornclass;

// Lines of the card's trace memory.
ErrorClass trace_depth(Hwclass& hw, uint32_t* depth);
// Trigger position for a trace depth and a pre-history percentage text
// (decimal, 50 when empty, taken as 0 to 100), in whole 4-line steps.
uint32_t trigger_position(uint32_t depth, const char* prehistory);

// Writes one sequencer: 0 the trigger storage sequencer, 1 and 2 the
// performance-counter sequencers. Its program is in sequencer_programs.cpp.
class TrigSeqXref : public XrefNode {
 public:
  TrigSeqXref(const char* name, Vornclass* session, Hwclass* hw, const char* prefix, int number)
      : XrefNode(name), session_(session), hw_(hw), prefix_(prefix), number_(number) {}
  ErrorClass program() override;

 private:
  Vornclass* session_;
  Hwclass* hw_;
  std::string prefix_;
  int number_;
};

// A pattern area; its terms are written by the sequencer programs.
class PatternXref : public XrefNode {
 public:
  using XrefNode::XrefNode;
};

class ObserverPropXref : public XrefNode {
 public:
  using XrefNode::XrefNode;
};

class BoardModeXref : public XrefNode {
 public:
  BoardModeXref(Hwclass* hw, Vornclass* session, const char* name)
      : XrefNode(name), hw_(hw), session_(session) {}
  // The trigger position from the pre-history setting.
  ErrorClass program() override;

 private:
  Hwclass* hw_;
  Vornclass* session_;
};

class BoardResetXref : public XrefNode {
 public:
  BoardResetXref(Hwclass* hw, const char* name) : XrefNode(name), hw_(hw) {}
  // A reset card (or one that cannot say) makes everything after it stale.
  void refresh() override;

 private:
  Hwclass* hw_;
};

class TriggerModeXref : public XrefNode {
 public:
  TriggerModeXref(Hwclass* hw, Vornclass* session, const char* name)
      : XrefNode(name), hw_(hw), session_(session) {}
  // How often the trigger pattern must occur.
  ErrorClass program() override;

 private:
  Hwclass* hw_;
  Vornclass* session_;
};

// Is always out of date.
class ObserverTrueXref : public XrefNode {
 public:
  using XrefNode::XrefNode;
  void refresh() override { stamp(); }
};

class AnalyzerXref : public XrefNode {
 public:
  AnalyzerXref(const char* name, Hwclass* hw) : XrefNode(name), hw_(hw) {}
  ErrorClass program() override { return hw_->LaRun(); }

 private:
  Hwclass* hw_;
};

// Locks card resources for this session.
class ResourceXref : public XrefNode {
 public:
  ResourceXref(Hwclass* hw, const char* name) : XrefNode(name), hw_(hw) {}
  // Listed once, in the order added.
  void add_resource(vx_resourcetype resource);
  ErrorClass program() override;

 private:
  Hwclass* hw_;
  std::vector<vx_resourcetype> resources_;
};

// Programs the performance counters once both counter sequencers are.
class PerfCounterRunXref : public XrefNode {
 public:
  PerfCounterRunXref(const char* name, Hwclass* hw) : XrefNode(name), hw_(hw) {}
  ErrorClass program() override;

 private:
  Hwclass* hw_;
};
