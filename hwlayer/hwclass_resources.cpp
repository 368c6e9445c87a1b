// Task switches of the observer, power-up data, resource locks and
// interrupt lines, and the observer's rule list.
#include <cstring>
#include <string>

#include "hwlayer/hwclass.h"
#include "hwlayer/hwclass_errors.h"

namespace {

const char kWrongObserver[] = "Sorry, this observer task does not exist.";
const char kTbd[] = "TBD";
const char kWrongPropStore[] = "Wrong Property Store command.";
const char kWrongResourceLock[] = "Wrong Resource Locking Access.";
const char kTooManyRules[] = "Error: Too many rules for buffer!!";
constexpr size_t kRuleListLimit = 8092;

// Shared by every connection of the process.
std::string& rule_list() {
  static std::string list;
  return list;
}

}  // namespace

// The tasks that concern one rule first have the caller's rule index turned into the card's own
// rule value; the others ignore rule. Reading into value and setting from it share the one
// pointer.
ErrorClass Hwclass::ObserverControl(int task, int rule, uint32_t* value) {
  ErrorClass err;
  if (!opened(err)) return err.unbound();
  // This range test stands in for a default case: the switch below has none, so a task added to
  // the enumeration needs both the limits here and a case there.
  if (task < OBS_MASK_SET || task > OBS_PROG) return text_error(kWrongObserver);
  // These three tasks neither take nor return a value, so a null pointer is accepted for them
  // alone.
  if (!value && task != OBS_READ && task != OBS_STATUS_CLEAR && task != OBS_PROG)
    return text_error(kNoAddress);
  const int h = handle_;
  vx_obsruletype card_rule = 0;
  if (task == OBS_MASK_SET || task == OBS_MASK_GET || task == OBS_FIRST_ERROR_GET ||
      task == OBS_ACCU_ERROR_GET) {
    err = VornXObsRuleGet(h, static_cast<uint32_t>(rule), &card_rule);
    if (err.Error()) return err.unbound();
  }
  switch (task) {
    case OBS_MASK_SET:
      err = VornXObsMaskSet(h, card_rule, *value);
      break;
    case OBS_MASK_GET:
      err = VornXObsMaskGet(h, card_rule, value);
      break;
    case OBS_READ:
      err = VornXObsRead(h);
      break;
    case OBS_FIRST_ERROR_GET:
      err = VornXObsFirstErrorGet(h, card_rule, value);
      break;
    case OBS_ACCU_ERROR_GET:
      err = VornXObsAccuErrorGet(h, card_rule, value);
      break;
    case OBS_STATUS_READ:
      err = VornXStatusRead(h, VX_STAT_OBS_ERR, value);
      break;
    case OBS_STATUS_CLEAR:
      err = VornXStatusClear(h, VX_STAT_OBS_ERR);
      break;
    case OBS_PROG:
      err = VornXObsProg(h);
      break;
  }
  return err.unbound();
}

ErrorClass Hwclass::ObserverError(uint32_t rule, const char** text) {
  ErrorClass err;
  if (!opened(err)) return err.unbound();
  err = VornXObsRuleStringGet(handle_, rule, text);
  return err.unbound();
}

// Builds "name,id,name,id" from the observer rules that suit the card's mode. Rules are chosen by
// flags, while the id written is the rule's propid, not its position in the loop. It doesn't open
// the connection itself, so handle_ must already be usable.
ErrorClass Hwclass::obs_err_list(const char** list) {
  const bool mode2 = VornXIsMode2(handle_) != 0;
  const bool quandrel = VornXHasQuandrel(handle_) != 0;
  const vx_generic_infotype* info = nullptr;
  // The first call passes no place for a rule, as only the count in info is wanted.
  ErrorClass err = DynamicDataGet(VX_PARAM_OBSRULES, &info, 0, VX_INDEX_SEARCH, nullptr);
  if (err.Error()) return err.unbound();
  const uint32_t wanted = mode2 ? VX_RULEFLAG_MODE2 : VX_RULEFLAG_MODE1;
  std::string text;
  for (uint32_t i = 0; i < info->count; ++i) {
    const vx_param_infotype* rule = nullptr;
    err = DynamicDataGet(VX_PARAM_OBSRULES, &info, i, VX_INDEX_SEARCH, &rule);
    if (err.Error()) return err.unbound();
    // A rule always needs the flag of the current mode. With Quandrel present it needs the
    // Quandrel flag too; without it that flag isn't looked at.
    if ((quandrel && !(rule->flags & VX_RULEFLAG_QUANDREL)) || !(rule->flags & wanted)) continue;
    if (std::strlen(rule->longname) + text.size() > kRuleListLimit)
      return text_error(kTooManyRules);
    text += std::string(rule->longname) + "," + std::to_string(rule->propid) + ",";
  }
  // Drops the comma after the last id. The test matters because pop_back on an empty string is
  // undefined, and no rule may have matched.
  if (!text.empty()) text.pop_back();
  // The shared list is replaced only after the whole text is built, so an error above leaves the
  // previous one in place. A pointer handed out earlier, by whichever connection, must not be used
  // after this.
  rule_list() = text;
  if (list) *list = rule_list().c_str();
  return err.unbound();
}

ErrorClass Hwclass::PowerUpControl(vx_poweruptype task, uint32_t) {
  ErrorClass err;
  if (!opened(err)) return err.unbound();
  switch (static_cast<int>(task)) {
    case DLL_POWERUP_DEFAULT:
      err = VornXAllDefaultSet(handle_);
      return err.unbound();
    case DLL_POWERUP_STORE:
    case DLL_POWERUP_LOAD:
      return text_error(kTbd);
    default:
      return text_error(kWrongPropStore);
  }
}

// Only LOCK_QUERY uses port and locked. It needs port, which the library fills, while locked is
// optional; any nonzero lock count becomes 1, so three locks still answer 1.
ErrorClass Hwclass::ResourceLockControl(vx_reslocktype task, vx_resourcetype res, vx_porttype* port,
                                        int* locked) {
  ErrorClass err;
  if (!opened(err)) return err.unbound();
  switch (static_cast<int>(task)) {
    case LOCK_RESOURCE:
      err = VornXResourceLock(handle_, res);
      break;
    case LOCK_RELEASE:
      err = VornXResourceUnlock(handle_, res);
      break;
    case LOCK_RELEASE_ALL:
      err = VornXAllResourceUnlock(handle_);
      break;
    case LOCK_QUERY: {
      if (!port) return text_error(kNoAddress);
      uint32_t count = 0;
      err = VornXResourceIsLocked(handle_, res, &count, port);
      if (!err.Error() && locked) *locked = count != 0;
      break;
    }
    default:
      return text_error(kWrongResourceLock);
  }
  return err.unbound();
}

// One mask serves both directions: a nonzero on raises the interrupt lines in it, zero clears
// them.
ErrorClass Hwclass::InterruptGenerate(uint32_t mask, int on) {
  ErrorClass err;
  if (!opened(err)) return err.unbound();
  err = on ? VornXInterruptGenerate(handle_, mask) : VornXInterruptClear(handle_, mask);
  return err.unbound();
}
