/*
 * Start collects what the store and the saved game have to report, has Message turn it into text
 * and shows the dialog; with nothing to report, the dialog stays hidden.
 */
#include "menus/notices/StoreNoticeController.h"

#include "menus/DialogController.h"
#include "menus/I18nText.h"
#include "menus/scenes/SavedGame.h"

std::string StoreNoticeController::Message(const std::optional<engine::PreferenceStore::Trouble>& trouble,
                                           bool savedGameSetAside, const std::string& storePath) {
  std::string text;
  // Puts a line break before each line but the first, so up to three reports can share the text.
  const auto add = [&text](const std::string& line) { text += (text.empty() ? "" : "\n") + line; };
  if (trouble && !trouble->setAsideAs.empty())
    add(I18nText::GetI18nString(trouble->otherProgram ? "store_other_program" : "store_set_aside", trouble->setAsideAs));
  if (trouble && trouble->notKept) add(I18nText::GetI18nString("store_not_kept", storePath));
  if (savedGameSetAside) add(I18nText::GetI18nString("saved_game_set_aside"));
  return text;
}

void StoreNoticeController::Start() {
  // Comes before the Take calls, so an unwired notice does not use up a report that nobody would
  // see.
  if (!dialog || !message) return;
  auto& store = engine::PlayerPrefs::Store();
  const auto trouble = store.TakeTrouble();
  const bool savedGameSetAside = rummy::SavedGame::TakeSetAside();
  if (!trouble && !savedGameSetAside) return;
  message->text = Message(trouble, savedGameSetAside, store.path());
  dialog->Show();
}
