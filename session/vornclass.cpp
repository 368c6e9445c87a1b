// The session object: its construction, its end and the settings stores.
#include "session/vornclass.h"

#include <cinttypes>
#include <cstdio>

#include "session/default_tables.h"
#include "session/family_trace.h"
#include "session/version.h"

namespace {

const char kEmpty[] = "";

const char* or_empty(const char* text) { return text ? text : kEmpty; }

}  // namespace

Vornclass::Vornclass(const char* settings_file, std::unique_ptr<FunctionPtr> callbacks,
                     PerformanceFactory make_performance)
    : callbacks_(std::move(callbacks)) {
  host_.set_prop_default(vorn_host_defaults);
  card_.set_prop_default(vorn_card_defaults);
  // A missing file leaves the host settings on their defaults.
  host_.read(settings_file);
  char version[16];
  std::snprintf(version, sizeof version, "%08" PRIx32, vorn_version_word());
  host_.set("SoftwareVersion", version);

  hw_ = std::make_unique<Hwclass>(&host_, callbacks_.get(), &card_);
  // The analyzer's trace cache asks the card for its trace geometry, which
  // opens the card (or falls back on a simulated one).
  analyzer_ = std::make_unique<LogicAnalyzer>(callbacks_.get(), nullptr, hw_.get(), &host_, &card_);
  if (make_performance) perf_ = make_performance(analyzer_.get(), &card_);
  make_xrefs();
}

Vornclass::~Vornclass() {
  destroy_xrefs();
  host_.write(nullptr);
  hw_.reset();
  analyzer_.reset();
  perf_.reset();
  callbacks_.reset();
}

dig_data_access* Vornclass::waveclass() { return analyzer_.get(); }

const char* Vornclass::session_text(const ErrorClass& err) {
  error_ = err;
  return error_text();
}

const char* Vornclass::SetIniProp(const char* key, const char* value) {
  if (const char* refused = Prop::key_error(key)) return refused;
  host_.set(key, value);
  return nullptr;
}

const char* Vornclass::SetVrnProp(const char* key, const char* value) {
  if (const char* refused = Prop::key_error(key)) return refused;
  card_.set(key, value);
  return nullptr;
}

const char* Vornclass::SetVrnPropChecked(const char* key, const char* value) {
  return SetVrnProp(key, value);
}

const char* Vornclass::GetIniProp(const char* key, const char** value) {
  if (value) *value = or_empty(host_.get(key));
  return nullptr;
}

const char* Vornclass::GetVrnProp(const char* key, const char** value) {
  if (value) *value = or_empty(card_.get(key));
  return nullptr;
}

const char* Vornclass::GetVrnPropChecked(const char* key, const char** value) {
  return GetVrnProp(key, value);
}

const char* Vornclass::DelVrnProp(const char* key) {
  if (!graph_holds(key)) return card_.remove(key);
  // The graph holds the entry: it is rebuilt over the store without it.
  destroy_xrefs();
  const char* text = card_.remove(key);
  make_xrefs();
  return text;
}

const char* Vornclass::GetVrnDefaultProp(const char* key, const char** value) {
  if (value) *value = or_empty(card_.get_default(key));
  return nullptr;
}

const char* Vornclass::VrnPropModified(int* modified) {
  if (modified) *modified = card_.modified();
  return nullptr;
}

const char* Vornclass::VrnPropTouch() {
  card_.touch();
  return nullptr;
}

const char* Vornclass::vrn_reset() {
  // The store is emptied whether or not the card took the reset.
  hw_->PowerUpControl(DLL_POWERUP_DEFAULT, 0);
  card_.remove_all();
  destroy_xrefs();
  make_xrefs();
  return nullptr;
}

const char* Vornclass::GetOS(const char** text) { return session_text(hw_->GetOS(text)); }
