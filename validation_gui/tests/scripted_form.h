// A detail form whose answer to the apply question a test sets; it counts the questions.
#pragma once

#include "validation_gui/detail_forms.h"

class ScriptedForm : public CGenFormView {
 public:
  int AskApply(bool) override {
    ++asked;
    return answer;
  }
  int IsUnchanged() override { return unchanged; }

  static inline int answer = kNotApplied;
  static inline int unchanged = kUnchanged;
  static inline int asked = 0;
};
