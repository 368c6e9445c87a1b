// The pools of a setup: every available object of one type (tests, test
// cards). Scenarios and tests only refer to pool objects; the pool's list
// merges equal objects and writes their settings.
#pragma once

#include <iosfwd>

#include "validation/core/include/tvkbase.h"

class TVKPool : public TVKBase {
 public:
  TVKPool(TVKBase* owner, ETVKObjectType type);

  // Adds an object of the pool's type under the list's next unique ID.
  void InsertObject(TVKBase* object) override;
  // The pool keeps an (empty) list when its last object is removed.
  void RemoveObject(ETVKObjectType type, const BString& id) override;
  // "No <type> found", or the count and each object's static report.
  std::ostream& StaticReport(std::ostream& os) override;

  // Builds the pool from the settings sections and initialises each object.
  virtual void InitList(TVKPropSection* section);
  virtual ETVKObjectType GetPoolType() const { return m_poolType; }
  virtual void DiscardList();
  // The objects' settings only: the pool itself has no section.
  void UpdateSettings(TVKPropSection& section) override;
  void SaveSettings(TVKPropSection& section) override;

 private:
  ETVKObjectType m_poolType;
};
