// The tutorial over the table: one step at a time, each a short text with frames around the
// places it speaks of (the piles, the groups, a joker and its swap, the discard, the points,
// undo and sort), with "Next" and "Skip". It opens by itself on the first table of this device
// (a run-once flag), and again when the main menu's "How to play" asks for it.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"

namespace rummy {

class TutorialController : public engine::Behaviour {
 public:
  struct Step {
    std::vector<std::string> textKeys;  // shown one below the other
    std::vector<engine::RectTransform*> places;
  };
  std::vector<Step> steps;
  engine::SceneObject* panel = nullptr;
  engine::Text* text = nullptr;
  engine::Text* progress = nullptr;  // "2/7"
  std::vector<engine::RectTransform*> marks;

  // The flag of the run-once event that opens the tutorial on the first table.
  static constexpr const char* FLAG_NAME = "tutorial_seen";
  // Asks the next table to open the tutorial, whatever the flag says.
  static void Request() { _requested = true; }

  // Opens the tutorial at its first step; the request is used up.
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

  static bool _requested;
  int _step = -1;
};

}  // namespace rummy
