#pragma once
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/MessageArg.h"
#include "engine/core/Ref.h"

namespace velmora {

class GameObject;
class LoadContext;

// What a control does when used: a list of named operations on target objects, written in
// content as
//   "onClick": [ { "target": { "ref": "/GameController" }, "operation": "Shoot" },
//                { "target": { "ref": "/Menu" }, "operation": "ChangeDifficutly", "arg": 1 } ]
// Each call runs like SendMessage on its target with its own "arg", or, without one, with
// the control's value (a toggle's bool, a slider's float; a button has none). A target
// whose components offer no operation of that name, or one that takes another kind of
// argument, stops the load.
struct Binding {
  struct Call {
    Ref<GameObject> target;
    std::string operation;
    MessageArg arg;            // used when hasArg
    bool hasArg = false;
  };

  // The kind of value the owning control passes (set by the control, not by content).
  ArgKind valueKind = ArgKind::None;
  std::vector<Call> calls;
  // Listeners added by code; they receive the same argument as the calls.
  std::vector<std::function<void(const MessageArg&)>> listeners;

  Binding() = default;
  explicit Binding(ArgKind kind) : valueKind(kind) {}

  void AddCall(GameObject* target, std::string operation);
  void AddCall(GameObject* target, std::string operation, MessageArg arg);
  void AddListener(std::function<void(const MessageArg&)> fn) { listeners.push_back(std::move(fn)); }
  // Runs every call in order; destroyed targets are skipped, inactive ones ignore it.
  void Invoke(const MessageArg& value = {}) const;
  bool empty() const { return calls.empty() && listeners.empty(); }
};

template <class T>
struct FieldTraits;
template <>
struct FieldTraits<Binding> {
  static void Read(const nlohmann::json& j, Binding& out, LoadContext& ctx);
};

}  // namespace velmora
