/*
 * Gives the objects of the test tree their common behaviour: state, properties, errors, log,
 * children and lock. Running, pausing, stopping, status, logs and reports walk down the child list
 * recursively, while questions such as offline mode or stopping on errors go up the parent chain
 * until an override answers. A parent locks a child for itself before starting it, so two parents
 * cannot run the same child at once; UnlockAll gives the locks back. Objects are created through a
 * table of factories indexed by type, which RegisterFactory has to fill before New can return an
 * object.
 */
#include "validation/core/include/tvkbase.h"

#include <array>
#include <ostream>
#include <string>

#include "platform/hostclock/hostclock.h"
#include "validation/core/include/propsect.h"
#include "validation/core/include/tvklist.h"
#include "validation/core/include/tvkpolicy.h"

namespace {

constexpr char kSource[] = "tvkbase";
constexpr int kBannerWidth = 70;

struct TypeName {
  ETVKObjectType type;
  const char* name;
};
// clang-format off
constexpr TypeName kTypeNames[] = {
    {T_UNKNOWN, "Unknown"}, {T_BASE, "Base"},         {T_TVK, "TVK"},
    {T_SCENARIO, "Scenario"}, {T_TEST, "Test"},       {T_POOL, "Pool"},
    {T_SELECT, "Select"},   {T_TESTCARD, "Testcard"}, {T_THREAD, "Thread"},
    {T_CPUTEST, "CPUTest"}, {T_FSITEST, "FSITest"},
};
// clang-format on
constexpr size_t kTypeCount = sizeof(kTypeNames) / sizeof(kTypeNames[0]);

// The array is a function-local static, so it exists by the first call even when a static
// initializer in another source file registers a factory before this file's own statics are set
// up.
std::array<std::atomic<TVKBase::Factory>, kTypeCount>& Factories() {
  static std::array<std::atomic<TVKBase::Factory>, kTypeCount> factories{};
  return factories;
}

// The factory slot of a type; null for a value outside the table.
std::atomic<TVKBase::Factory>* FactorySlot(ETVKObjectType type) {
  // The slot is the distance from T_UNKNOWN: with the 11 names of the table, distances 0 to 10
  // have a slot and 11 is refused.
  const int index = static_cast<int>(type) - T_UNKNOWN;
  if (index < 0 || index >= static_cast<int>(kTypeCount)) return nullptr;
  return &Factories()[index];
}

// "Type <ID>", the title of an object's banners.
BString Title(const TVKBase& object) { return object.Name() + " <" + object.GetID() + ">"; }

}  // namespace

// A new object carries its type name as ID, for example "Scenario", until SetID gives it another.
// A type missing from the name table makes the constructor throw.
TVKBase::TVKBase(TVKBase* parent, ETVKObjectType type)
    : m_propDef(GetObjectFlags(type)),
      m_prop(&m_propDef),
      m_ID(GetNameByObjectType(type)),
      m_state(st_UNINIT),
      m_lockedBy(nullptr),
      m_childList(nullptr),
      m_objecttype(type),
      m_parent(parent),
      m_refCount(0) {}

TVKBase::~TVKBase() {
  try {
    delete m_childList;
  } catch (const BErr& e) {
    BErr::DbgPrint("Caught Exception in ~TVKBase: %s", static_cast<const char*>(e.GetErrorText()));
  }
  m_childList = nullptr;
  m_parent = nullptr;
}

void TVKBase::Init() {
  // An excluded object stays excluded; from any other state, st_ERROR and st_STOPPED included,
  // Init leads back to st_IDLE.
  if (m_state != st_EXCLUDED) m_state = st_IDLE;
}

void TVKBase::Run() {
  if (m_state == st_EXCLUDED) return;
  if (m_state == st_UNINIT) Init();
  m_state = st_STARTED;
  m_err.Clear();
  BErr::DbgPrint("Running %s <%s>\n", static_cast<const char*>(Name()),
                 static_cast<const char*>(m_ID));
  m_log.GetOStream() << "Starting " << Name() << " <" << m_ID << "> at " << CurrentTimeStr(nullptr)
                     << std::endl;
  const int count = m_childList ? m_childList->Count() : 0;
  for (int i = 0; i < count; ++i) {
    TVKBase* child = (*m_childList)[i];
    if (!child) continue;
    // Lock lets the same owner in again, so locks that Check or PrepareRun took for this object do
    // not block its own run. A child held by another object ends the start with an exception,
    // before st_RUNNING is set.
    if (!child->Lock(this, true)) throw AlreadyUsed(child);
    child->Run();
  }
  m_state = st_RUNNING;
}

