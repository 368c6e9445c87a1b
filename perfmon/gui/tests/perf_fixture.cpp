#include "perfmon/gui/tests/perf_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "perfmon/gui/perf_ids.h"
#include "platform/afx/afxprofile.h"

namespace fs = std::filesystem;

const vx_vertype* TestApp::LibraryVersion() const {
  return version ? &*version : CPerfApp::LibraryVersion();
}

TestFolder::TestFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path dir =
      fs::path(::testing::TempDir()) /
      ("perf_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
  fs::remove_all(dir);
  for (const char* sub : {"bin", "data", "help"}) fs::create_directories(dir / sub);
  dir_ = dir.lexically_normal().string();
  oldCwd_ = fs::current_path().string();
  fs::current_path(dir_);
}

TestFolder::~TestFolder() {
  fs::current_path(oldCwd_);
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

std::string TestFolder::Path(const std::string& name) const {
  return (fs::path(dir_) / name).string();
}

void TestFolder::Write(const std::string& name, const std::string& text) const {
  std::ofstream(Path(name), std::ios::binary) << text;
}

std::string TestFolder::Read(const std::string& name) const {
  std::ifstream in(Path(name), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

PerfTest::PerfTest() {
  cardsim_reset();
  h.SetModuleFile(folder.Path("bin/perf"));
}

PerfTest::~PerfTest() {
  Stop();
  cardsim_reset();
}

bool PerfTest::Start(std::vector<std::string> args) {
  args.insert(args.begin(), "-nosplash");
  if (!app) app = std::make_unique<TestApp>();
  app->SetCommandLine(std::move(args));
  const bool started = app->InitInstance();
  h.Pump();
  return started;
}

void PerfTest::Stop() {
  if (!app) return;
  if (app->m_pMainWnd) app->ExitInstance();
  app.reset();
  h.Pump();
}

CPerfDoc* PerfTest::Doc() const {
  return dynamic_cast<CPerfDoc*>(app->GetFirstDocTemplate()->GetDocument());
}

void PerfTest::Place(vx_porttype port, uint32_t portnum, const char* serial, vx_hwtype hw) {
  cardsim_figures figures;
  figures.hw = hw;
  figures.serial = serial;
  cardsim_place_card(port, portnum, figures);
}

std::vector<std::string> PerfTest::TakeMessages() {
  std::vector<std::string> texts;
  const auto& all = h.Messages();
  for (; messagesSeen_ < all.size(); ++messagesSeen_) texts.push_back(all[messagesSeen_].text);
  return texts;
}

std::string PerfTest::PngPath(const std::string& name) const {
  return std::string(PERF_PNG_DIR) + "/" + name + ".png";
}

std::string PerfTest::Profile(const char* entry) const {
  const AfxProfile profile(folder.Path("profile") + "/" + perfgui::kRegistryKey + "/" +
                           perfgui::kAppName + ".ini");
  return profile.GetString(perfgui::kSettings, entry, "");
}

void PerfTest::Retype(CWnd& wnd, unsigned id, const std::string& text) {
  wnd.SetDlgItemText(id, "");
  h.Type(wnd, id, text);
}

std::vector<std::string> PerfTest::TakeDrawing() {
  std::vector<std::string> lines;
  lines.swap(h.Drawing());
  return lines;
}
