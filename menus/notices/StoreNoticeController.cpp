#include "menus/notices/StoreNoticeController.h"

#include "menus/DialogController.h"
#include "menus/I18nText.h"

std::string StoreNoticeController::Message(const engine::PreferenceStore::Trouble& trouble,
                                           const std::string& storePath) {
  std::string text;
  if (!trouble.setAsideAs.empty()) text = I18nText::GetI18nString("store_set_aside", trouble.setAsideAs);
  if (trouble.notKept) text += (text.empty() ? "" : "\n") + I18nText::GetI18nString("store_not_kept", storePath);
  return text;
}

void StoreNoticeController::Start() {
  if (!dialog || !message) return;
  auto& store = engine::PlayerPrefs::Store();
  const auto trouble = store.TakeTrouble();
  if (!trouble) return;
  message->text = Message(*trouble, store.path());
  dialog->Show();
}
