/*
 * Implements the steps shared by the detail form tests: starting on the demo file, typing as a
 * user would, and reading results back from the saved file or the object tree.
 */
#include "validation_gui/tests/form_fixture.h"

#include <sstream>

#include "validation_gui/tvkgui_ids.h"

void FormTest::StartDemo() {
  folder.Write("demo.tkv", kDemoTkv);
  ASSERT_TRUE(Start({folder.Path("demo.tkv")}));
  // Drops the messages of the start, so that a test sees only its own.
  TakeMessages();
}

void FormTest::Retype(CWnd& form, unsigned id, const std::string& text) {
  auto* edit = dynamic_cast<CEdit*>(form.GetDlgItem(id));
  if (!edit) throw std::runtime_error("no edit " + std::to_string(id));
  edit->SetFocus();
  // Selects the old text so that typing replaces it. Leaving the field afterwards lets the form
  // react as it does for a user.
  edit->SetSel(0, -1);
  h.Type(form, id, text);
  h.Leave(form, id);
  h.Pump();
}

std::vector<std::string> FormTest::SavedSection(const std::string& header) {
  // Saves first and then reads demo.tkv, so the document must still have the path given by
  // StartDemo. The result includes the header line but not the end line, and is empty if the
  // header is not found.
  EXPECT_TRUE(h.Command(ID_FILE_SAVE));
  std::istringstream text(folder.Read("demo.tkv"));
  std::vector<std::string> lines;
  bool in = false;
  for (std::string line; std::getline(text, line);) {
    if (line == header) in = true;
    if (!in) continue;
    if (line.rfind("# end section", 0) == 0) break;
    lines.push_back(line);
  }
  return lines;
}

TVKBase* FormTest::ObjectAt(const std::vector<std::string>& path) const {
  const CTvkNode* node = Tree()->NodeOf(Item(path));
  // A path that leads to no node gives null, which the caller has to expect.
  return node ? node->m_object : nullptr;
}

void FormTest::SavePicture(CWnd& form, const std::string& name) {
  Frame()->MoveWindow(CRect{0, 0, 980, 640});
  h.Pump();
  EXPECT_TRUE(h.SavePng(*Frame(), PngPath("tvkgui." + name)));
  EXPECT_TRUE(h.SavePng(form, PngPath("tvkgui." + name + ".form")));
}
