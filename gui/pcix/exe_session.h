// The card session calls of the exerciser windows: generic properties, the exerciser tables
// and the bus reset code. Windows reach them through TheExerciserSession(), which is the
// frame's session unless a test put a recorder in its place.
#pragma once

#include <cstdint>
#include <string>

#include "hwlayer/hwclass.h"
#include "session/vornclass.h"

// Every call gives null on success or an error text valid until the next call. Tables are
// numbered by kind (0 to 4), their lines and columns count from 1.
class ExerciserSession {
 public:
  virtual ~ExerciserSession() = default;
  virtual const char* ExerciserControl(vx_exeprogtype task, cardapiPropType prop, uint32_t first,
                                       uint32_t second, uint32_t* result) = 0;
  virtual const char* GetTableRowCols(int kind, int32_t* lines, int32_t* columns) = 0;
  virtual const char* SetTableRows(int kind, int32_t lines) = 0;
  // A column: its name, cell kind (6 with value names, else 2), range and value names ("a;b").
  struct Column {
    std::string name;
    int32_t kind = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
    std::string values;
  };
  virtual const char* GetTableParam(int kind, int32_t column, Column* out) = 0;
  // The cell's number, and its value name ("" when it has none).
  virtual const char* GetTableData(int kind, int32_t line, int32_t column, int32_t* value,
                                   std::string* text) = 0;
  // A non-null text (a value name or a number) wins over value.
  virtual const char* SetTableData(int kind, int32_t line, int32_t column, int32_t value,
                                   const char* text) = 0;
  virtual const char* StatusRead(uint32_t item, uint32_t* value) = 0;
};

// The session the exerciser windows use now.
ExerciserSession& TheExerciserSession();
// Replaces the frame's session for these windows; null goes back to it.
void SetExerciserSession(ExerciserSession* session);
// The session of the frame's interpreter; calls fail with a text while there is none.
ExerciserSession& FrameExerciserSession();
