#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/MessageArg.h"

namespace velmora {

class Component;
class GameObject;
class LoadContext;

// Which lifecycle hooks a component type overrides; the engine only calls what is there.
enum Callback : uint32_t {
  kUpdate = 1u << 0,
  kFixedUpdate = 1u << 1,
  kLateUpdate = 1u << 2,
  kOnGUI = 1u << 3,
  kTriggerEnter = 1u << 4,
  kTriggerExit = 1u << 5,
  kVisibility = 1u << 6,
  kPointer = 1u << 7,
};

// A field that content may set: reads its JSON value into the component.
struct FieldDesc {
  std::string name;
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
};

// An operation reachable by name: messages, Invoke, UI bindings and animation events.
struct OperationDesc {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const MessageArg&)> call;
};

// Everything the engine and the content loader know about one component type.
struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  int executionOrder = 0;  // lower runs Start first; the level's GameController is lowest
  uint32_t callbacks = 0;
  std::function<Component*(GameObject&)> add;
  std::vector<FieldDesc> fields;
  std::unordered_map<std::string, OperationDesc> operations;
  // Dense number of the type, from 0 in the order types are first used; the key of the
  // component lookups' remembered casts.
  int id = -1;

  const OperationDesc* FindOperation(std::string_view op) const;
  const FieldDesc* FindField(std::string_view field) const;
};

// All component types of the program, by name.
class ComponentRegistry {
 public:
  static ComponentRegistry& Get();
  void Add(ComponentType* type);
  const ComponentType* Find(std::string_view name) const;
  std::vector<const ComponentType*> All() const;

 private:
  std::unordered_map<std::string, ComponentType*> byName;
};

}  // namespace velmora