void TVKBase::Pause() {
  // Only a running object is paused, and its children are not visited otherwise.
  if (m_state != st_RUNNING) return;
  const int count = m_childList ? m_childList->Count() : 0;
  for (int i = 0; i < count; ++i) {
    if (TVKBase* child = (*m_childList)[i]) child->Pause();
  }
  m_state = st_PAUSED;
}

void TVKBase::Stop() {
  // Errors are gathered and thrown at the end, so that one child failing to stop does not keep its
  // siblings running or this object out of its final state.
  BErr errors;
  const int count = m_childList ? m_childList->Count() : 0;
  for (int i = 0; i < count; ++i) {
    TVKBase* child = (*m_childList)[i];
    if (!child) continue;
    try {
      child->Stop();
    } catch (const BErr& e) {
      errors.Push(e);
    }
  }
  if (m_childList) {
    BErr::DbgPrint("Stopped %s <%s>\n", static_cast<const char*>(Name()),
                   static_cast<const char*>(m_ID));
  }
  // st_ERROR outlives the stop, because TVKClass::RunLoop and CollectFailures read it from the
  // objects after stopping them.
  if (m_state != st_ERROR) m_state = st_STOPPED;
  if (errors) throw errors;
}

// Problems go into errors instead of ending the check at the first one: a child that cannot be
// locked is skipped and the next one tried, while an exception out of a child's own Check ends the
// loop. Locks taken here stay in place until UnlockAll.
void TVKBase::Check(BErr& errors) {
  if (m_state == st_UNINIT) {
    try {
      Init();
    } catch (const BErr& e) {
      errors.Push(e);
    }
  }
  const int count = m_childList ? m_childList->Count() : 0;
  for (int i = 0; i < count; ++i) {
    TVKBase* child = (*m_childList)[i];
    if (!child) continue;
    try {
      LockChild(child);
    } catch (const BErr& e) {
      errors.Push(e);
      continue;
    }
    try {
      child->Check(errors);
    } catch (const BErr& e) {
      errors.Push(e);
      break;
    }
  }
}

// Locks and prepares the subtree like Run, but leaves it in st_STARTED without starting anything.
// The excluded test can follow Init because Init does not change that state.
void TVKBase::PrepareRun() {
  if (m_state == st_UNINIT) Init();
  if (m_state == st_EXCLUDED) return;
  m_state = st_STARTED;
  const int count = m_childList ? m_childList->Count() : 0;
  for (int i = 0; i < count; ++i) {
    TVKBase* child = (*m_childList)[i];
    if (!child) continue;
    LockChild(child);
    child->PrepareRun();
  }
}

// Derives the state from the children, and only while this object is started or running; an object
// without a child list just reports its own. One running child is enough for st_RUNNING; otherwise
// one started child gives st_STARTED; with neither, the object has finished and becomes
// st_STOPPED. Children in st_STOPPED, st_STARTED and st_RUNNING thus give st_RUNNING, and an empty
// list gives st_STOPPED.
TVKBase::EState TVKBase::UpdateStatus() {
  const EState state = m_state;
  if (!m_childList || (state != st_RUNNING && state != st_STARTED)) return state;
  bool running = false;
  bool waiting = false;
  bool error = false;
  const int count = m_childList->Count();
  for (int i = 0; i < count; ++i) {
    TVKBase* child = (*m_childList)[i];
    if (!child) continue;
    switch (child->UpdateStatus()) {
      case st_RUNNING:
        running = true;
        break;
      case st_STARTED:
        waiting = true;
        break;
      case st_ERROR:
        // The question travels up to TVKClass::StopOnError. If errors do not stop the run, a
        // failed child counts as finished and its siblings go on.
        if (StopOnError()) error = true;
        break;
      default:
        break;
    }
  }
  if (error) {
    m_state = st_ERROR;
  } else {
    m_state = running ? st_RUNNING : waiting ? st_STARTED : st_STOPPED;
  }
  BErr::DbgPrint("UpdateStatus (%s <%s>) returns %ld\n", static_cast<const char*>(Name()),
                 static_cast<const char*>(m_ID), static_cast<long>(m_state.load()));
  return m_state;
}

void TVKBase::RemoveObject(ETVKObjectType type, const BString& id) {
  if (!m_childList) return;
  if (m_childList->GetObjectType() == type) {
    // Remove returns the list to go on with, which is null once the last entry is gone, so the
    // member has to take the result.
    if (TVKBase* child = (*m_childList)[id]) m_childList = m_childList->Remove(child);
    return;
  }
  for (int i = 0; m_childList && i < m_childList->Count(); ++i) {
    if (TVKBase* child = (*m_childList)[i]) child->RemoveObject(type, id);
  }
}

void TVKBase::InsertObject(TVKBase* object) {
  if (!object) return;
  // The first object inserted fixes the type of the list; later objects of another type are
  // ignored without an error.
  if (!m_childList) m_childList = new TVKList(this, object->GetObjectType());
  if (m_childList->GetObjectType() == object->GetObjectType()) m_childList->Insert(object, false);
}

