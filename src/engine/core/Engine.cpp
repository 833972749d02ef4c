/*
 * Runs one game world: it owns the objects, wakes and starts their components, drives each frame
 * and tears things down. A component enters through AttachComponent, is woken at once or later by
 * AwakeTree or ActivationChanged, joins the hook lists its callback bits ask for, and gets Start
 * from the next start phase. Tick then calls the hooks in a fixed order, with the services' steps
 * between them. Destruction has two stages: a destroyed_ flag that makes loops skip the item, then
 * ProcessDestructions, which runs the last callbacks and frees the memory. Scene changes use that
 * same queue before the new scene is built.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

namespace velmora {

namespace {
thread_local Engine* current = nullptr;
}

Engine::Engine(EngineOptions opts) : options(opts), random(opts.seed) {
  log.echo = opts.echoLog;
  // Engines on one thread form a chain through previous_, and the destructor puts the earlier one
  // back, so nested engines must be destroyed in reverse order of construction.
  previous_ = current;
  current = this;
}

Engine::~Engine() {
  // Tear the world down without callbacks into services that are going away.
  routines.Clear();
  // Everything is flagged before the first callback runs, so a Destroy made from an OnDisable or
  // OnDestroy returns early instead of queueing work that would not be processed.
  for (auto& o : objects_) {
    o->destroyed_ = true;
    for (auto& c : o->components_) c->destroyed_ = true;
  }
  for (auto& o : objects_)
    for (auto& c : o->components_) RunEndCallbacks(*c);
  objects_.clear();
  services_.clear();
  current = previous_;
}

Engine& Engine::Current() {
  assert(current && "no engine on this thread");
  return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

// Slots are numbered across the whole program, one per searched type, while each engine keeps its
// own absentAt_ and foundAt_ tables indexed by them.
std::atomic<size_t> Engine::nextLookupSlot_{0};

GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* go = owned.get();
  // New objects must go at the end: FoundBefore relies on no later object being placed ahead of
  // one already found.
  objects_.push_back(std::move(owned));
  if (parent) {
    go->transform.parent_ = parent;
    parent->children_.push_back(&go->transform);
    // A child made under an inactive parent starts inactive, so components attached to it are not
    // woken until it becomes active.
    go->activeInHierarchy_ = parent->gameObject->activeInHierarchy_;
  } else {
    roots_.push_back(go);
  }
  return go;
}

void Engine::AttachComponent(GameObject& go, Component& c) {
  // Changing this count outdates every remembered search result, both hits and misses, because the
  // new component could alter either.
  ++findable_;
  if (c.type && c.type->id >= 0) {
    const auto id = static_cast<size_t>(c.type->id);
    // Grows the table to reach the id: with 3 entries and id 5 it becomes 6 long, and ids 3 and 4
    // read as never attached.
    if (id >= attachedTypes_.size()) attachedTypes_.resize(id + 1, 0);
    attachedTypes_[id] = 1;
  }
  if (suspendAwake_ == 0 && go.activeInHierarchy_ && !go.destroyed_) AwakeComponent(c);
}

void Engine::AwakeComponent(Component& c) {
  // Set before Awake runs, so an activation change made inside Awake does not wake the component a
  // second time.
  c.awoken_ = true;
  uint32_t m = c.type ? c.type->callbacks : 0;
  // A component joins its lists once, on waking. Disabling it does not take it out; the loops over
  // the lists skip it until it is enabled again.
  if (m & kUpdate) updateList_.push_back(&c);
  if (m & kFixedUpdate) fixedList_.push_back(&c);
  if (m & kLateUpdate) lateList_.push_back(&c);
  if (m & kOnGUI) guiList_.push_back(&c);
  pendingStart_.push_back(Ref<Component>(&c));
  c.Awake();
  // Checked after Awake because Awake may have disabled, deactivated or destroyed the component,
  // or already caused OnEnable through ActivationChanged.
  if (c.enabled_ && !c.enabledCalled_ && c.gameObject->activeInHierarchy_ && !c.destroyed_) {
    c.enabledCalled_ = true;
    c.OnEnable();
  }
}

void Engine::AwakeTree(GameObject* root) {
  if (!root || !root->activeInHierarchy_) return;
  // Goes by index and rereads the size, since an Awake may add components to this same object.
  // Parents wake before their children.
  for (size_t i = 0; i < root->components_.size(); ++i) {
    Component& c = *root->components_[i];
    if (!c.awoken_ && !c.destroyed_) AwakeComponent(c);
  }
  auto children = root->transform.children();
  for (Transform* t : children) AwakeTree(t->gameObject);
}

// Handles the components of this one object and does not descend to its children. Turning off also
// ends routines and scheduled calls, even for disabled components, and turning on again does not
// bring them back.
void Engine::ActivationChanged(GameObject& go, bool nowActive) {
  if (nowActive) ++findable_;
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    if (c.destroyed_) continue;
    if (nowActive) {
      if (!c.awoken_) {
        if (suspendAwake_ == 0) AwakeComponent(c);
      } else if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
      }
    } else {
      if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
      }
      routines.StopAll(c);
      routines.CancelCalls(c);
    }
  }
}

void Engine::Destroy(GameObject* obj, float delay) {
  if (!obj || obj->destroyed_) return;
  if (delay <= 0) {
    obj->destroyed_ = true;  // skipped by the rest of this frame
    destroyQueue_.push_back({Ref<GameObject>(obj), nullptr, time.time});
  } else {
    // With a delay the object stays fully alive until its time: 2 seconds asked at time 10 falls
    // due at 12. The clock is scaled, so a time scale of 0 holds it off.
    destroyQueue_.push_back({Ref<GameObject>(obj), nullptr, time.time + delay});
  }
}

void Engine::Destroy(Component* c) {
  if (!c || c->destroyed_) return;
  c->destroyed_ = true;
  // Its object's renderers stop being judged at once, as the callbacks skip it at once.
  if (c->type && (c->type->callbacks & kVisibility)) {
    --c->gameObject->visibilityListeners_;
    ++visibilityListenerChanges_;
  }
  destroyQueue_.push_back({nullptr, Ref<Component>(c), time.time});
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  GameObject* root = obj->transform.root()->gameObject;
  // The mark goes on the root because ReplaceScene looks only at roots; the whole tree around the
  // object therefore survives.
  root->persistent_ = true;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && !o->destroyed_ && o->tag == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && !o->destroyed_ && o->tag == tag) out.push_back(o.get());
  return out;
}

GameObject* Engine::Find(std::string_view path) const {
  if (!path.empty() && path[0] == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  // For "/Menu/Panel/Title" the root name is "Menu" and "Panel/Title" is searched below it. If
  // that fails, the next root of the same name is tried. Unlike the tag searches, inactive roots
  // count too.
  std::string_view rootName = path.substr(0, slash);
  for (GameObject* r : roots_) {
    if (r->destroyed_ || r->name != rootName) continue;
    if (slash == std::string_view::npos) return r;
    if (Transform* t = r->transform.Find(path.substr(slash + 1))) return t->gameObject;
  }
  return nullptr;
}

bool Engine::HasScene(int buildIndex) const {
  return buildIndex >= 0 && buildIndex < static_cast<int>(buildScenes.size()) && !buildScenes[buildIndex].empty();
}

// A build index with no scene is refused before anything is unloaded: the player stays in a
// working scene instead of an empty world.
void Engine::LoadScene(int buildIndex) {
  if (!HasScene(buildIndex)) {
    log.Error("no scene with build index " + std::to_string(buildIndex));
    return;
  }
  // Only the index is kept, so the last call in a frame wins.
  pendingScene_ = buildIndex;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  op->buildIndex = buildIndex;
  op->requestedFrame = time.frameCount;
  if (!HasScene(buildIndex)) {
    log.Error("no scene with build index " + std::to_string(buildIndex));
    op->isDone = true;  // nothing will load; waiting on it would never end
    return op;
  }
  pendingAsync_.push_back(op);
  return op;
}

bool Engine::LoadSceneImmediately(int buildIndex) {
  if (!HasScene(buildIndex)) {
    log.Error("no scene with build index " + std::to_string(buildIndex));
    return false;
  }
  ReplaceScene(buildIndex);
  return activeSceneIndex == buildIndex;
}

void Engine::ReplaceScene(int buildIndex) {
  for (auto& s : services_) s->BeforeSceneUnload();
  // Everything that does not survive scene loads goes now, with its callbacks.
  auto roots = roots_;
  for (GameObject* r : roots)
    if (!r->persistent_ && !r->destroyed_) {
      r->destroyed_ = true;
      destroyQueue_.push_back({Ref<GameObject>(r), nullptr, time.time});
    }
  // The old scene is gone before the builder runs. If the builder then fails, only persistent
  // roots remain and activeSceneIndex keeps its old value.
  ProcessDestructions();
  if (!sceneBuilder) {
    log.Error("no scene loader is installed");
    return;
  }
  if (sceneBuilder(*this, buildIndex)) {
    activeSceneIndex = buildIndex;
    ++sceneLoads;
    for (auto& s : services_) s->SceneLoaded();
  }
}

void Engine::RunStartPhase() {
  // Repeats so that objects made inside a Start run their own Start in this frame.
  while (!pendingStart_.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStart_);
    // Stable, so components of equal order start in the order they were woken. Dead references
    // sort as 0 and are skipped below.
    std::stable_sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
      int oa = a && a->type ? a->type->executionOrder : 0;
      int ob = b && b->type ? b->type->executionOrder : 0;
      return oa < ob;
    });
    bool ranAny = false;
    std::vector<Ref<Component>> waiting;
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c || c->destroyed_ || c->started_) continue;
      if (!c->enabled_ || !c->gameObject->activeInHierarchy_) {
        waiting.push_back(ref);  // starts once enabled and active
        continue;
      }
      c->started_ = true;
      ranAny = true;
      c->Start();
    }
    // Those still waiting go ahead of newer arrivals to keep their place. The two checks below end
    // the loop when only they are left; otherwise a single disabled component would keep it
    // spinning.
    pendingStart_.insert(pendingStart_.begin(), waiting.begin(), waiting.end());
    if (!ranAny) break;
    if (pendingStart_.size() == waiting.size()) break;  // nothing new arrived
  }
}

void Engine::RunList(std::vector<Component*>& list, void (Component::*hook)()) {
  // Index loop over a list that may grow; new components are not started yet and skip.
  for (size_t i = 0; i < list.size(); ++i) {
    // The raw pointer stays valid because destroyed components keep their memory until
    // ProcessDestructions, which clears them from the lists before freeing them.
    Component* c = list[i];
    if (c->destroyed_ || !c->started_ || !c->enabled_ || !c->gameObject->activeInHierarchy_ ||
        c->gameObject->destroyed_)
      continue;
    (c->*hook)();
  }
}

void Engine::Tick(float dt) {
  time.unscaledDeltaTime = dt;
  time.unscaledTime += dt;
  time.deltaTime = dt * time.timeScale;
  time.time += time.deltaTime;
  ++time.frameCount;
  routines.time = time.time;
  routines.frame = time.frameCount;

  for (auto& s : services_) s->PollInput();
  RunStartPhase();

  if (time.timeScale > 0) {
    // With steps of 0.02, an empty accumulator and a scaled frame of 0.05, two steps run and 0.01
    // carries over to the next frame.
    time.fixedAccumulator += time.deltaTime;
    float frameDelta = time.deltaTime;
    // A small tolerance keeps 0.02 steps from slipping a frame on float rounding.
    while (time.fixedAccumulator >= time.fixedDeltaTime - 1e-7) {
      time.fixedAccumulator -= time.fixedDeltaTime;
      // FixedUpdate reads the step length from deltaTime; the frame's own value is put back after
      // the loop, before Update needs it.
      time.deltaTime = time.fixedDeltaTime;
      RunList(fixedList_, &Component::FixedUpdate);
      for (auto& s : services_) s->FixedStep(time.fixedDeltaTime);
    }
    time.deltaTime = frameDelta;
  }

  RunList(updateList_, &Component::Update);
  routines.Tick();
  RunList(lateList_, &Component::LateUpdate);
  for (auto& s : services_) s->AfterRoutines(time.deltaTime);

  ProcessDestructions();
  // An asynchronous load replaces the scene at the end of the frame after the one that asked
  // for it: the frame between is drawn, with whatever loading screen the request put up.
  bool asyncDue = false;
  // A load requested in frame 10 is not due at the end of frame 10 but at the end of 11.
  for (auto& op : pendingAsync_) asyncDue |= op->requestedFrame < time.frameCount;
  if (pendingScene_ >= 0 || asyncDue) {
    int index = pendingScene_;
    // Both requests are taken out before the scene is replaced, so a load asked for by a callback
    // during the replacement waits for a later frame instead of being wiped.
    auto asyncOps = std::move(pendingAsync_);
    pendingAsync_.clear();
    pendingScene_ = -1;
    // A plain LoadScene takes precedence, then the latest asynchronous request. One scene loads,
    // yet all the operations taken here are marked done.
    if (index < 0 && !asyncOps.empty()) index = asyncOps.back()->buildIndex;
    ReplaceScene(index);
    for (auto& op : asyncOps) {
      op->isDone = true;
      op->progress = 1;
    }
  }
  for (auto& s : services_) s->EndOfFrame();
  if (!options.headless)
    for (auto& s : services_) s->Render();
  if (listsDirty_) CompactLists();
}

void Engine::ProcessDestructions() {
  // Destruction callbacks may destroy more; loop until the queue settles.
  while (true) {
    // Due entries are moved out first, because the callbacks may push onto destroyQueue_ while
    // this batch is being worked through.
    std::vector<PendingDestroy> due;
    for (auto it = destroyQueue_.begin(); it != destroyQueue_.end();) {
      bool gone = (it->obj.dangling() || (!it->obj && !it->component));
      if (gone) {
        it = destroyQueue_.erase(it);
        continue;
      }
      if (it->at <= time.time) {
        due.push_back(*it);
        it = destroyQueue_.erase(it);
      } else {
        ++it;
      }
    }
    if (due.empty()) break;
    for (auto& d : due) {
      if (GameObject* o = d.obj.get()) DestroyNow(o);
      if (Component* c = d.component.get()) {
        EndComponent(*c);
        c->lifeToken->alive = false;
        auto& comps = c->gameObject->components_;
        // The hook lists hold raw pointers, so they must drop this component before the erase
        // below frees it.
        CompactLists();
        comps.erase(std::remove_if(comps.begin(), comps.end(),
                                   [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                    comps.end());
      }
    }
    if (listsDirty_) CompactLists();
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->alive(); });
  }
}

void Engine::DestroyNow(GameObject* obj) {
  // Children first in the callbacks, so a child never outlives its parent's teardown.
  std::vector<GameObject*> subtree;
  // Parents enter subtree before their descendants, so walking it backwards reaches descendants
  // first: A with children B and C, and D under B, is collected as A, C, B, D and ended as D, B,
  // C, A.
  std::vector<GameObject*> stack{obj};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    subtree.push_back(g);
    for (Transform* c : g->transform.children()) stack.push_back(c->gameObject);
  }
  for (GameObject* g : subtree) {
    g->destroyed_ = true;
    for (auto& c : g->components_) c->destroyed_ = true;
  }
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* g = *it;
    for (size_t i = 0; i < g->components_.size(); ++i) EndComponent(*g->components_[i]);
  }
  if (Transform* p = obj->transform.parent_) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &obj->transform), sib.end());
    obj->transform.parent_ = nullptr;
  } else {
    obj->DetachFromRoots();
  }
  // References are cut only after all the callbacks have run, so the tree can still be reached
  // through them during OnDisable and OnDestroy. The memory goes later, in ProcessDestructions.
  for (GameObject* g : subtree) {
    g->lifeToken->alive = false;
    for (auto& c : g->components_) c->lifeToken->alive = false;
  }
  listsDirty_ = true;
}

void Engine::RunEndCallbacks(Component& c) {
  if (!c.awoken_) return;
  if (c.enabledCalled_) {
    // Cleared before the call so that OnDisable cannot be run again from within itself.
    c.enabledCalled_ = false;
    c.OnDisable();
  }
  c.OnDestroy();
}

void Engine::EndComponent(Component& c) {
  RunEndCallbacks(c);
  routines.StopAll(c);
  routines.CancelCalls(c);
}

// Erasing shifts the indexes RunList walks by, so this must not run in the middle of a hook loop.
// pendingStart_ needs no such pass, as it holds references that can be tested.
void Engine::CompactLists() {
  auto dead = [](Component* c) { return c->destroyed_; };
  std::erase_if(updateList_, dead);
  std::erase_if(fixedList_, dead);
  std::erase_if(lateList_, dead);
  std::erase_if(guiList_, dead);
  listsDirty_ = false;
}

void Engine::DispatchTriggerEnter(GameObject& obj, Collider& other) {
  if (!obj.activeInHierarchy_ || obj.destroyed_) return;
  for (size_t i = 0; i < obj.components_.size(); ++i) {
    Component& c = *obj.components_[i];
    // started_ is not asked for here, so a trigger can reach a component before its Start.
    if (!c.destroyed_ && c.enabled_ && c.type && (c.type->callbacks & kTriggerEnter)) c.OnTriggerEnter(other);
  }
}

void Engine::DispatchTriggerExit(GameObject& obj, Collider& other) {
  if (!obj.activeInHierarchy_ || obj.destroyed_) return;
  for (size_t i = 0; i < obj.components_.size(); ++i) {
    Component& c = *obj.components_[i];
    if (!c.destroyed_ && c.enabled_ && c.type && (c.type->callbacks & kTriggerExit)) c.OnTriggerExit(other);
  }
}

void Engine::DispatchVisibility(GameObject& obj, bool visible) {
  if (obj.destroyed_) return;
  for (size_t i = 0; i < obj.components_.size(); ++i) {
    Component& c = *obj.components_[i];
    // Neither enabled_ nor the object's active state is tested, so disabled components hear of
    // visibility changes too.
    if (c.destroyed_ || !c.type || !(c.type->callbacks & kVisibility)) continue;
    if (visible) c.OnBecameVisible();
    else c.OnBecameInvisible();
  }
}

void Engine::ForEachGUI(const std::function<void(Component&)>& fn) {
  for (size_t i = 0; i < guiList_.size(); ++i) {
    Component* c = guiList_[i];
    if (c->destroyed_ || !c->started_ || !c->enabled_ || !c->gameObject->activeInHierarchy_) continue;
    fn(*c);
  }
}

}  // namespace velmora
