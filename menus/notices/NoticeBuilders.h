// Scene builders' pieces for the notices: each makes its elements on a canvas, with its
// behaviour wired, its texts as keys of the text table and its buttons bound, and returns the
// object that carries the behaviour. The scene places them (each comes with a default place)
// and orders them: later siblings are drawn over and take taps before earlier ones, so the
// consent dialog belongs last.
#pragma once

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

// One game suggestion: a button leading to the game's store page.
struct GameSuggestion {
  std::string name;  // the button's object name
  std::string labelKey;  // a key of the text table, or a text of its own
  std::string androidPackage;
};

// "Consent dialog": a full-screen shade (it takes the taps meant for what lies under it)
// holding the panel with the title, the consent text and the buttons "Consent details" and
// "Consent accept". It carries the ConsentDialogController and its TransformScaler and rests
// at scale 0 until the controller shows it.
engine::SceneObject& BuildConsentDialog(engine::SceneObject& canvas);

// "Version label": a small text in the lower right corner with the VersionLabelController.
engine::SceneObject& BuildVersionLabel(engine::SceneObject& canvas);

// "New version notice": a panel with a title, a line of text and the button "New version
// install", carrying the NewAppInformer; it rests at scale 0 until the informer shows it.
engine::SceneObject& BuildNewAppNotice(engine::SceneObject& canvas);

// "Store notice": a dialog with the text "Store notice text" and the button "Store notice ok",
// carrying the StoreNoticeController, which shows it when the preference store has trouble
// to tell; it rests at scale 0 until then.
engine::SceneObject& BuildStoreNotice(engine::SceneObject& canvas);

// "Game suggestions": a panel with a title over the holder "Suggestions" of one button per
// suggestion, carrying the GameSuggestionController, which shows one of them. Without
// suggestions the panel is built inactive: there is nothing to suggest.
engine::SceneObject& BuildGameSuggestionsPanel(engine::SceneObject& canvas,
                                               const std::vector<GameSuggestion>& suggestions = {});
