/*
 * Lists the pool's cards one per row and keeps the chosen row in m_nSelected, which starts at the
 * pool's own selection and follows clicks and removals. The choice is not written to the pool
 * here; the caller reads it after IDOK. Adding and removing act on the pool at once, each followed
 * by a refill of the list, and work only while the pool is offline.
 */
#include "perfmon/gui/select_testcard_dlg.h"

#include <memory>

#include "perfmon/gui/perf_doc.h"
#include "perfmon/gui/perf_ids.h"
#include "perfmon/perfkeys.h"
#include "perfmon/pool.h"

using namespace perfgui;

namespace {

// clang-format off
constexpr ListColumn kCardColumns[] = {
    {"Card Name", nullptr,            100, LVCFMT_LEFT},
    {"Display",   perf::pCardNum,      60, LVCFMT_CENTER},
    {"Model",     pCardModel,         100, LVCFMT_LEFT},
    {"Port",      pConnectionPort,     70, LVCFMT_CENTER},
    {"PortNum",   pConnectionPortnum,  60, LVCFMT_CENTER},
    {"Location",  pCardLocation,      195, LVCFMT_CENTER},
    {nullptr, nullptr, 0, 0}};
// clang-format on

}  // namespace

CSelectTestcardDlg::CSelectTestcardDlg(CWnd* parent) : CPerfDialog(IDD_SELECT_TESTCARD, parent) {
  BindNotify(IDC_CARD_LIST, NM_CLICK, &CSelectTestcardDlg::OnClickList);
  BindNotify(IDC_CARD_LIST, NM_DBLCLK, [this](AfxNotify&) { OnOK(); });
  BindNotify(IDC_ADD_CARD, BN_CLICKED, &CSelectTestcardDlg::OnAddCard);
  BindNotify(IDC_REMOVE_CARD, BN_CLICKED, &CSelectTestcardDlg::OnRemoveCard);
}

void CSelectTestcardDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_CARD_LIST, m_list);
}

bool CSelectTestcardDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Built once, so running the same dialog object again adds no second icon.
  if (m_images.GetImageCount() == 0) {
    m_images.Create(CSize{16, 16}, 8, 8);
    m_images.Add(AfxGetApp()->LoadIcon(IDI_TESTCARD));
  }
  m_list.SetColumns(kCardColumns, &m_images);
  if (m_pPool) m_list.Fill(m_pPool->GetChildList());
  const bool offline = m_pPool && m_pPool->IsOfflineMode();
  if (!offline) GetDlgItem(IDC_ADD_CARD)->ShowWindow(SW_HIDE);
  ShowRemove();
  m_nSelected = m_pPool ? m_pPool->GetSelectedIndex() : 0;
  MarkSelected();
  return true;
}

void CSelectTestcardDlg::ShowRemove() {
  const bool offline = m_pPool && m_pPool->IsOfflineMode();
  GetDlgItem(IDC_REMOVE_CARD)->ShowWindow(offline && m_list.GetItemCount() > 1 ? SW_SHOW : SW_HIDE);
}

void CSelectTestcardDlg::MarkSelected() {
  m_list.SetItemState(m_nSelected, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
}

void CSelectTestcardDlg::OnClickList() {
  // With no marked row the list answers -1, which becomes row 0.
  m_nSelected = std::max(0, m_list.GetSelectionMark());
  MarkSelected();
}

void CSelectTestcardDlg::OnAddCard() {
  if (m_pPool && m_pPool->IsOfflineMode()) {
    try {
      // The unique_ptr owns the card until the pool has taken it, so a BErr thrown on the way
      // deletes it. With two cards in the pool the new one gets number 2.
      std::unique_ptr<perf::TVKTestCard> card(perf::TVKTestCard::New(m_pPool, perf::kDefaultModel));
      card->Default();
      card->Init();
      // Numbered after the others, as the card is numbered when it is read back.
      card->SetCardNumber(m_pPool->Count());
      m_pPool->InsertObject(card.get());
      card.release();
    } catch (const BErr& e) {
      ShowError(e);
    }
    m_list.Fill(m_pPool->GetChildList());
    ShowRemove();
  }
  MarkSelected();
}

void CSelectTestcardDlg::OnRemoveCard() {
  if (!m_pPool || !m_pPool->IsOfflineMode() || m_list.GetItemCount() <= 1) return;
  m_pPool->RemoveAt(m_nSelected);
  m_list.Fill(m_pPool->GetChildList());
  ShowRemove();
  // Selects the row above the removed one: 2 becomes 1, and 0 stays 0, a row that exists because
  // the guard above keeps the last card.
  m_nSelected = m_nSelected <= 0 ? 0 : m_nSelected - 1;
  MarkSelected();
}
