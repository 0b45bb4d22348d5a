// Running an action later on the main thread, as a timed sequence of `owner`: it ends when
// the owner is destroyed or deactivated, or stops its sequences.
#pragma once

#include <functional>

#include "platform/engine/Component.h"

// Waits at least `delaySeconds` of game time, then runs `action` once; never inside the call.
engine::RoutineHandle ExecuteDelayed(engine::Behaviour& owner, std::function<void()> action, float delaySeconds);

// Waits `startDelaySeconds`, runs `action`, then again after every `intervalSeconds`, measured
// from the frame in which it last ran.
engine::RoutineHandle ExecuteWithInterval(engine::Behaviour& owner, std::function<void()> action,
                                          float startDelaySeconds, float intervalSeconds);
