#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace velmora {

struct EngineOptions {
  bool headless = true;
  uint64_t seed = 1;
  bool echoLog = false;  // print log lines to stderr as they are written
};

// The state of an asynchronous scene load; isDone turns true in the frame the new scene
// replaces the old one.
struct AsyncOperation {
  int buildIndex = -1;
  int64_t requestedFrame = 0;  // the load waits for one drawn frame, so a loading screen shows
  bool isDone = false;
  float progress = 0;
};

// One game: the world of objects, the frame loop, the clock, the log and the services.
// The engine constructed last on a thread is that thread's current engine.
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  static Engine& Current();
  static bool HasCurrent();

  EngineOptions options;
  Time time;
  Random random;
  Log log;
  RoutineScheduler routines;

  // --- objects ---
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  // Destroys at the end of the frame once `delay` scaled seconds have passed.
  void Destroy(GameObject* obj, float delay = 0);
  void Destroy(Component* c);
  void DontDestroyOnLoad(GameObject* obj);
  const std::vector<GameObject*>& roots() const { return roots_; }
  size_t objectCount() const { return objects_.size(); }
  template <class T>
  T* FindObjectOfType() const {
    const size_t lookup = LookupSlot<T>();
    if (KnownAbsent(lookup)) return nullptr;
    if (GameObject* o = FoundBefore(lookup))
      if (T* t = o->GetComponent<T>()) return t;
    const uint64_t kinds = KindsThatMayBe<T>();
    for (auto& o : objects_)
      if ((o->kinds_ & kinds) && o->activeInHierarchy_ && !o->destroyed_)
        if (T* t = o->GetComponent<T>()) {
          NoteFound(lookup, *o);
          return t;
        }
    NoteAbsent(lookup);
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    const size_t lookup = LookupSlot<T>();
    if (KnownAbsent(lookup)) return out;
    const uint64_t kinds = KindsThatMayBe<T>();
    for (auto& o : objects_)
      if ((o->kinds_ & kinds) && o->activeInHierarchy_ && !o->destroyed_)
        o->AppendComponents(out);
    if (out.empty()) NoteAbsent(lookup);
    return out;
  }
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // Finds a root object by name, or a path "/Root/Child".
  GameObject* Find(std::string_view path) const;

  // While suspended, new components wait for AwakeTree (used by loaders so that every
  // field and reference is in place before any Awake).
  void SuspendAwake() { ++suspendAwake_; }
  void ResumeAwake() { --suspendAwake_; }
  void AwakeTree(GameObject* root);

  // --- scenes ---
  std::vector<std::string> buildScenes;  // scene file per build index
  // Builds the scene with this build index into the world; false with a logged error.
  std::function<bool(Engine&, int buildIndex)> sceneBuilder;
  int activeSceneIndex = -1;
  std::string activeSceneName;
  bool HasScene(int buildIndex) const;
  // Replaces the scene at the end of the current frame.
  void LoadScene(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  // Builds a scene now, outside the frame (the program's first scene, tests).
  bool LoadSceneImmediately(int buildIndex);
  int sceneLoads = 0;  // scenes that have replaced another, for tests and stats

  // --- the frame ---
  void Tick(float dt);
  bool quitRequested = false;

  // --- services ---
  template <class S, class... A>
  S* AddService(A&&... args) {
    auto s = std::make_unique<S>(*this, std::forward<A>(args)...);
    S* raw = s.get();
    servicesByType_[typeid(S)] = raw;
    services_.push_back(std::move(s));
    return raw;
  }
  template <class S>
  S* GetService() const {
    auto it = servicesByType_.find(typeid(S));
    return it == servicesByType_.end() ? nullptr : static_cast<S*>(it->second);
  }
  // Registers a service under an interface type too.
  template <class I>
  void ProvideAs(I* service) {
    servicesByType_[typeid(I)] = service;
  }

  // --- dispatch used by services ---
  void DispatchTriggerEnter(GameObject& obj, Collider& other);
  void DispatchTriggerExit(GameObject& obj, Collider& other);
  void DispatchVisibility(GameObject& obj, bool visible);
  // Grows whenever an object may have gained or lost a visibility listener.
  uint64_t visibilityListenerChanges() const { return visibilityListenerChanges_; }
  void ForEachGUI(const std::function<void(Component&)>& fn);

 private:
  friend class GameObject;
  friend class Component;
  void AttachComponent(GameObject& go, Component& c);
  void AwakeComponent(Component& c);
  void ActivationChanged(GameObject& go, bool nowActive);
  void RunStartPhase();
  void RunList(std::vector<Component*>& list, void (Component::*hook)());
  void ProcessDestructions();
  void DestroyNow(GameObject* obj);
  // The last callbacks of a component going away: OnDisable if its OnEnable ran, then
  // OnDestroy; a component that never woke gets neither.
  static void RunEndCallbacks(Component& c);
  // RunEndCallbacks, then its routines stopped and its scheduled calls cancelled.
  void EndComponent(Component& c);
  void ReplaceScene(int buildIndex);
  void CompactLists();

  // A search that found nothing finds nothing again until a component is attached or an
  // object becomes active (destruction only takes away). Scripts ask every frame for a boss
  // or a kind of projectile that most scenes never have, each time over every object.
  template <class T>
  static size_t LookupSlot() {
    static const size_t slot = nextLookupSlot_.fetch_add(1, std::memory_order_relaxed);
    return slot;
  }
  bool KnownAbsent(size_t lookup) const { return lookup < absentAt_.size() && absentAt_[lookup] == findable_; }
  void NoteAbsent(size_t lookup) const {
    if (lookup >= absentAt_.size()) absentAt_.resize(lookup + 1, 0);
    absentAt_[lookup] = findable_;
  }
  // The object a scan found first, while nothing has become findable since: no object before
  // it can have gained a component or come on, so while it is still on and still holds one,
  // it is still the first. Objects are only ever added at the end of the list.
  GameObject* FoundBefore(size_t lookup) const {
    if (lookup >= foundAt_.size() || foundAt_[lookup].findable != findable_) return nullptr;
    GameObject* o = foundAt_[lookup].object.get();
    return o && o->activeInHierarchy_ && !o->destroyed_ ? o : nullptr;
  }
  void NoteFound(size_t lookup, GameObject& o) const {
    if (lookup >= foundAt_.size()) foundAt_.resize(lookup + 1);
    foundAt_[lookup] = {findable_, Ref<GameObject>(&o)};
  }
  // The kinds (GameObject::KindOf) of component an object here might hold that could be a
  // T: those of every type ever attached here and not yet known not to be one, and the
  // components cast the slow way. The searches pass over objects holding none of these
  // without looking at their components.
  template <class T>
  uint64_t KindsThatMayBe() const {
    const std::vector<std::ptrdiff_t>& known = GameObject::Adjustments<T>();
    uint64_t kinds = GameObject::SLOW_KIND;
    for (size_t id = 0; id < attachedTypes_.size(); ++id)
      if (attachedTypes_[id] && (id >= known.size() || known[id] != GameObject::NOT_A_T))
        kinds |= GameObject::KindBit(static_cast<int>(id));
    return kinds;
  }
  static std::atomic<size_t> nextLookupSlot_;
  std::vector<char> attachedTypes_;  // by type id: a component of the type was attached here
  uint64_t visibilityListenerChanges_ = 0;
  uint64_t findable_ = 1;                     // grows when a component may have become findable
  mutable std::vector<uint64_t> absentAt_;  // by lookup slot: the findable_ its type was absent at
  struct Found {
    uint64_t findable = 0;  // the findable_ it was found at
    Ref<GameObject> object;
  };
  mutable std::vector<Found> foundAt_;  // by lookup slot: where FindObjectOfType found its type

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Component*> updateList_, fixedList_, lateList_, guiList_;
  struct PendingDestroy {
    Ref<GameObject> obj;
    Ref<Component> component;
    double at;
  };
  std::vector<PendingDestroy> destroyQueue_;
  bool listsDirty_ = false;
  int suspendAwake_ = 0;
  int pendingScene_ = -1;
  std::vector<std::shared_ptr<AsyncOperation>> pendingAsync_;
  std::vector<std::unique_ptr<EngineService>> services_;
  std::unordered_map<std::type_index, void*> servicesByType_;
  Engine* previous_ = nullptr;
};

}  // namespace velmora
