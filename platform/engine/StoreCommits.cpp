#include "platform/engine/StoreCommits.h"

namespace engine {

// The file system keeps each commit; nothing to add.
void WatchCommits(sqlite3*) {}

}  // namespace engine