void TVKBase::UpdateChildList(const TVKList* list) {
  // The old list is deleted before the given one is read, so the caller must not pass this
  // object's own child list. A null list just clears the children.
  TVKList* old = m_childList;
  m_childList = nullptr;
  delete old;
  if (!list) return;
  m_childList = new TVKList(this, list->GetObjectType());
  for (const TVKList* node = list; node; node = node->GetNext()) {
    m_childList->Insert(const_cast<TVKBase*>(node->GetObjectA()), false);
  }
}

TVKClass* TVKBase::GetTVKClass() const { return m_parent ? m_parent->GetTVKClass() : nullptr; }

void TVKBase::UpdateItemList() {
  if (m_childList) m_prop[pItemList] = m_childList->GetObjectIdList();
}

// Equality means same ID and same type; properties and state may differ, and Merge depends on this
// to join two such objects.
bool TVKBase::operator==(const TVKBase& other) const {
  return m_ID == other.GetID() && m_objecttype == other.GetObjectType();
}

std::ostream& TVKBase::GetLog(std::ostream& os) {
  // An object still in st_STARTED with nothing new to say is left out, banner included, which
  // keeps repeated polling from filling the log with empty titles.
  if (m_state != st_STARTED || m_log.HasNewData()) {
    os << '\n' << SeparatorStr('-', Title(*this)) << '\n';
    m_log.PutOStream(os);
  }
  for (int i = 0; m_childList && i < m_childList->Count(); ++i) {
    if (TVKBase* child = (*m_childList)[i]) child->GetLog(os);
  }
  return os;
}

std::ostream& TVKBase::GetNewLog(std::ostream& os) {
  m_log.PutOStream(os);
  return os;
}

std::ostream& TVKBase::StaticReport(std::ostream& os) {
  return os << "User Name:\t\t\t" << m_ID << '\n';
}

std::ostream& TVKBase::FinalReport(std::ostream& os, int& errors) {
  if (m_err) os << "Runtime errors: " << '\n' << m_err << '\n';
  for (int i = 0; m_childList && i < m_childList->Count(); ++i) {
    TVKBase* child = (*m_childList)[i];
    if (!child) continue;
    os << '\n' << SeparatorStr('-', Title(*child)) << '\n' << "Test results:" << '\n';
    // Each child counts from zero, so that the failure test below looks at this child alone. Three
    // children with 2, 0 and 0 counted errors, the second one failed, add 2 + 1 + 0 = 3.
    int childErrors = 0;
    child->FinalReport(os, childErrors);
    // A failure that no counter of the child took in still is one.
    if (childErrors == 0 && child->RunFailed()) childErrors = 1;
    errors += childErrors;
  }
  return os;
}

// Answers whether owner may use this object, and with take also records it as holder. Repeated
// locks by one owner are not counted, and an excluded object refuses everyone.
bool TVKBase::Lock(const TVKBase* owner, bool take) {
  const TVKBase* holder = m_lockedBy;
  if ((holder && holder != owner) || m_state == st_EXCLUDED) return false;
  if (take) m_lockedBy = owner;
  return true;
}

// Frees the whole subtree and then this object too, so the lock its own parent holds on it is
// dropped as well.
void TVKBase::UnlockAll() {
  const int count = m_childList ? m_childList->Count() : 0;
  for (int i = 0; i < count; ++i) {
    if (TVKBase* child = (*m_childList)[i]) child->UnlockAll();
  }
  Unlock();
}

ETVKObjectType TVKBase::GetParentObjectType() const {
  return m_parent ? m_parent->GetObjectType() : T_UNKNOWN;
}

// Takes over the properties of other and deletes it, so the caller must go on with the returned
// object. If the two do not match, the exception leaves other untouched.
TVKBase* TVKBase::Merge(TVKBase* other) {
  if (!(*this == *other)) throw TVKAssertion(kSource, "*this == *other", __LINE__);
  m_prop.Merge(other->m_prop);
  delete other;
  return this;
}

void TVKBase::LockChild(TVKBase* child) {
  if (!child->Lock(this, true)) throw AlreadyUsed(child);
}

bool TVKBase::IsOfflineMode() const {
  if (!m_parent) throw TVKAssertion(kSource, "(\"An orphan!\", V_FALSE)", __LINE__);
  return m_parent->IsOfflineMode();
}

bool TVKBase::StopOnError() {
  if (!m_parent) throw TVKAssertion(kSource, "(\"An orphan!\", V_FALSE)", __LINE__);
  return m_parent->StopOnError();
}

void TVKBase::InitProp(TVKPropSection* section) {
  if (section) section->CheckOut(this, m_prop);
}

