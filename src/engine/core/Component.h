#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace velmora {

class GameObject;
class Transform;
class Collider;
struct PointerEventData;
class Engine;

// Base of every behaviour. Hooks run in this order: Awake, OnEnable (at creation, or when
// first activated), Start (next Start phase), then FixedUpdate / Update / LateUpdate each
// frame; OnDisable and OnDestroy at the end of the frame of destruction.
class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject = nullptr;
  Transform& transform() const;
  const ComponentType* type = nullptr;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnGUI() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }

  // Runs the routine at once up to its first wait; it ends with its object's deactivation.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();
  // Calls the named operation of this component after `delay` seconds of scaled time.
  void Invoke(std::string_view operation, float delay);
  void CancelInvoke();

  // Conveniences that forward to the object.
  template <class T>
  T* GetComponent() const;
  const std::string& tag() const;
  const std::string& name() const;

 private:
  friend class GameObject;
  friend class Engine;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  bool destroyed_ = false;      // removed at the end of the frame
};

}  // namespace velmora
