/*
 * Shows the set and the two pools as lists of tree objects. OnUpdate fills a form when it is to
 * show its node; the set's title and purpose pass through title_ and purpose_, which
 * DoDataExchange ties to the controls. IsUnchanged compares these texts with the node's properties
 * and AskApply writes them back, both after the base class has answered. During a run a timer
 * refreshes the rows, and the tree is rebuilt once the run is over.
 */
#include "validation_gui/set_forms.h"

#include "validation/core/include/propkeys.h"
#include "validation_gui/left_view.h"
#include "validation_gui/report_window.h"
#include "validation_gui/test_settings_dialog.h"
#include "validation_gui/tvkgui_doc.h"
#include "validation_gui/tvkgui_ids.h"

using namespace tvkgui;

namespace {
constexpr unsigned kWiden = CAnchorLayout::kStretchRight;
constexpr unsigned kMoveRight = CAnchorLayout::kMoveRight;
constexpr unsigned kGrow = CAnchorLayout::kStretchRight | CAnchorLayout::kStretchDown;
constexpr unsigned kWidenBelow = CAnchorLayout::kStretchRight | CAnchorLayout::kMoveDown;
}  // namespace

CViewSet::CViewSet() : CGenFormView(IDD_SET_FORM) {
  for (unsigned id : {IDC_SET_TITLE, IDC_SET_PURPOSE, IDC_SET_SCENARIO_GROUP, IDC_SET_SCENARIOS})
    AddAnchor(id, kWiden);
  // The list of tests, the longest, takes the height the window gains; the cards stay below it.
  for (unsigned id : {IDC_SET_TEST_GROUP, IDC_SET_TESTS}) AddAnchor(id, kGrow);
  // The cards move down by the height that the tests gain, so the two groups keep their distance;
  // each group box has the anchors of its list and so stays around it.
  for (unsigned id : {IDC_SET_CARD_GROUP, IDC_SET_CARDS}) AddAnchor(id, kWidenBelow);
  AddAnchor(IDC_SET_SETTINGS, kMoveRight);
  AddAnchor(IDC_SET_VIEW_LOG, kMoveRight);
  BindNotify(IDC_SET_SETTINGS, BN_CLICKED, [this](AfxNotify&) { OnSettings(); });
  BindNotify(IDC_SET_VIEW_LOG, BN_CLICKED,
             [](AfxNotify&) { CReportWindow::ShowReport(CReportWindow::kTestReport); });
}

void CViewSet::OnSettings() {
  if (!NodeObject()) return;
  CTestSettingsDialog dialog(&Node(), this);
  // OK marks the setup as modified even if the dialog's values are the old ones; Cancel leaves the
  // mark as it was.
  if (dialog.DoModal() == IDOK) SetModified(true);
}

void CViewSet::OnInitialUpdate() {
  CGenFormView::OnInitialUpdate();
  m_tests.SubclassAndSetup(IDC_SET_TESTS, this, TestColumns, &TreeImageSource());
  m_cards.SubclassAndSetup(IDC_SET_CARDS, this, CardColumns, &TreeImageSource());
  m_scenarios.SubclassAndSetup(IDC_SET_SCENARIOS, this, ScenarioColumns, &TreeImageSource());
}

void CViewSet::DoDataExchange(CDataExchange* dx) {
  BeginExchange(dx);
  DDX_Text(dx, IDC_SET_TITLE, title_);
  DDX_Text(dx, IDC_SET_PURPOSE, purpose_);
}

