// A validation setup in memory and in its settings file (.tkv): a chain of
// sections. The head holds the root object's properties; every further
// section those of one other object, named by the object's type and ID.
// Objects take their properties from their sections (CheckOut) and give
// them back before the chain is written (Update, CheckIn).
//
// Every section of a chain keeps its values over one definition table, the
// root object's: only the root's own keys are typed in the sections, the
// other objects' values are plain texts there.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "service/berr.h"
#include "service/bstring.h"
#include "validation/core/include/propbase.h"
#include "validation/core/include/tvkbase.h"

class TVKPropSection : public TVKProp {
 public:
  // The head of a chain: type T_TVK, no file name, no ID, no owner.
  explicit TVKPropSection(CPropDef* definitions);
  // Destroys the sections behind this one too.
  ~TVKPropSection() override;

  TVKPropSection* GetHeadOfList();
  TVKPropSection* GetNext() const { return m_next; }
  ETVKObjectType GetSectionType() const { return m_sectionType; }
  TVKBase* GetOwner() const { return m_owner; }
  const BString& GetFileName() const { return m_fileName; }
  // The ID; while an owner is bound it is refreshed from the owner's first.
  const BString& GetID();

  // Removes the first section of the type and ID (case-sensitive) from this
  // one on and returns the section now standing where this one stood. The
  // head is not destroyed: it loses its values and owner and its ID becomes
  // "disowned head section".
  TVKPropSection* RemoveSection(ETVKObjectType type, const BString& id);
  // On the head only: destroys every other section and discards the head's
  // values; its ID and owner stay.
  void DiscardAllSections();
  // Whether any section of the chain has the type.
  bool SectionExists(ETVKObjectType type) const;
  using TVKProp::Count;
  // Sections of the type from this one to the end.
  uint32_t Count(ETVKObjectType type) const;
  // From this section on, the n-th (from 0) free section of the type that
  // holds the key; null when none.
  TVKPropSection* FreeSectionPropSearch(ETVKObjectType type, const BString& key, int n);

  // Binds the first section from this one on that is bound to owner, or free
  // and of owner's type; its values replace owner's in props and owner takes
  // the section's ID (an empty one, as the head's, renames nothing).
  // False when there is none.
  bool CheckOut(TVKBase* owner, TVKProp& props);
  // Writes props into owner's section, made at the end of the chain when it
  // has none (a root object binds the free head); the section stays bound.
  void Update(TVKBase* owner, TVKProp& props);
  // As Update, then the section is free again (a free head taken here stays bound).
  void CheckIn(TVKBase* owner, TVKProp& props);

  // Reads a settings file and appends its sections. Every refused line is
  // collected (its section, offset and text) and loads nothing; a section of
  // an unknown type ends the reading. The collection is thrown at the end.
  void LoadSettings(const char* fileName);
  // Writes the chain from this section on. The file is replaced only when
  // the whole text was written; otherwise the old file stays and a BErr is
  // thrown.
  void SaveSettings(const char* fileName);

 private:
  TVKPropSection(TVKPropSection* previous, ETVKObjectType type, const BString& id,
                 CPropDef* definitions);

  // The ID as it stands: the owner's while one is bound.
  const BString& CurrentID() const { return m_owner ? m_owner->GetID() : m_ID; }
  // Appends a section; an empty ID becomes the type name and "0", and an ID
  // the chain already holds gets 1, 2, ... behind it.
  TVKPropSection* AddSection(ETVKObjectType type, const BString& id);
  // Sets the ID, and the bound owner's ID too.
  void SetID(const BString& id);
  bool FindID(const BString& id) const;
  // The section owner is bound to, from this one on, binding a free head to
  // a root owner or appending one for owner; freeHead tells the former.
  TVKPropSection* SectionOf(TVKBase* owner, bool* freeHead);

  void LoadSettings(std::istream& in, BErr& errors);
  void SaveSettings(std::ostream& out);
  // One property line into this section; a refused line is thrown and loads nothing.
  void ParseLine(const BString& line);
  static void ParseUserName(const char* text, ETVKObjectType& type, BString& id, char separator);

  BString m_fileName;
  ETVKObjectType m_sectionType;
  TVKPropSection* m_prev;
  TVKPropSection* m_next;
  TVKBase* m_owner;
  BString m_ID;
};
