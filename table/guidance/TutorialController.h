// The tutorial over the table: one step at a time, each a short text with frames around the
// places it speaks of (the piles, the groups, a joker and its swap, the discard, the points and
// how they are earned, the table's marks, undo and sort), with "Next" and "Skip" (which the keys
// reach as every dialog's buttons) and Escape to close it. It opens by itself on the first table of this device
// (a run-once flag), and again when the main menu's "How to play" asks for it. The panel moves
// to the first of its places that covers none of the framed places.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace rummy {

class TutorialController : public engine::Behaviour {
 public:
  struct Step {
    std::vector<std::string> textKeys;  // shown one below the other
    // Framed while shown on the screen; a hidden control (Undo before the draw) is not framed.
    std::vector<engine::RectTransform*> places;
  };
  std::vector<Step> steps;
  engine::SceneObject* panel = nullptr;
  // The panel's anchored positions, in the order they are tried.
  std::vector<engine::Vector2> panelPositions;
  engine::Text* text = nullptr;
  engine::Text* progress = nullptr;  // "2/7"
  engine::Text* nextLabel = nullptr;  // "Next", on the last step "Let's play"
  std::vector<engine::RectTransform*> marks;
  // Raised when the tutorial closes, by its last step or by Skip.
  engine::Event<> onClosed;

  // The flag of the run-once event that opens the tutorial on the first table.
  static constexpr const char* FLAG_NAME = "tutorial_seen";
  // Set by the scene that was asked for the tutorial: it opens at the start, whatever the flag
  // says.
  bool openAtStart = false;

  // Opens the tutorial at its first step.
  void Open();
  void Next();
  void Skip();
  bool IsOpen() const { return _step >= 0; }
  int step() const { return _step; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Show();
  void Close();
  // The places of the current step that are on the screen.
  std::vector<engine::RectTransform*> ShownPlaces() const;
  void PlacePanelClearOf(const std::vector<engine::RectTransform*>& places);

  int _step = -1;
};

}  // namespace rummy
