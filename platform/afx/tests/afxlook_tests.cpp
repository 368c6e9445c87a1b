// The windows of the sample as PNG files for review, and the geometry that keeps them tidy.
#include <gtest/gtest.h>

#include <QWidget>
#include <filesystem>

#include "platform/afx/tests/sample.h"

namespace {

using namespace sample;

class LookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = std::make_unique<SampleApp>();
    ASSERT_TRUE(app->InitInstance());
    app->Frame()->MoveWindow(CRect{0, 0, 960, 640});
    h.Pump();
  }
  void TearDown() override {
    // The application goes while the harness still exists, and the pump then handles the events
    // its end has left behind.
    app.reset();
    h.Pump();
  }
  static std::string Png(const std::string& name) { return PngDir() + "/" + name + ".png"; }

  afxtest::Harness h{sample::TestDir()};
  std::unique_ptr<SampleApp> app;
};

// Every control of a window lies inside it, and no two overlap unless one is a group box.
void ExpectTidy(CWnd& wnd, const std::vector<unsigned>& ids) {
  // No exception is made here for group boxes, so callers leave their ids out of the list.
  CRect client;
  wnd.GetClientRect(&client);
  std::vector<std::pair<unsigned, CRect>> boxes;
  for (unsigned id : ids) {
    CWnd* c = wnd.GetDlgItem(id);
    // A missing control ends only this helper; the calling test goes on.
    ASSERT_NE(c, nullptr) << id;
    CRect r;
    c->GetWindowRect(&r);
    wnd.ScreenToClient(&r);
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom)
        << "control " << id << " is cut";
    // Two boxes are apart if one ends at or before the start of the other on either axis, so a
    // right edge of 40 beside a left edge of 40 passes.
    for (const auto& [other, o] : boxes)
      EXPECT_TRUE(r.right <= o.left || o.right <= r.left || r.bottom <= o.top || o.bottom <= r.top)
          << "controls " << other << " and " << id << " overlap";
    boxes.emplace_back(id, r);
  }
}

TEST_F(LookTest, SampleFrameWithSplitterTreeListAndGrid) {
  h.Command(ID_ONLINE);
  h.Command(ID_RUN);
  // The ticks come before the selections below, because each tick updates the views, and these
  // delete and refill their items.
  h.Advance(3 * kRunPeriodMs);
  CTreeCtrl& tree = app->Tree()->GetTreeCtrl();
  tree.SelectItem(tree.GetChildItem(tree.GetRootItem()));
  // Overlay 1 is the picture at index 3, as SampleTree::Rebuild registers it.
  tree.SetItemState(tree.GetChildItem(tree.GetRootItem()), INDEXTOOVERLAYMASK(1), TVIS_OVERLAYMASK);
  app->Form()->list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  app->Form()->SetDlgItemText(IDC_NAME, "Bench 4");
  h.Pump();
  ASSERT_TRUE(h.SavePng(*app->Frame(), Png("sample_frame")));
  ExpectTidy(*app->Form(),
             {IDC_NAME, IDC_APPLY, IDC_MODE, IDC_LIST, IDC_GRID, IDC_PROGRESS, IDC_SLIDER});
}

TEST_F(LookTest, SettingsDialogAndOptionsSheet) {
  // The handler is registered before the command, since DoModal returns only once the dialog has
  // been closed.
  h.OnModal(IDD_SETTINGS, [this](CWnd& dlg) {
    ExpectTidy(dlg, {IDC_TITLE, IDC_COUNT, IDC_ENABLED, IDC_KIND, IDOK, IDCANCEL});
    ExpectTidy(dlg, {IDC_SPEED_SLOW, IDC_SPEED_NORMAL, IDC_SPEED_FAST});
    EXPECT_TRUE(h.SavePng(dlg, Png("settings_dialog")));
    h.Click(dlg, IDCANCEL);
  });
  h.Command(ID_SETTINGS);
  h.OnModal(IDS_OPTIONS, [this](CWnd& sheet) {
    EXPECT_TRUE(h.SavePng(sheet, Png("options_sheet")));
    static_cast<CPropertySheet&>(sheet).EndDialog(IDCANCEL);
  });
  h.Command(ID_OPTIONS);
  EXPECT_TRUE(h.LeftOpen().empty());
}

}  // namespace
