// Keeping the preference file in the browser: the page's files live in memory, and the folder
// of the preference store is mirrored to the browser's IndexedDB (mounted by the page's script,
// see pre.js). A commit marks the folder changed; the frame loop starts a copy when one is due
// and none is running, and the page also copies when it is hidden or closed. A commit made
// while a copy runs is copied by the next one.
#include "platform/engine/StoreCommits.h"

#include <emscripten.h>
#include <sqlite3.h>

#include "platform/engine/World.h"
#include "platform/web/FrameTasks.h"

namespace engine {
namespace {

bool changed = false;

EM_JS(int, PersistStartCopy, (), {
  return Module['rummyPersist'] ? Module['rummyPersist']() : 0;
});

void CopyWhenChanged() {
  if (changed && PersistStartCopy()) changed = false;
}

}  // namespace

void WatchCommits(sqlite3* db) {
  static const bool watching = [] {
    web::AddFrameTask(CopyWhenChanged);
    return true;
  }();
  (void)watching;
  sqlite3_commit_hook(db, [](void*) {
    changed = true;
    World::Wake();  // the copy starts from the next frame
    return 0;  // let the commit go on
  }, nullptr);
}

}  // namespace engine
