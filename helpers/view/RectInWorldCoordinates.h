// The rectangle of an interface element in world units, so that world views (cards, groups,
// the hand) can be laid out inside an area of the interface layout.
#pragma once

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"

engine::Rect RectInWorldCoordinates(const engine::RectTransform& element, const engine::Camera& camera);
