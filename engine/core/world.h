#pragma once

// The world: every live scene object, the loaded scene and the objects kept alive across loads,
// game time, the shared random source, the stored settings and the frame loop.
//
// One frame, in order:
//   pending Starts → fixed steps (0..n of 0.02 s game time, at most 64 a frame: FixedUpdate, then
//   each system's fixed step, where physics steps and reports contacts) → pending Starts → Update →
//   systems' frame step (navigation agents, animation) → routines → LateUpdate → interface pass →
//   render hook →
//   end of frame: stored-settings commit (a failure is reported on stderr, once, and retried each
//   frame), destroyed objects removed, a requested scene load.
//
// Creation of objects (a scene load or a clone) runs Awake, then OnEnable, object by object in
// hierarchy order; a scene load then raises sceneLoaded, and Start runs just before each
// behaviour's first Update.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/clone_pool.h"
#include "engine/core/event.h"
#include "engine/core/frame_profile.h"
#include "engine/core/game_object.h"
#include "engine/core/project_settings.h"
#include "engine/core/time.h"
#include "engine/random/random.h"
#include "engine/routines/routine_runner.h"
#include "engine/settings/settings_store.h"

namespace engine {

class Behaviour;

struct Scene {
  std::string name;
  // In order. A deque, so that tearing a scene down root by root, front first, stays linear.
  std::deque<GameObject*> roots;
  bool keptAlive = false;
};

// A problem found in content, as the loader and the validator report it:
// "content/scenes/floor.json: Rooms/Room3/Area.minimumWaves: expected an integer, got "two"".
struct ContentError {
  std::string file;     // relative to the content folder's parent, e.g. "content/scenes/floor.json"
  std::string where;    // object path, component and field; empty for file-level problems
  std::string message;
  int line = 0;         // for JSON syntax errors
  std::string ToString() const;
};

// Where scenes come from: the content library, or a test.
class SceneSource {
public:
  virtual ~SceneSource() = default;
  virtual bool HasScene(std::string_view name) const = 0;
  // Creates the scene's objects in `world` as roots of its loading scene, without running any
  // lifecycle; the world wakes them afterwards. Problems go to `errors`.
  virtual void BuildScene(std::string_view name, World& world, std::vector<ContentError>& errors) = 0;
};

// Engine layers that take part in the frame (physics, navigation, animation, audio).
class WorldSystem {
public:
  virtual ~WorldSystem() = default;
  virtual void FixedStep(float /*dt*/) {}       // after every FixedUpdate pass
  virtual void FrameStep(float /*dt*/) {}       // after Update, before routines
  virtual void LateFrameStep() {}               // after LateUpdate
  virtual void SceneLoaded(const Scene& /*scene*/) {}  // after a scene's objects are awake, before sceneLoaded
  // The part of the frame its steps count to when the frame is profiled.
  virtual FramePart framePart() const { return FramePart::Other; }
};

struct WorldOptions {
  std::optional<uint64_t> seed;             // clock-seeded when absent
  SceneSource* scenes = nullptr;            // not owned
  ProjectSettings project;
  std::unique_ptr<SettingsStore> settings;  // an in-memory store when absent
};

class World {
public:
  explicit World(WorldOptions options = {});
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  // --- objects -------------------------------------------------------------------------------
  // A new, active, empty object at the root of the loaded scene (or under `parent`).
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Clones an object or template with its whole hierarchy. References that point inside the
  // copied hierarchy are remapped to the copy; all others are kept. The clone keeps its
  // original's name and is woken (Awake, OnEnable) before this returns.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                          Transform* parent = nullptr);
  // Gives the original (a template, or an object of this world) a pool of clones (clone_pool.h)
  // holding at least `count` copies ready: from now on its destroyed clones go back to the pool,
  // and Instantiate takes from it before it copies anew. Made while a floor loads, so that a
  // fight takes nothing from the heap. Does nothing for an object of another world.
  void WarmClones(const GameObject& original, size_t count);
  // Clones of the template ready in its pool.
  size_t readyClones(const GameObject& original) const { return clonePool_.parkedCount(original); }
  // Ends the original's pool: what it holds is freed, and so are its clones when destroyed.
  void ForgetClones(const GameObject& original) { clonePool_.Forget(original); }
  // Marks for removal at the end of the frame, after OnDisable and OnDestroy.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  // Keeps the object's root alive across scene loads.
  void DontDestroyOnLoad(GameObject& object);

