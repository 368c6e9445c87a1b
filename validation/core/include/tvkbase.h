// The root class of every object of a validation setup: its object type,
// ID, parent, children (one list of a single type), properties, log,
// collected errors, run state and lock owner. The run engine (Run, Stop,
// Check, PrepareRun, UpdateStatus, the log and report walks and the settings
// binding) is written once here and descends the child lists; derived classes
// add their work before or after it. Also the shared static services: the
// object factory, the type names, the time stamp text and the banner line.
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <iosfwd>

#include "platform/servkit/blog.h"
#include "service/berr.h"
#include "service/bstring.h"
#include "validation/core/include/propbase.h"

enum ETVKObjectType : int32_t {
  T_UNKNOWN = -1,
  T_BASE = 0,
  T_TVK = 1,  // the root object
  T_SCENARIO = 2,
  T_TEST = 3,
  T_POOL = 4,
  T_SELECT = 5,
  T_TESTCARD = 6,
  T_THREAD = 7,
  T_CPUTEST = 8,
  T_FSITEST = 9,
};

class TVKClass;
class TVKList;
class TVKPropSection;

class TVKBase {
 public:
  enum EState : int32_t {
    st_UNINIT = -1,   // constructed, never initialised
    st_IDLE = 0,      // initialised, not started
    st_STARTED = 1,   // started or prepared, waiting
    st_STOPPED = 2,   // stopped or finished without error
    st_RUNNING = 3,   // running
    st_PAUSED = 4,    // paused
    st_ERROR = 5,     // an error ended or spoiled the run
    st_EXCLUDED = 6,  // taken out of every run for the object's life
  };

  // Makes an object of one type for a parent; registered by the class that
  // builds the type, so that the framework needs no header of it.
  using Factory = TVKBase* (*)(TVKBase* parent);

  TVKBase(const TVKBase&) = delete;
  TVKBase& operator=(const TVKBase&) = delete;

  // State st_IDLE unless st_EXCLUDED.
  virtual void Init();
  // Starts the object and locks and starts its children.
  virtual void Run();
  // Only when running: the children's Pause, then st_PAUSED.
  virtual void Pause();
  // Stops every child; their errors are thrown together at the end.
  virtual void Stop();
  // Collects the configuration errors of the subtree into errors.
  virtual void Check(BErr& errors);
  // Initialises and locks the subtree for a run.
  virtual void PrepareRun();
  virtual EState Status() const { return m_state; }
  // While running or waiting, follows the children's states.
  virtual EState UpdateStatus();
  // Removes the object of the type and ID from the subtree.
  virtual void RemoveObject(ETVKObjectType type, const BString& id);
  // Adds a child of the child list's type; the first child fixes the type.
  virtual void InsertObject(TVKBase* object);
  virtual const TVKList* GetChildList() const { return m_childList; }
  // The children become those of list (shared, not merged); null: none.
  virtual void UpdateChildList(const TVKList* list);
  virtual TVKBase* GetParent() const { return m_parent; }
  // The root of the tree; null when the tree has none.
  virtual TVKClass* GetTVKClass() const;
  // "items.list" becomes the IDs of the children.
  virtual void UpdateItemList();
  // Same ID (exact) and same type.
  virtual bool operator==(const TVKBase& other) const;
  virtual ETVKObjectType GetObjectType() const { return m_objecttype; }
  // The type name of the object's type.
  virtual const BString Name() const { return GetNameByObjectType(m_objecttype); }
  virtual void SetID(const BString& id) { m_ID = id; }
  virtual const BString& GetID() const { return m_ID; }
  // Fills the default properties; nothing here.
  virtual void Default() {}
  // The key's value, created with its default when missing.
  virtual CPropEl& GetPropA(const BString& key) { return m_prop[key]; }
  virtual bool CheckProp(const BString& key) const { return m_prop.Exists(key); }
  virtual BLog& Log() { return m_log; }
  // The new log text of the subtree, each object under its banner.
  virtual std::ostream& GetLog(std::ostream& os);
  // This object's log text not yet delivered.
  virtual std::ostream& GetNewLog(std::ostream& os);
  virtual void ClearLog() { m_log.Clear(); }
  virtual std::ostream& StaticReport(std::ostream& os);
  // The results of the subtree; errors adds the children's error counts, at
  // least one for a child whose run failed.
  virtual std::ostream& FinalReport(std::ostream& os, int& errors);
  virtual const BErr& GetErr() const { return m_err; }
  // The object's last run failed: it ended in error or holds runtime errors.
  bool RunFailed() const { return m_state == st_ERROR || static_cast<bool>(m_err); }
  // Takes (take) or tests the object for owner; refused while another
  // owner holds it or when excluded.
  virtual bool Lock(const TVKBase* owner, bool take);
  virtual bool IsLocked() const { return m_lockedBy != nullptr; }
  virtual void Unlock() { m_lockedBy = nullptr; }
  virtual void UnlockAll();

