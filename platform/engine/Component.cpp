/*
 * Combines a component's own flag with its object's activity into one live state, and runs the
 * timed sequences a behaviour owns. SetLive calls OnEnable and OnDisable on changes of that state
 * and stops the sequences when it ends.
 */
#include "platform/engine/Component.h"

#include "core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
  enabled_ = enabled;
  SetLive(enabled && object_->activeInHierarchy());
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

void Component::SetLive(bool live) {
  // Repeated calls with the same state stop here, so OnEnable and OnDisable take turns.
  if (live == live_) return;
  live_ = live;
  if (live) {
    OnEnable();
    return;
  }
  // A behaviour's timed sequences end when it is disabled, deactivated or destroyed.
  if (auto* behaviour = dynamic_cast<Behaviour*>(this)) behaviour->StopAllCoroutines();
  OnDisable();
}

Behaviour::~Behaviour() { StopAllCoroutines(); }

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  if (!isActiveAndEnabled()) {
    zolb::core::Log::Warning("Timed sequence not started: " + object().name + " is inactive");
    return {};
  }
  // Finished handles are dropped at each start, so the list does not grow with every sequence ever
  // run.
  std::erase_if(routines_, [](const RoutineHandle& h) { return !h.IsRunning(); });
  auto state = std::make_shared<RoutineState>();
  state->handle = routine.Release();
  World::Current().Schedule(state);
  state->Resume();
  // A routine that ended without waiting is not kept; its caller gets an empty handle.
  if (state->finished) return {};
  routines_.emplace_back(state);
  return routines_.back();
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) { handle.Stop(); }

void Behaviour::StopAllCoroutines() {
  // Moved out first, so that a Stop reaching back into this behaviour cannot change the list being
  // walked.
  auto routines = std::move(routines_);
  routines_.clear();
  for (const auto& r : routines) r.Stop();
}

}  // namespace engine