  // --- lookups (active objects only; kept-alive objects first, then the loaded scene, each in
  // hierarchy order: depth first, parent before children, children in order) -----------------
  GameObject* Find(std::string_view name) const;  // a name, or a path "Canvas/Panel"
  GameObject* FindWithTag(std::string_view tag) const;
  void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    VisitObjects([&](GameObject& o) {
      if (!includeInactive && !o.activeInHierarchy()) return true;
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  // Every object in lookup order, inactive ones included; stop by returning false.
  void VisitObjects(const std::function<bool(GameObject&)>& visit) const;
  size_t objectCount() const { return objects_.size(); }

  // --- scenes --------------------------------------------------------------------------------
  // Loads at the end of this frame. False if no such scene exists.
  bool LoadScene(std::string_view name);
  // Loads now: destroys every object that is not kept alive, builds the new scene, wakes its
  // objects and raises sceneLoaded. False (with the problems in lastLoadErrors) on bad content.
  bool LoadSceneNow(std::string_view name);
  const Scene& activeScene() const { return activeScene_; }
  const Scene& keptAliveScene() const { return keptAlive_; }
  const std::vector<ContentError>& lastLoadErrors() const { return lastLoadErrors_; }
  Event<const Scene&> sceneLoaded;

  // --- frame ---------------------------------------------------------------------------------
  // One frame of `unscaledDeltaNs` real time.
  void RunFrame(int64_t unscaledDeltaNs);
  // Calls OnApplicationQuit on every live behaviour and commits the stored settings.
  void Quit();
  bool quitRequested() const { return quitRequested_; }
  // True while RunFrame runs: what is written then comes from the game itself, not from outside.
  bool inFrame() const { return inFrame_; }
  void RequestQuit() { quitRequested_ = true; }
  std::function<void()> renderHook;  // the renderer draws here; headless runs leave it empty
  // Each frame from now on adds its parts' times to `profile` (none stops it). The benchmark's.
  void ProfileInto(FrameProfile* profile) { profile_ = profile; }

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  // Draws for looks only (particles' directions and lifetimes), apart from the shared source, so
  // a change to an effect never changes how a seeded run plays.
  Random& effectsRandom() { return effectsRandom_; }
  SettingsStore& settings() { return *settings_; }
  const ProjectSettings& project() const { return project_; }
  RoutineRunner& routines() { return routines_; }

  template <class T>
  T* AddSystem(std::unique_ptr<T> system) {
    T* raw = system.get();
    systems_.push_back(std::move(system));
    return raw;
  }
  // Components ask for their system as they wake, so the system found for a type is remembered:
  // systems are only ever added, so the first that is a T stays the first.
  template <class T>
  T* system() const {
    const size_t slot = SystemSlot<T>();
    if (slot < foundSystems_.size() && foundSystems_[slot]) return static_cast<T*>(foundSystems_[slot]);
    for (const auto& s : systems_) {
      if (auto* t = dynamic_cast<T*>(s.get())) {
        if (slot >= foundSystems_.size()) foundSystems_.resize(slot + 1, nullptr);
        foundSystems_[slot] = t;
        return t;
      }
    }
    return nullptr;
  }

  // --- used by the engine's own parts ------------------------------------------------------------
  // While building, new objects and components are not woken; EndBuild wakes nothing either:
  // the builder calls Wake on the roots it made.
  void BeginBuild() { ++building_; }
  void EndBuild() { --building_; }
  bool building() const { return building_ > 0; }
  void Wake(GameObject& root);
  GameObject* AdoptObject(std::unique_ptr<GameObject> object, Transform* parent);
  // The transforms the physics world keeps records on that moved (or had an ancestor move) since
  // it last read them, each once; the physics world reads and clears it (Transform::AddPhysicsWatcher).
  const std::vector<Transform*>& physicsMoves() const { return physicsMoves_; }
  void ClearPhysicsMoves();

private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend class Behaviour;

  void ActivateObject(GameObject& object);
  void DeactivateObject(GameObject& object);
  void EnableComponent(Component& component);
  void DisableComponent(Component& component);
  void AwakeComponent(Component& component);
  void QueueStart(Behaviour& behaviour);
  void RunPendingStarts();
  void RunFixedSteps();
  template <class F>
  void ForEachBehaviour(F&& call);
  template <class F>
  void ForEachSystem(F&& call);
  // Runs `work`, adding its time to `part` of the profile when there is one.
  template <class F>
  void Timed(FramePart part, F&& work);
  // Commits the frame's settings; a failure is reported once, when it starts, and again when
  // saving works once more. Pending writes are kept and tried again every frame.
  void CommitSettings();
  void RemoveDestroyed();
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  // Strikes a behaviour about to be freed off the update and start lists.
  void Forget(Behaviour& behaviour);
  void CompactBehaviours();
  void DestroyRoots(Scene& scene);
  GameObject* CloneIntoWorld(const GameObject& original, Transform* parent,
                             const std::pair<Vector3, Quaternion>* pose);
  // A clone of the template from its pool, placed under `parent` (or at the root) with the
  // template's values, not yet woken; none when the pool holds no copy.
  GameObject* TakeReadyClone(const GameObject& original, Transform* parent);
  // Sends a pooled clone being destroyed back to its pool, after its callbacks have run; false
  // (and nothing done) when it no longer has its template's shape. `subtree` is what was listed
  // for destruction.
  // Active flags as a new clone of `original` under a parent of that state has them.
  void SetActiveFlags(const GameObject& original, GameObject& copy, bool parentActive);
  bool ParkClone(GameObject& root, const std::vector<GameObject*>& subtree);
  // Takes the object out of the world's list, to be freed or pooled.
  std::unique_ptr<GameObject> ReleaseObject(GameObject& object);
  void RemoveRoot(GameObject& object);
  void AddRoot(GameObject& object, Scene& scene);
  // A small number for each system type asked for, the same in every world.
  template <class T>
  static size_t SystemSlot() {
    static const size_t slot = systemSlots_++;
    return slot;
  }
  inline static size_t systemSlots_ = 0;

  ProjectSettings project_;
  SceneSource* scenes_;
  std::unique_ptr<SettingsStore> settings_;
  Time time_;
  Random random_;
  Random effectsRandom_;
  RoutineRunner routines_;
  std::vector<std::unique_ptr<WorldSystem>> systems_;
  mutable std::vector<void*> foundSystems_;  // by SystemSlot: the system system<T>() found, as a T*

  // Before the objects, so it outlives them: a transform destroyed takes itself off it.
  std::vector<Transform*> physicsMoves_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  // After the objects: what it holds is out of the world's list, and goes before the world does.
  ClonePool clonePool_;
  bool tearingDown_ = false;  // the world is going: clones are freed, not pooled
  Scene keptAlive_{"DontDestroyOnLoad", {}, true};
  Scene activeScene_;
  std::vector<Behaviour*> behaviours_;      // woken behaviours, in the order they woke; null once gone
  std::vector<Behaviour*> pendingStarts_;   // null once gone
  size_t forgottenBehaviours_ = 0;          // null entries of behaviours_
  int iteratingBehaviours_ = 0;             // passes over behaviours_ under way: no compaction then
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::optional<std::string> requestedScene_;
  std::vector<ContentError> lastLoadErrors_;
  int building_ = 0;
  bool quitRequested_ = false;
  bool inFrame_ = false;
  FrameProfile* profile_ = nullptr;
  bool quitDone_ = false;
  bool settingsSaving_ = true;  // the last commit succeeded
};

}  // namespace engine