// The item list is rebuilt just before the properties are stored, so that it names the children by
// their current IDs. SaveSettings keeps the same order.
void TVKBase::UpdateSettings(TVKPropSection& section) {
  if (m_childList) m_childList->UpdateSettings(section);
  UpdateItemList();
  section.Update(this, m_prop);
}

void TVKBase::SaveSettings(TVKPropSection& section) {
  if (m_childList) m_childList->SaveSettings(section);
  UpdateItemList();
  section.CheckIn(this, m_prop);
}

void TVKBase::CreateDefaultPropIfNotExists(const BString& key) {
  if (m_prop.Exists(key)) return;
  const BString value = m_propDef.GetDefaultSettingByName(key);
  // An empty default is not stored, so the key may still be absent afterwards.
  if (value.Length() > 0) m_prop[key] = value;
}

void TVKBase::CreateDWordPropIfNotExists(const BString& key, uint32_t value) {
  if (!m_prop.Exists(key)) m_prop[key] = value;
}

BErr TVKBase::AlreadyUsed(const TVKBase* child) const {
  BString text;
  text.Format("%s <%s>: %s <%s> is already used", static_cast<const char*>(Name()),
              static_cast<const char*>(m_ID), static_cast<const char*>(child->Name()),
              static_cast<const char*>(child->GetID()));
  return BErr(BErr::es_FATAL, text, 0);
}

// Returns null for a type outside the table or without a factory; callers have to test for it.
TVKBase* TVKBase::New(TVKBase* parent, ETVKObjectType type) {
  std::atomic<Factory>* slot = FactorySlot(type);
  const Factory factory = slot ? slot->load() : nullptr;
  return factory ? factory(parent) : nullptr;
}

// Returns the factory that was registered before, which lets a caller put it back later. Null
// means there was none, or that the type has no slot and nothing was stored.
TVKBase::Factory TVKBase::RegisterFactory(ETVKObjectType type, Factory factory) {
  std::atomic<Factory>* slot = FactorySlot(type);
  return slot ? slot->exchange(factory) : nullptr;
}

// Upper and lower case do not matter: "testcard" and "TestCard" both give T_TESTCARD. An unknown
// name throws.
ETVKObjectType TVKBase::GetObjectTypeByName(const BString& name) {
  const BString lower = name.Lower();
  for (const TypeName& t : kTypeNames) {
    if (BString(t.name).Lower() == lower) return t.type;
  }
  throw TVKAssertion(kSource, "(\"Unknown Type of object\", 0)", __LINE__);
}

const BString TVKBase::GetNameByObjectType(ETVKObjectType type) {
  for (const TypeName& t : kTypeNames) {
    if (t.type == type) return BString(t.name);
  }
  throw TVKAssertion(kSource, "(\"Unknown  object\", 0)", __LINE__);
}

uint32_t TVKBase::GetObjectFlags(ETVKObjectType type) {
  switch (type) {
    case T_TVK:
      return fm_ROOT;
    case T_SCENARIO:
      return fm_SCENARIO;
    case T_TEST:
      return fm_TEST;
    case T_TESTCARD:
      return fm_TESTCARD;
    case T_POOL:
      return TVKPolicy().poolIsRoot ? static_cast<uint32_t>(fm_ROOT) : 0;
    default:
      return 0;
  }
}

const BString TVKBase::CurrentTimeStr(const std::time_t* when) {
  const std::time_t t = when ? *when : HostClock::get().now();
  std::tm local{};
  localtime_r(&t, &local);
  char text[64];
  const size_t length = std::strftime(text, sizeof text, "%d-%b-%Y, %H:%M:%S h", &local);
  // strftime returns 0 and leaves the buffer unspecified when the text does not fit; the
  // terminator then makes it an empty string.
  text[length] = '\0';
  return BString(text);
}

// Centres the title in a line of 70 separators with a blank on each side. A title of 10 characters
// gives p = 30: 30 separators, a blank, the title at 31 to 40, a blank at 41 and 28 separators.
// From 69 characters on there is no room, and the title goes between two groups of three.
const BString TVKBase::SeparatorStr(char separator, const BString& title) {
  const int length = title.Length();
  if (length >= kBannerWidth - 1) {
    const std::string three(3, separator);
    return BString((three + static_cast<const char*>(title) + three).c_str());
  }
  std::string line(kBannerWidth, separator);
  const int p = (kBannerWidth - length) / 2;
  line[p] = ' ';
  line.replace(p + 1, length, title);
  // A title of 68 characters starts at 2 and fills the line up to its last place, 69, so no blank
  // can follow.
  if (p + 1 + length < kBannerWidth) line[p + 1 + length] = ' ';
  return BString(line.c_str());
}
