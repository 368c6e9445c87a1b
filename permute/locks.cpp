/*
 * A static object fills both lock pointers while the library initialises and gives them back at
 * unload; before its constructor runs they are null.
 */
#include "permute/locks.h"

namespace zqt {

vx_critsectype zqt_list_lock = nullptr;
vx_critsectype zqt_parser_lock = nullptr;

namespace {

// Lives from library load to unload.
struct LibraryLocks {
  LibraryLocks() {
    VornXCreateCriticalSection(&zqt_list_lock);
    VornXCreateCriticalSection(&zqt_parser_lock);
  }
  ~LibraryLocks() {
    VornXDeleteCriticalSection(&zqt_list_lock);
    VornXDeleteCriticalSection(&zqt_parser_lock);
  }
};

const LibraryLocks library_locks;

}  // namespace
}  // namespace zqt
