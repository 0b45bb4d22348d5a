/*
 * TakeEscape is asked only in a frame where Escape went down, because && stops at a false left
 * side.
 */
#include "menus/notices/GlobalKeyInputHandler.h"

#include "menus/ModalDialog.h"
#include "platform/engine/Input.h"
#include "platform/engine/World.h"

void GlobalKeyInputHandler::Update() {
  if (engine::World::Current().input().GetKeyDown(engine::Key::Escape) && !ModalDialog::TakeEscape())
    onEscape.Invoke();
}
