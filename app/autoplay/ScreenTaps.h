// What a person sees and taps: elements of the current scene found by name, whether they are
// offered (shown at full size), and taps at their places on the screen. A tap is made only
// where it reaches the element, as a finger would; a covered element is not tapped.
#pragma once

#include <string>

#include "platform/engine/SceneObject.h"

namespace rummy {
class CardController;
}

namespace rummy::autoplay {

// Active, and at full size together with every parent: buttons and dialogs grow in from
// nothing and are not there for a person until they have.
bool Offered(const engine::SceneObject& element);

// The element of the current scene (or of the objects that survive scene changes) with this
// name, if it is offered.
engine::SceneObject* FindOffered(const std::string& name);
// The descendant of `parent` with this name, if it is offered.
engine::SceneObject* FindOfferedChild(const engine::SceneObject& parent, const std::string& name);

// Taps an interface element at its centre, or where something covers the centre, at another
// place of it; false, without a tap, when something else would take a tap at each of them.
bool TapElement(const engine::SceneObject& element);

// Taps a card at a point where no other card covers it and the tap reaches `tapArea` (the
// element that takes the taps on these cards); false when there is no such point.
bool TapCard(const CardController& card, const engine::SceneObject& tapArea);

}  // namespace rummy::autoplay
