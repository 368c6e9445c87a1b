// The dual-list chooser: a modal dialog in which the user picks several items of a list by
// moving them between "available" on the left and "chosen" on the right. Items moved right go
// to the top of the chosen list. Its layout is the window "McDlgWin" of the module "mcdlg"
// (gui/widgets/layouts/), which each program's layout folder carries.
#pragma once

#include <string>
#include <vector>

#include "platform/ndtk/ndwin.h"

class NDButton;
class NDLBox;

class McdlgMcDlgWin : public NDWin {
 public:
  // Runs the dialog over all items with chosen preselected (chosen items not in all stay
  // chosen). After OK chosen holds the new choice, top to bottom, and the result is true;
  // after Cancel chosen is untouched and the result is false.
  static bool Run(NDColor background, const std::vector<std::string>& all,
                  std::vector<std::string>& chosen);

  McdlgMcDlgWin(const std::vector<std::string>& all, const std::vector<std::string>& chosen);

  const std::vector<std::string>& Available() const { return available_; }
  const std::vector<std::string>& Chosen() const { return chosen_; }

 private:
  void Init(NDWgt*, NDEvent*);
  void MoveRight(NDWgt*, NDEvent*);
  void MoveLeft(NDWgt*, NDEvent*);
  void Ok(NDWgt*, NDEvent*);
  void Cancel(NDWgt*, NDEvent*);
  // Moves the current item of from to the top of to; true when from still has items.
  bool Move(NDLBox* from, std::vector<std::string>& fromItems, NDLBox* to,
            std::vector<std::string>& toItems);
  void Fill(NDLBox* box, const std::vector<std::string>& items);
  void OnClick(NDLBox* clicked, NDLBox* other, bool right, NDEvent* ev);
  void OnHighlight(NDLBox* box, const std::vector<std::string>& items, bool right, NDEvent* ev);
  void EnableRight(bool on);
  void EnableLeft(bool on);

  NDLBox* available_box_;
  NDLBox* chosen_box_;
  NDButton* right_;
  NDButton* left_;
  NDButton* rightDis_;
  NDButton* leftDis_;
  NDButton* ok_;
  std::vector<std::string> available_;
  std::vector<std::string> chosen_;
  bool accepted_ = false;
};
