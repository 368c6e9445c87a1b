// The card objects that use one session. The library gives a port that is
// open already the same handle, so two card objects can share a session:
// the session, its permutation context and its resource locks stay until
// the last of them goes.
#pragma once

// Counts a user of the handle; true when another card object uses it too.
bool AddHandleUser(int handle);
// Drops a user of the handle; true when it was the last.
bool ReleaseHandleUser(int handle);