void CViewSet::OnUpdate(CView* sender, intptr_t hint, CObject* hintObject) {
  CGenFormView::OnUpdate(sender, hint, hintObject);
  if (!ShowsNode(hint)) return;
  title_ = Node().FindProp(pTitle).ToString();
  purpose_ = Node().FindProp(pPurpose).ToString();
  // The pools are found by the name and the kind of their nodes, while the scenarios are gathered
  // by kind from the root item. Without a tree the lists keep their rows and just the texts are
  // loaded.
  if (CLeftView* tree = Tree()) {
    FillFromNode(m_tests, tree->FindNodeByName(NameOfKind(TK_TEST_POOL), TK_TEST_POOL));
    FillFromNode(m_cards, tree->FindNodeByName(NameOfKind(TK_CARD_POOL), TK_CARD_POOL));
    const CTreeCtrl& ctrl = tree->GetTreeCtrl();
    m_scenarios.FillFromTree(ctrl, ctrl.GetRootItem(), T_SCENARIO);
  }
  LoadControls();
}

int CViewSet::IsUnchanged() {
  const int base = CGenFormView::IsUnchanged();
  // A change the base has found is passed on as it is. Without an object there are no properties
  // to compare with, so the base's answer stands then too.
  if (base != kUnchanged || !NodeObject()) return base;
  ReadControls();
  return Compared(Node().FindProp(pTitle).Differs(BString(title_.c_str())) ||
                  Node().FindProp(pPurpose).Differs(BString(purpose_.c_str())));
}

int CViewSet::AskApply(bool silent) {
  const int answer = CGenFormView::AskApply(silent);
  // Any answer but kApplied goes straight back to the caller, with the title and the purpose still
  // unwritten.
  if (answer != kApplied) return answer;
  ReadControls();
  Node().GetProp(pTitle).Assign(BString(title_.c_str()));
  Node().GetProp(pPurpose).Assign(BString(purpose_.c_str()));
  return Written();
}

void CViewSet::RefreshLists() {
  m_scenarios.Refresh();
  m_tests.Refresh();
  m_cards.Refresh();
}

// The lists follow a run once a second and once more after it has ended; a second later the
// tree shows the objects' final states and the timer stops.
void CViewSet::OnTimer(unsigned id) {
  if (id != kRunTimer) return;
  // Static, so it lasts from tick to tick: a tick during the run sets 1, the first tick after it
  // refreshes and makes it 0, and the second stops the timer.
  static int countdown = 0;
  const auto* doc = dynamic_cast<CTvkguiDoc*>(GetDocument());
  if (doc && doc->IsRunning()) {
    countdown = 1;
    RefreshLists();
  } else if (countdown > 0) {
    --countdown;
    RefreshLists();
  } else {
    KillTimer(kRunTimer);
    if (CLeftView* tree = Tree()) tree->RebuildBranches(tree->GetTreeCtrl().GetRootItem());
  }
}

// The two pools differ in these four arguments alone. The column table is kept as a pointer and
// used in OnInitialUpdate, so it must live at least until then.
CPoolForm::CPoolForm(unsigned templateId, unsigned listId, unsigned groupId,
                     const ListColumn* columns)
    : CGenFormView(templateId), listId_(listId), columns_(columns) {
  AddAnchor(groupId, kGrow);
  AddAnchor(listId, kGrow);
}

void CPoolForm::OnInitialUpdate() {
  CGenFormView::OnInitialUpdate();
  m_list.SubclassAndSetup(listId_, this, columns_, &TreeImageSource());
}

void CPoolForm::OnUpdate(CView* sender, intptr_t hint, CObject* hintObject) {
  CGenFormView::OnUpdate(sender, hint, hintObject);
  if (!ShowsNode(hint)) return;
  // The form's own node is the pool, so it needs no search by name as in CViewSet.
  FillFromNode(m_list, Node().m_node);
  LoadControls();
}

CViewTestPool::CViewTestPool()
    : CPoolForm(IDD_TEST_POOL_FORM, IDC_POOL_TESTS, IDC_POOL_TEST_GROUP, TestColumns) {}

CViewCardPool::CViewCardPool()
    : CPoolForm(IDD_CARD_POOL_FORM, IDC_POOL_CARDS, IDC_POOL_CARD_GROUP, CardColumns) {}
