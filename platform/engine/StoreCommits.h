// What the platform does when the preference store commits a write. A desktop file system
// keeps every commit by itself; a browser page keeps its files in memory and copies them to
// the browser's storage after a commit.
#pragma once

struct sqlite3;

namespace engine {

// Called once for each database the store opens.
void WatchCommits(sqlite3* db);

}  // namespace engine
