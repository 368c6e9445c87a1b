/*
 * Shows a modal box with one to three buttons and returns the id of the one chosen. Process
 * settles the labels first, then either asks the test hook or runs a Qt box and maps the clicked
 * button's position to its id.
 */
#include "platform/ndtk/ndalrtw.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/ndtk/ndhooks.h"

int NDAlrtW::IdOfButton(size_t index) {
  static constexpr int kIds[] = {2, 1, 3};
  return index < 3 ? kIds[index] : 0;
}

int NDAlrtW::Process(const std::string& text) {
  std::vector<std::string> labels = info_.labels;
  if (labels.empty()) labels.push_back("OK");
  if (labels.size() > 3) labels.resize(3);
  // The hook gets the labels already defaulted and cut to three, and its answer is returned
  // unchanged.
  if (NDTestHooks().alert) return NDTestHooks().alert(text, labels, info_.title);
  const QString title =
      info_.title.empty() ? QApplication::applicationName() : QString::fromStdString(info_.title);
  QMessageBox box(QMessageBox::NoIcon, title, QString::fromStdString(text));
  std::vector<QPushButton*> buttons;
  for (const std::string& l : labels)
    buttons.push_back(box.addButton(QString::fromStdString(l), QMessageBox::AcceptRole));
  box.setDefaultButton(buttons.front());
  box.exec();
  for (size_t i = 0; i < buttons.size(); ++i)
    if (box.clickedButton() == buttons[i]) return IdOfButton(i);
  return 0;
}

void NDAlrtW::ShowInfo(const std::string& text) { NDAlrtW(NDAlrtWInfo{}).Process(text); }

void NDAlrtW::ReportError(const std::string& text) {
  NDAlrtW(NDAlrtWInfo{{}, "Error"}).Process(text);
}
