/*
 * Builds, selects and stores the test cards of perf's pool, online from a port scan or offline
 * from settings sections. FileLoad and OfflineMode both end in Init, which empties the list,
 * checks the pool's properties out of m_settings, has InitList make the members and then restores
 * the selection. Cards are tracked across a rebuild by ID, because indices and pointers belong to
 * the old list. The selected index, the offline flag and m_settings are shared by these steps, so
 * their order matters.
 */
#include "perfmon/pool.h"

#include <ostream>

#include "perfmon/pcixcard.h"
#include "perfmon/perfkeys.h"
#include "validation/core/include/tvkcardlist.h"

namespace perf {

namespace {

// The caller owns the returned list. Test cards get the framework's card list; another type gets
// the plain one.
TVKList* NewList(TVKBase* owner, ETVKObjectType type) {
  if (type == T_TESTCARD) return new TVKCardList(owner);
  return new TVKList(owner, type);
}

}  // namespace

// --- Pool --------------------------------------------------------------------------------

TVKPool::TVKPool(TVKBase* parent, ETVKObjectType type)
    : ::TVKPool(parent, type), m_settings(&m_propDef) {
  // The drivers are registered before the list that makes cards through them exists. The list
  // already in m_childList is replaced, as NewList picks its kind from the type.
  TVKTestCard::RegisterDrivers();
  delete m_childList;
  m_childList = NewList(this, type);
}

TVKPool::~TVKPool() {
  // The cards go first: stopping them still reads the pool's options.
  delete m_childList;
  // With the pointer null, Count answers 0 and At answers null for the rest of the destruction.
  m_childList = nullptr;
}

void TVKPool::FileLoad(const char* fileName, bool offline) {
  BErr errors;
  // Stays false until Init has got past the pool's own properties, so FileSave writes nothing
  // after an earlier failure.
  m_bInitialised = false;
  m_settings.DiscardAllSections();
  if (fileName && *fileName) {
    m_fileName = fileName;
    BErr::DbgPrint("Loading settings file %s\n", fileName);
    try {
      m_settings.LoadSettings(fileName);
    } catch (const BErr& e) {
      // A load error is kept and Init still runs, so the pool is built from whatever the settings
      // hold.
      errors.Push(e);
    }
  } else {
    Default();
  }
  // The argument can only switch offline on; false leaves the mode as it is.
  if (offline) m_bOffline = true;
  try {
    Init();
  } catch (const BErr& e) {
    errors.Push(e);
  }
  if (errors) throw errors;
}

void TVKPool::Init() {
  const TVKTestCard* before = GetSelected();
  // The ID is copied before DiscardList, which ends the life of the card that GetSelected points
  // to.
  const BString previous = before ? before->GetID() : BString();
  m_prop.DiscardProps();
  DiscardList();
  m_settings.CheckOut(this, m_prop);
  // The stored option can turn offline on but not off, so a caller going online must clear both
  // the flag and the stored option first.
  if (!m_bOffline) m_bOffline = static_cast<bool>(m_prop[pOffline]);
  TVKBase::Init();
  // Set before the members are built: a failing card still leaves a pool whose settings can be
  // saved.
  m_bInitialised = true;
  try {
    InitList(&m_settings);
  } catch (const BErr&) {
    // The members that were built get a selection and are unlocked on failure too, before the
    // error goes on.
    SelectAfterRebuild(previous);
    UnlockAll();
    throw;
  }
  SelectAfterRebuild(previous);
  UnlockAll();
}

int TVKPool::IndexOf(const BString& id) const {
  // An empty ID ends the loop at once and gives -1; with duplicates the first match wins.
  for (int i = 0; id.Length() > 0 && i < Count(); ++i)
    if (At(i)->GetID() == id) return i;
  return -1;
}

void TVKPool::SelectAfterRebuild(const BString& previous) {
  const int count = Count();
  if (count == 0) {
    m_selected = -1;
    return;
  }
  // The members are new: the card selected before, when it is still there, else the one last
  // chosen in this mode, else the remembered index moved into the list; opened here.
  int index = IndexOf(previous);
  if (index < 0) index = IndexOf(m_chosen[m_bOffline]);
  // For example, a remembered index of 3 in a list of 2 becomes 1, and -1 becomes 0.
  if (index < 0) index = m_selected < 0 ? 0 : m_selected >= count ? count - 1 : m_selected;
  // The remembered index refers to the old list; left in place, Select would close an unrelated
  // new card.
  m_selected = -1;
  Select(index);
}

void TVKPool::InitList(TVKPropSection* section) {
  // Bound online, the cards wait closed for the selection.
  auto closeScanned = [this] {
    for (int i = 0; !m_bOffline && i < Count(); ++i) At(i)->CloseCard();
  };
  try {
    m_childList->InitList(section ? section : &m_settings);
  } catch (const BErr&) {
    // The cards bound before the error are closed as well, so both ways out leave online cards
    // closed.
    closeScanned();
    throw;
  }
  closeScanned();
  if (m_childList->Count() == 0 && m_bOffline) {
    TVKTestCard* card = TVKTestCard::New(this, kDefaultModel);
    try {
      card->Default();
      // Numbered as a card read from a section is, so that its file reads back the same.
      card->SetCardNumber(0);
      InsertObject(card);
    } catch (...) {
      // A reference count of 0 means the list did not take the card, so it is still owned here;
      // otherwise the list deletes it.
      if (card->GetRefCount() == 0) delete card;
      throw;
    }
  }
  for (int i = 0; i < m_childList->Count(); ++i) {
    if (TVKBase* member = (*m_childList)[i]) member->Init();
  }
}

void TVKPool::FileSave() {
  if (!m_bInitialised) return;
  UpdateSettings(m_settings);
  // The name comes from FileSaveAs if set, else from the loaded file, else it is "untitled.qsm".
  if (m_saveAsName.Length() == 0) {
    m_saveAsName = m_fileName.Length() > 0 ? m_fileName : BString("untitled.qsm");
  }
  m_settings.SaveSettings(m_saveAsName);
}

void TVKPool::FileSaveAs(const char* fileName) {
  if (fileName && *fileName) m_saveAsName = fileName;
  FileSave();
  m_fileName = m_saveAsName;
  m_saveAsName = "";
}

void TVKPool::OfflineMode(bool offline) {
  if (IsOfflineMode() == offline) return;
  const bool previous = m_bOffline;
  try {
    m_bOffline = offline;
    m_prop[pOffline] = offline;
    // Init discards m_prop and reads it back from m_settings, so the new mode has to be stored
    // there first or the old option would return.
    SaveSettings(m_settings);
    Init();
  } catch (const BErr& e) {
    BString text;
    text.Format("Unable to switch to %s mode:", offline ? "Offline" : "Online");
    BErr error(BErr::es_TEXT, text, 0);
    // The cause is pushed onto the mode error, so the caller gets both.
    error.Push(e);
    m_bOffline = previous;
    throw error;
  }
}

TVKTestCard* TVKPool::At(int index) const {
  if (!m_childList || index < 0 || index >= m_childList->Count()) return nullptr;
  // The cast holds only while the list contains nothing but perf's own cards.
  return static_cast<TVKTestCard*>((*m_childList)[index]);
}

void TVKPool::Select(int index) {
  TVKTestCard* card = At(index);
  if (!card) return;
  // The old card is closed before the new one opens. Selecting the current index again therefore
  // closes and reopens the same card.
  if (TVKTestCard* old = At(m_selected)) old->CloseCard();
  card->OpenCard();
  m_selected = index;
  m_chosen[m_bOffline] = card->GetID();
}

TVKTestCard* TVKPool::GetSelected() const { return At(m_selected); }

void TVKPool::RemoveObject(ETVKObjectType type, const BString& id) {
  TVKBase::RemoveObject(type, id);
  if (!m_childList) m_childList = NewList(this, GetPoolType());
}

void TVKPool::RemoveAt(int index) {
  TVKTestCard* card = At(index);
  if (!card) return;
  const int selected = m_selected;
  if (index == selected) card->CloseCard();
  // The section goes first, while the card can still be asked for its type and ID.
  m_settings.RemoveSection(card->GetObjectType(), card->GetID());
  RemoveObject(card->GetObjectType(), card->GetID());
  const int count = Count();
  if (count == 0) {
    m_selected = -1;
  } else if (index < selected) {
    // The members behind the removed one move up: with 3 selected, removing 1 makes the selection
    // 2.
    m_selected = selected - 1;
  } else if (index == selected) {
    // The old index now names the next card or none, so it is dropped before Select can close that
    // card. Removing the last of three selects index 1.
    m_selected = -1;
    Select(index < count ? index : count - 1);
  }
}

std::ostream& TVKPool::StaticReport(std::ostream& os) {
  const BString type = GetNameByObjectType(GetPoolType());
  const int count = Count();
  if (count == 0) return os << "No " << type << " found" << '\n';
  os << "Number of " << type << "s :\t" << count << '\n';
  for (int i = 0; i < count; ++i) {
    TVKBase* member = (*m_childList)[i];
    if (!member) continue;
    os << '\n' << "*** " << member->GetID() << " #" << i << " ***" << '\n';
    member->StaticReport(os);
  }
  return os;
}

bool TVKPool::ProgressStart(const char* text) { return m_pfnProgress && m_pfnProgress(0, text); }

// The null text tells a step at 0 percent from the start of a display. Without a callback the
// answer is false.
bool TVKPool::ProgressStep(int percent) { return m_pfnProgress && m_pfnProgress(percent, nullptr); }

bool TVKPool::ProgressEnd() { return m_pfnProgress && m_pfnProgress(-1, nullptr); }

}  // namespace perf
