// The detail forms over the demo setup: the form in the pane as its class, and the user's
// typing into one of its fields.
#pragma once

#include <string>
#include <vector>

#include "validation_gui/detail_forms.h"
#include "validation_gui/tests/tvkgui_fixture.h"

class FormTest : public TvkguiTest {
 protected:
  explicit FormTest(bool demoDrivers = true) : TvkguiTest(demoDrivers) {}
  void StartDemo();
  template <class Form>
  Form& Show(const std::vector<std::string>& path) {
    Select(Item(path));
    auto* form = dynamic_cast<Form*>(Frame()->GetDetailPane());
    if (!form) throw std::runtime_error("another form for " + path.back());
    return *form;
  }
  // Types text over the field's text and leaves the field.
  void Retype(CWnd& form, unsigned id, const std::string& text);
  // The lines of a saved settings file's section ("[Test T1]") up to its end.
  std::vector<std::string> SavedSection(const std::string& header);
  // The object of a path of tree labels.
  TVKBase* ObjectAt(const std::vector<std::string>& path) const;
  void SavePicture(CWnd& form, const std::string& name);
};
