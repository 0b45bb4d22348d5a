// The running application as the scenes see it: the current scene's objects, the objects that
// survive scene changes, the frame clock, the registered scene builders, and the per-frame
// order of work. The front end (SDL window or a test) feeds input and draws; everything here
// runs on the main thread.
#pragma once

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Input.h"
#include "platform/engine/Tween.h"

namespace engine {

class SceneObject;
class Component;
class Behaviour;
class Camera;
class Canvas;
class Collider2D;
class SpriteRenderer;
class WorldText;
class HttpRequest;
struct RoutineState;

class World {
 public:
  using SceneBuilder = std::function<void(World&)>;

  explicit World(std::unique_ptr<FrameClock> clock = std::make_unique<FixedStepClock>());
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world of this process; scene code reaches the engine through it.
  static World& Current();
  static bool Exists();

  // Frame clock values of the current frame.
  double time() const { return time_; }
  float deltaTime() const { return deltaTime_; }
  int64_t frameCount() const { return frameIndex_; }

  // Window size in pixels; the front end sets it before each frame.
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void SetScreenSize(int width, int height);

  Input& input() { return input_; }
  TweenManager& tweens() { return tweens_; }

  // Scenes: builders by name; a load takes effect at the start of the next frame. A load may
  // hand the scene what it shows (a game, say): its builder reads it from sceneHandOver(),
  // which holds it while the scene lives; a scene loaded by name alone is handed nothing.
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const;
  void LoadScene(const std::string& name, std::any handOver = {});
  const std::any& sceneHandOver() const { return sceneHandOver_; }
  const std::string& sceneName() const { return sceneName_; }
  // Keeps a root object (and its descendants) alive across scene changes.
  void DontDestroyOnLoad(SceneObject& root);
  const std::vector<std::shared_ptr<SceneObject>>& roots() const { return roots_; }
  SceneObject* Find(const std::string& name) const;

  // One frame: clock, scene switch, input routing, completed requests, the early every-frame
  // steps (the dispatcher's), start steps, every-frame steps, timed sequences, animations.
  // Drawing is the front end's, after this.
  void Step();
  // Tells every live behaviour that the run ends; the front end calls it once, after its last
  // frame.
  void EndRun();
  // Code that must run when the application starts (before the first scene): start hooks
  // registered by libraries, run by the front end once.
  static bool AddStartHook(void (*hook)());
  static void RunStartHooks();
  // Idle frames: a front end may sleep between frames while nothing moves. IdleSeconds, asked
  // after a frame, tells how long the world needs no step: 0 for the next frame at once,
  // infinity until input or a wake. Code that watches the clock in its every-frame step asks
  // in each frame for the frame it needs next with WakeAt (KeepAwake: the next one); the
  // answer takes the requests made since the last one. Work that ends outside a
  // frame (another thread, a browser callback) calls Wake, which any thread may call; the front
  // end that sleeps installs with SetWaker how it is woken.
  void WakeAt(double time) { wakeAt_ = std::min(wakeAt_, time); }
  void KeepAwake() { WakeAt(time_); }
  double IdleSeconds();
  static void Wake();
  static void SetWaker(void (*waker)());
  // Asks the front end to end the run.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  Camera* mainCamera() const;
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  const std::vector<SpriteRenderer*>& sprites() const { return sprites_; }
  const std::vector<WorldText*>& worldTexts() const { return worldTexts_; }
  const std::vector<Collider2D*>& colliders() const { return colliders_; }

  // Engine-internal registration, done by components and requests themselves.
  void AddRoot(std::shared_ptr<SceneObject> object);
  std::shared_ptr<SceneObject> DetachRoot(SceneObject& object);
  void Retire(std::shared_ptr<SceneObject> object);
  void Register(Component& component);
  void Unregister(Component& component);
  void Schedule(std::shared_ptr<RoutineState> routine);
  void Track(std::shared_ptr<HttpRequest> request);

 private:
  void SwitchScene();
  void RunStartSteps();
  void RunUpdates(bool early);
  void ResumeRoutines();
  void DeliverRequests();
  static void ResumeOne(RoutineState& routine);

  std::unique_ptr<FrameClock> clock_;
  double time_ = 0;
  float deltaTime_ = 0;
  int64_t frameIndex_ = -1;
  int screenWidth_ = 1280, screenHeight_ = 720;
  Input input_;
  TweenManager tweens_;
  bool quitRequested_ = false;
  double wakeAt_;  // the earliest time asked for by WakeAt; infinity when none

  std::map<std::string, SceneBuilder> builders_;
  std::optional<std::string> pendingScene_;
  std::any pendingHandOver_, sceneHandOver_;
  std::string sceneName_;
  std::vector<std::shared_ptr<SceneObject>> roots_;
  std::vector<std::shared_ptr<SceneObject>> persistent_;
  std::vector<std::shared_ptr<SceneObject>> retired_;

  std::vector<Behaviour*> behaviours_;
  std::vector<Camera*> cameras_;
  std::vector<Canvas*> canvases_;
  std::vector<SpriteRenderer*> sprites_;
  std::vector<WorldText*> worldTexts_;
  std::vector<Collider2D*> colliders_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<std::shared_ptr<HttpRequest>> requests_;
};

// Short forms for scene code: the frame clock of the current world.
struct Time {
  static double time() { return World::Current().time(); }
  static float deltaTime() { return World::Current().deltaTime(); }
  static int64_t frameCount() { return World::Current().frameCount(); }
};

}  // namespace engine
