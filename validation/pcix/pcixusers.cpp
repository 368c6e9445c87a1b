/*
 * Counts the card objects on each session handle, in one map shared by the whole process and
 * guarded by its mutex, so that only the last release reports true.
 */
#include "validation/pcix/pcixusers.h"

#include <map>
#include <mutex>

namespace {

struct HandleUsers {
  std::mutex lock;
  std::map<int, int> count;
};

HandleUsers& Users() {
  static HandleUsers users;
  return users;
}

}  // namespace

bool AddHandleUser(int handle) {
  HandleUsers& users = Users();
  std::lock_guard<std::mutex> guard(users.lock);
  return ++users.count[handle] > 1;
}

bool ReleaseHandleUser(int handle) {
  HandleUsers& users = Users();
  std::lock_guard<std::mutex> guard(users.lock);
  auto user = users.count.find(handle);
  // A handle that was never counted, or is already fully released, is reported as the last use
  // too.
  if (user == users.count.end()) return true;
  if (--user->second > 0) return false;
  users.count.erase(user);
  return true;
}