  ETVKObjectType GetParentObjectType() const;
  int GetRefCount() const { return m_refCount; }
  const CPropDef* GetPropDefs() const { return &m_propDef; }

  // An object of the type for parent, made by the type's registered
  // factory; null for a type without one. The caller owns it.
  static TVKBase* New(TVKBase* parent, ETVKObjectType type);
  // Registers (or with null removes) the factory of a type; gives back the
  // one it replaced, so that a stand-in can put it back.
  static Factory RegisterFactory(ETVKObjectType type, Factory factory);
  // The type of the first name equal to name ignoring case ("unknown"
  // included); else the assertion ("Unknown Type of object", 0).
  static ETVKObjectType GetObjectTypeByName(const BString& name);
  // The name of a type; else the assertion ("Unknown  object", 0).
  static const BString GetNameByObjectType(ETVKObjectType type);
  // The kind flag that selects an object's property definitions: root,
  // scenario, test and test card each their own, every other type 0.
  static uint32_t GetObjectFlags(ETVKObjectType type);
  // The time (now when null) as "%d-%b-%Y, %H:%M:%S h", local time.
  static const BString CurrentTimeStr(const std::time_t* when);
  // The banner line: 70 characters of separator with the title in the
  // middle between two blanks; a longer title between three separators each.
  static const BString SeparatorStr(char separator, const BString& title);

 protected:
  // ID = the type name; definitions of the type's kind and no values yet.
  TVKBase(TVKBase* parent, ETVKObjectType type);
  // Deletes the child list; never throws.
  virtual ~TVKBase();

  // Takes over the properties of an equal object and deletes it.
  virtual TVKBase* Merge(TVKBase* other);
  // Locks child for this object; a refusal throws the already-used error.
  virtual void LockChild(TVKBase* child);
  // The parent's answers; an orphan throws ("An orphan!", V_FALSE).
  virtual bool IsOfflineMode() const;
  virtual bool StopOnError();
  // Takes the properties and ID of this object's section.
  virtual void InitProp(TVKPropSection* section);
  virtual void LoadSettings(TVKPropSection& section) { InitProp(&section); }
  // The children's, then the items list, then this object's into section.
  virtual void UpdateSettings(TVKPropSection& section);
  virtual void SaveSettings(TVKPropSection& section);

  CPropDef* GetPropDefPtr() { return &m_propDef; }
  void CreateDefaultPropIfNotExists(const BString& key);
  void CreateDWordPropIfNotExists(const BString& key, uint32_t value);
  void SetState(EState state) { m_state = state; }
  // The already-used error of child for this object.
  BErr AlreadyUsed(const TVKBase* child) const;

  CPropDef m_propDef;
  TVKProp m_prop;
  BString m_ID;
  BLog m_log;
  BErr m_err;
  std::atomic<EState> m_state;
  std::atomic<const TVKBase*> m_lockedBy;
  TVKList* m_childList;
  ETVKObjectType m_objecttype;
  TVKBase* m_parent;
  int m_refCount;

 private:
  friend class TVKList;
  friend class TVKCardList;
};
