// The exerciser windows' card session calls for tests: each call is recorded as
// "ExerciserControl(2,1,0,0)" (task, property, first and second value), "SetTableRows(0,6)",
// "SetTableData(0,2,3,0,\"MEMWRITE\")", ..., then run on the frame's session over the simulated
// card, unless an injected error answers it.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "gui/pcix/exe_session.h"

class ExerciserRecorder : public ExerciserSession {
 public:
  ExerciserRecorder() { SetExerciserSession(this); }
  ~ExerciserRecorder() override { SetExerciserSession(nullptr); }
  ExerciserRecorder(const ExerciserRecorder&) = delete;
  ExerciserRecorder& operator=(const ExerciserRecorder&) = delete;

  const std::vector<std::string>& Calls() const { return calls_; }
  // The calls whose text starts with one of the prefixes.
  std::vector<std::string> Only(const std::vector<std::string>& prefixes) const;
  void Clear() { calls_.clear(); }
  // The next call whose text starts with call fails with error (each one, with always).
  void Fail(const std::string& call, const std::string& error, bool always = false);

  const char* ExerciserControl(vx_exeprogtype task, cardapiPropType prop, uint32_t first,
                               uint32_t second, uint32_t* result) override;
  const char* GetTableRowCols(int kind, int32_t* lines, int32_t* columns) override;
  const char* SetTableRows(int kind, int32_t lines) override;
  const char* GetTableParam(int kind, int32_t column, Column* out) override;
  const char* GetTableData(int kind, int32_t line, int32_t column, int32_t* value,
                           std::string* text) override;
  const char* SetTableData(int kind, int32_t line, int32_t column, int32_t value,
                           const char* text) override;
  const char* StatusRead(uint32_t item, uint32_t* value) override;

 private:
  // Records the call; its injected error, if any.
  const char* Record(std::string call);

  std::vector<std::string> calls_;
  std::vector<std::tuple<std::string, std::string, bool>> faults_;
  std::string error_;
};
