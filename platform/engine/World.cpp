/*
 * Runs the application frame by frame: Step samples the clock, carries out a requested scene
 * change, then works through input, finished requests, behaviours, timed routines and animations
 * in a fixed order. Components, routines and requests enter the lists it walks through Register,
 * Schedule and Track, often while a walk is in progress, so the walks use a count or a copy taken
 * beforehand. Removed behaviours leave null slots, and retired objects stay owned until the step
 * ends. Between steps, IdleSeconds combines the wake flag, pending work and requested times into
 * how long the front end may sleep.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "core/Log.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/Http.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"

namespace engine {
namespace {

World* currentWorld = nullptr;

constexpr double kForever = std::numeric_limits<double>::infinity();
// Set by Wake from any thread, taken by the next IdleSeconds.
std::atomic<bool> woken{false};
// Held while the waker runs, so that once SetWaker has replaced it no thread still calls the
// old one (whose front end may be going away).
std::mutex wakerLock;
void (*waker)() = nullptr;

// The function-local static is built on first use, so a hook can be added during static
// initialisation of another source file, whatever the order.
std::vector<void (*)()>& StartHooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}

template <class T>
void Remove(std::vector<T*>& list, const Component& c) {
  std::erase_if(list, [&c](T* t) { return static_cast<const Component*>(t) == &c; });
}

// The dynamic cast picks the lists, so a component that is both a behaviour and a collider lands
// in both.
template <class T>
void AddIf(std::vector<T*>& list, Component& c) {
  if (auto* t = dynamic_cast<T*>(&c)) list.push_back(t);
}

// A std::exception ends only this behaviour's step: it is logged and the caller's loop goes on
// with the next one. Other thrown types pass through.
void Guarded(const char* step, Behaviour& behaviour, void (*call)(Behaviour&)) {
  try {
    call(behaviour);
  } catch (const std::exception& e) {
    zolb::core::Log::Exception(std::string(step) + " of " + behaviour.object().name +
                               " failed: " + e.what());
  }
}

}  // namespace

World::World(std::unique_ptr<FrameClock> clock) : clock_(std::move(clock)), wakeAt_(kForever) {
  if (currentWorld) throw std::logic_error("only one World may exist at a time");
  currentWorld = this;
  woken.store(false);  // a wake of an earlier world is none of this one's
}

World::~World() {
  // Scene objects unregister from this world as they go, so they go first.
  auto roots = std::move(roots_);
  // The list was moved out first, so an object that looks itself up in roots_ while going finds an
  // empty list, not one half cleared.
  roots.clear();
  auto persistent = std::move(persistent_);
  persistent.clear();
  retired_.clear();
  routines_.clear();
  for (auto& request : requests_) request->Abandon();
  requests_.clear();
  // Cleared last, because Current() must still answer while the objects above are going.
  currentWorld = nullptr;
}

World& World::Current() {
  if (!currentWorld) throw std::logic_error("no World exists");
  return *currentWorld;
}

bool World::Exists() { return currentWorld != nullptr; }

void World::SetScreenSize(int width, int height) {
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
}

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
  builders_[name] = std::move(builder);
}

bool World::HasScene(const std::string& name) const { return builders_.contains(name); }

// Only records the wish; SwitchScene acts on it in the next Step. A second load before then
// replaces the first together with its hand-over, while an unknown name leaves an earlier request
// standing.
void World::LoadScene(const std::string& name, std::any handOver) {
  if (!HasScene(name)) {
    zolb::core::Log::Exception("Unknown scene " + name);
    return;
  }
  pendingScene_ = name;
  pendingHandOver_ = std::move(handOver);
}

void World::DontDestroyOnLoad(SceneObject& root) {
  if (root.parent()) root.SetParent(nullptr);
  auto it = std::find_if(roots_.begin(), roots_.end(),
                         [&root](const auto& r) { return r.get() == &root; });
  // Already persistent, or not registered as a root: there is nothing to move.
  if (it == roots_.end()) return;
  // Copied before the erase, so that the object has an owner throughout.
  persistent_.push_back(*it);
  roots_.erase(it);
}

// Persistent objects are searched first and so win over scene objects of the same name; each root
// is tested before its descendants.
SceneObject* World::Find(const std::string& name) const {
  for (const auto* list : {&persistent_, &roots_})
    for (const auto& root : *list) {
      if (root->name == name) return root.get();
      if (auto* found = root->FindChild(name)) return found;
    }
  return nullptr;
}

void World::AddRoot(std::shared_ptr<SceneObject> object) { roots_.push_back(std::move(object)); }

// Hands the list's ownership to the caller, who must keep the result for as long as the object is
// needed; null means it was not a root.
std::shared_ptr<SceneObject> World::DetachRoot(SceneObject& object) {
  for (auto* list : {&roots_, &persistent_}) {
    auto it = std::find_if(list->begin(), list->end(),
                           [&object](const auto& r) { return r.get() == &object; });
    if (it != list->end()) {
      auto self = *it;
      list->erase(it);
      return self;
    }
  }
  return nullptr;
}

void World::Retire(std::shared_ptr<SceneObject> object) { retired_.push_back(std::move(object)); }

void World::Register(Component& c) {
  AddIf(behaviours_, c);
  AddIf(cameras_, c);
  AddIf(canvases_, c);
  AddIf(sprites_, c);
  AddIf(worldTexts_, c);
  AddIf(colliders_, c);
}

void World::Unregister(Component& c) {
  // Behaviours are nulled, not erased, because the frame loop may be walking the list.
  for (auto& b : behaviours_)
    if (static_cast<Component*>(b) == &c) b = nullptr;
  Remove(cameras_, c);
  Remove(canvases_, c);
  Remove(sprites_, c);
  Remove(worldTexts_, c);
  Remove(colliders_, c);
  input_.Forget(c);
}

void World::Schedule(std::shared_ptr<RoutineState> routine) { routines_.push_back(std::move(routine)); }

void World::Track(std::shared_ptr<HttpRequest> request) { requests_.push_back(std::move(request)); }

Camera* World::mainCamera() const {
  for (auto* camera : cameras_)
    if (camera->isActiveAndEnabled()) return camera;
  return nullptr;
}

bool World::AddStartHook(void (*hook)()) {
  StartHooks().push_back(hook);
  return true;
}

void World::RunStartHooks() {
  for (auto hook : StartHooks()) hook();
}

// frameIndex_ begins at -1, so the first step is frame 0 and has a delta of 0 instead of a jump
// from time 0 to the clock's first value.
void World::Step() {
  ++frameIndex_;
  const double now = clock_->Sample(frameIndex_);
  deltaTime_ = frameIndex_ == 0 ? 0.0f : static_cast<float>(now - time_);
  time_ = now;
  SwitchScene();
  input_.Route();
  DeliverRequests();
  RunUpdates(true);
  RunStartSteps();
  RunUpdates(false);
  ResumeRoutines();
  tweens_.Advance(deltaTime_, frameIndex_);
  // Null slots are swept only here, after the last walk by index; erasing earlier would shift
  // entries under a running loop.
  std::erase(behaviours_, nullptr);
  retired_.clear();
}

double World::IdleSeconds() {
  // The flag is tested first so that it is consumed even when another reason also asks for a
  // frame.
  if (woken.exchange(false) || pendingScene_ || input_.HasPending() || tweens_.HasRunning()) {
    wakeAt_ = kForever;
    return 0;
  }
  // With time_ at 10, a WakeAt of 10.5 and a routine due at 12, the answer is 0.5. A time already
  // past gives 0, and with no request it stays infinite.
  double next = std::exchange(wakeAt_, kForever);  // asked anew in each frame
  for (const auto& routine : routines_) next = std::min(next, routine->WakeTime());
  return std::max(0.0, next - time_);
}

// The flag is set before the waker runs, so a front end roused by it finds the flag in
// IdleSeconds. The waker must not call Wake or SetWaker itself, as the lock is not recursive.
void World::Wake() {
  woken.store(true);
  std::lock_guard lock(wakerLock);
  if (waker) waker();
}

void World::SetWaker(void (*wake)()) {
  std::lock_guard lock(wakerLock);
  waker = wake;
}

void World::SwitchScene() {
  if (!pendingScene_) return;
  // Emptied before the builder runs, so a builder may itself call LoadScene; that load then waits
  // for the next frame.
  const std::string name = std::exchange(pendingScene_, std::nullopt).value();
  // The scene's animations end with it, as its timed sequences do: a callback of one would
  // otherwise run on the views that have just been destroyed.
  tweens_.KillAll();
  // Destroy may change roots_ without disturbing the loop over old, which also shares ownership of
  // the former roots until this function returns.
  auto old = std::move(roots_);
  roots_.clear();
  for (auto& root : old) root->Destroy();
  retired_.clear();
  sceneName_ = name;
  // Set before the builder is called, because the builder reads it.
  sceneHandOver_ = std::exchange(pendingHandOver_, {});
  try {
    builders_.at(name)(*this);
  } catch (const std::exception& e) {
    zolb::core::Log::Exception("Building scene " + name + " failed: " + e.what());
  }
}

void World::RunStartSteps() {
  // Start may register behaviours and make the vector reallocate, hence the index and the fixed
  // count. Newcomers get their Start in the next frame.
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    if (!b || b->started_ || !b->isActiveAndEnabled()) continue;
    // Set before the call, so a Start that throws is not repeated; Update still runs afterwards.
    b->started_ = true;
    Guarded("Start", *b, [](Behaviour& x) { x.Start(); });
  }
}

void World::EndRun() {
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Behaviour* b = behaviours_[i]; b && b->isActiveAndEnabled()) b->OnApplicationQuit();
}

// An updateOrder of -1 runs in the early pass, 0 or more in the later one. A behaviour registered
// during the start steps is not yet started, so the later pass skips it.
void World::RunUpdates(bool early) {
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    if (!b || (b->updateOrder < 0) != early || !b->isActiveAndEnabled()) continue;
    if (early && !b->started_) {  // early ones start just before their first step
      b->started_ = true;
      Guarded("Start", *b, [](Behaviour& x) { x.Start(); });
    }
    if (b->started_) Guarded("Update", *b, [](Behaviour& x) { x.Update(); });
  }
}

void World::ResumeRoutines() {
  // The copy lets a resumed routine schedule others, which are first looked at in the next frame,
  // and keeps each routine alive during its own Resume.
  const auto current = routines_;
  for (const auto& routine : current)
    if (routine->ReadyToResume(frameIndex_)) routine->Resume();
  std::erase_if(routines_, [](const auto& r) { return r->finished; });
}

void World::DeliverRequests() {
  // Copied because a completion may send a new request and so add to requests_.
  const auto current = requests_;
  for (const auto& request : current) request->DeliverIfFinished();
  std::erase_if(requests_, [](const auto& r) { return r->isDone(); });
}

}  // namespace engine
