// The dialogs that may stand in the way of a game, each with the button a person taps to go
// on. They are looked at before anything else in every scene, in this order: one that covers
// the screen (the advertisement) before those under it. A dialog that a new feature puts in
// the way needs one more line here.
#pragma once

#include <span>

namespace rummy::autoplay {

struct DialogRule {
  const char* dialog;  // the name of the dialog's object
  const char* button;  // the name of its button that leads on
};

std::span<const DialogRule> DialogRules();

}  // namespace rummy::autoplay
