/*
 * Puts the program under test into a folder of its own, with simulated cards in place of real
 * ones, and offers helpers to read and operate its tree. The constructor sets up the drivers and
 * the module path, Start then creates and initializes the program, and Stop shuts it down. The
 * helpers that reach the document or the tree need a program that has started.
 */
#include "validation_gui/tests/tvkgui_fixture.h"

#include <functional>

#include "platform/cardapix/cardsim.h"
#include "validation/core/include/tvkcardlist.h"
#include "validation/tvkapi/tvkapi.h"

// The header's extern declaration gives this constant external linkage; without it, const would
// keep it private to this file. The card sections bear the serial numbers that DemoDrivers gives
// its simulated cards.
const char kDemoTkv[] =
    "# Marvole T4492A/93A Kelvaro Settings File\n"
    "interval.query = 1\\h\n"
    "[Scenario S1]\n"
    "items.list = \"T1,T2\"\n"
    "[Test T1]\n"
    "function = \"protocolcheck\"\n"
    "starttimeoffset = \"2\"\n"
    "duration = \"5\"\n"
    "items.list = \"C1\"\n"
    "[Test T2]\n"
    "function = \"busload\"\n"
    "starttimeoffset = \"2\"\n"
    "duration = \"5\"\n"
    "items.list = \"C2\"\n"
    "[Testcard C1]\n"
    "[Testcard C2]\n";

bool TestApp::CheckLibraryVersion(BErr& errors) {
  // Without a version set by the test the program's own check runs. A version that is set must
  // have at least four elements.
  if (!version) return CTvkguiApp::CheckLibraryVersion(errors);
  const std::vector<char>& v = *version;
  return TvkAPIVersionCheck(errors, v[0], v[1], v[2], v[3]);
}

DemoDrivers::DemoDrivers()
    : scanned_(TVKCardList::RegisterPCIXFactory([](TVKBase* owner, const vx_device_data& record) {
        TVKTestCard* card = new DemoCard(owner);
        card->SetID(record.serial);
        return card;
      })) {
  cardsim_reset();
  for (const char* serial : {"C1", "C2"}) {
    cardsim_figures figures;
    figures.serial = serial;
    // C1 goes to port 1 and C2 to port 2.
    cardsim_place_card(VX_PORT_USB, serial[1] == '1' ? 1 : 2, figures);
  }
}

DemoDrivers::~DemoDrivers() {
  cardsim_reset();
  TVKCardList::RegisterPCIXFactory(scanned_);
}

TvkguiTest::TvkguiTest(bool demoDrivers) {
  if (demoDrivers) demo.emplace();
  h.SetModuleFile(folder.Path("bin/tvkgui"));
}

TvkguiTest::~TvkguiTest() { Stop(); }

bool TvkguiTest::Start(std::vector<std::string> args, bool splash) {
  if (!splash) args.insert(args.begin(), "-nosplash");
  app = std::make_unique<TestApp>();
  app->SetCommandLine(std::move(args));
  const bool started = app->InitInstance();
  h.Pump();
  return started;
}

void TvkguiTest::Stop() {
  if (!app) return;
  // A refused start may leave no main window, and then there is nothing for ExitInstance to close.
  // Calling Stop twice is harmless, as the first call clears app.
  if (app->m_pMainWnd) app->ExitInstance();
  app.reset();
  h.Pump();
}

CTvkguiDoc* TvkguiTest::Doc() const {
  return static_cast<CTvkguiDoc*>(app->GetFirstDocTemplate()->GetDocument());
}

// Goes down one level per label and takes the first sibling that matches. A label that is not
// found, or an empty path, gives nullptr.
HTREEITEM TvkguiTest::Item(const std::vector<std::string>& labels) const {
  const CTreeCtrl& tree = TreeCtrl();
  HTREEITEM item = nullptr;
  HTREEITEM level = tree.GetRootItem();
  for (const std::string& label : labels) {
    item = nullptr;
    for (HTREEITEM i = level; i; i = tree.GetNextSiblingItem(i))
      if (tree.GetItemText(i) == label) {
        item = i;
        break;
      }
    if (!item) return nullptr;
    level = tree.GetChildItem(item);
  }
  return item;
}

std::string TvkguiTest::TreeText() const {
  const CTreeCtrl& tree = TreeCtrl();
  std::string text;
  // A std::function, so that the lambda can call itself by name.
  std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM level, int depth) {
    for (HTREEITEM i = level; i; i = tree.GetNextSiblingItem(i)) {
      text += std::string(2 * depth, ' ') + tree.GetItemText(i) + "\n";
      walk(tree.GetChildItem(i), depth + 1);
    }
  };
  walk(tree.GetRootItem(), 0);
  return text;
}

void TvkguiTest::Select(HTREEITEM item) {
  h.ClickItem(TreeCtrl(), item);
  h.Pump();
}

std::vector<std::string> TvkguiTest::TakeMessages() {
  std::vector<std::string> texts;
  const auto& all = h.Messages();
  // The harness keeps its whole list; the index moves on instead. With three messages and one
  // already seen, two are returned and the index becomes 3.
  for (; messagesSeen_ < all.size(); ++messagesSeen_) texts.push_back(all[messagesSeen_].text);
  return texts;
}

std::string TvkguiTest::PngPath(const std::string& name) const {
  return std::string(TVKGUI_PNG_DIR) + "/" + name + ".png";
}
