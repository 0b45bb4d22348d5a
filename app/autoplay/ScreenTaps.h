// What a person sees and taps: elements of the current scene found by name, whether they are
// offered (shown at full size), and taps at their places on the screen. A tap is made only
// where it reaches the element, as a finger would; a covered element is not tapped.
#pragma once

#include <optional>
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

// A point of an interface element that a tap reaches: its centre, or where something covers
// the centre, another place of it; none when something else would take a tap at each of them.
std::optional<engine::Vector2> ElementTapPoint(const engine::SceneObject& element);
// Taps an interface element at its ElementTapPoint; false, without a tap, when it has none.
bool TapElement(const engine::SceneObject& element);

// A point of a card where no other card covers it and a tap reaches `tapArea` (the element
// that takes the taps on these cards); none when there is no such point.
std::optional<engine::Vector2> CardTapPoint(const CardController& card, const engine::SceneObject& tapArea);
// Taps a card at its CardTapPoint; false, without a tap, when it has none.
bool TapCard(const CardController& card, const engine::SceneObject& tapArea);

}  // namespace rummy::autoplay
