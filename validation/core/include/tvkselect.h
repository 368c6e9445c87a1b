// What the GUI edits when the user chooses which objects another object uses
// (the tests of a scenario, the cards of a test): the objects still available
// and the objects selected (the selection's own children). Nothing reaches
// the edited object before ApplyChanges.
#pragma once

#include "validation/core/include/tvkbase.h"

class TVKSelect : public TVKBase {
 public:
  // Selected: the owner's children; available: the objects of availableList
  // that are free and not selected.
  TVKSelect(TVKBase* listOwner, const TVKList* availableList);
  ~TVKSelect() override;

  void SelectObject(TVKBase* object);
  void UnselectObject(TVKBase* object);
  // The owner's children become a copy of the selection.
  void ApplyChanges() const;
  // Null while nothing is available.
  const TVKList* GetAvailableList() const { return m_availableList; }

 protected:
  // Into *list, made first when null; no merging.
  void Insert(TVKList** list, TVKBase* object);

 private:
  TVKList* m_availableList = nullptr;
  TVKBase* m_listOwner;
  ETVKObjectType m_offeredType;
};
