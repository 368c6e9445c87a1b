#include "validation_gui/detail_forms.h"

#include "validation_gui/tvkgui_doc.h"
#include "validation_gui/tvkgui_ids.h"

using namespace tvkgui;

CGenFormView::CGenFormView() : CFormView(IDD_DETAIL_FORM) {}

void CGenFormView::OnUpdate(CView*, intptr_t hint, CObject* hintObject) {
  auto* node = dynamic_cast<CTvkNode*>(hintObject);
  switch (hint) {
    case HINT_SHOW_NODE:
      node_.m_node = node;
      break;
    case HINT_DELETE_NODE:
      if (node && node == node_.m_node) node_.m_node = nullptr;
      break;
    case HINT_NODE_RENAMED:
      break;
    default:
      return;
  }
  ShowNode();
}

void CGenFormView::ShowNode() {
  const CTvkNode* node = node_.m_node;
  SetDlgItemText(IDC_DETAIL_KIND, node ? NameOfKind(node->m_kind) : "");
  SetDlgItemText(IDC_DETAIL_NAME, node_.GetName());
}
