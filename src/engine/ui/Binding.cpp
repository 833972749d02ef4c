/*
 * Connects the use of a control to named operations on game objects: content is read into a list
 * of calls, and Invoke later sends them as messages. Reading has two stages. The first checks the
 * JSON shape and stores the operation and argument; the second, deferred until the objects exist,
 * resolves the target path and checks that a component there has the operation and takes that kind
 * of argument. A mistake in either stage fails the load rather than a later click.
 */
#include "engine/ui/Binding.h"

#include <nlohmann/json.hpp>

#include "engine/content/FieldTraits.h"
#include "engine/content/LoadContext.h"
#include "engine/core/GameObject.h"

namespace velmora {

namespace {

// Can an operation taking `param` be handed a value of kind `given`?
bool Accepts(ArgKind param, ArgKind given) {
  if (param == ArgKind::None) return true;  // the value is simply not passed
  if (param == given) return true;
  // An int widens to a float but not the reverse: "arg": 1 suits an operation taking a float,
  // while 1.5 is refused by one taking an int.
  return param == ArgKind::Float && given == ArgKind::Int;
}

std::string KindPhrase(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "an int";
    case ArgKind::Float: return "a float";
    case ArgKind::Bool: return "a bool";
    case ArgKind::String: return "a string";
    case ArgKind::Object: return "an object";
  }
  return "?";
}

MessageArg ReadArg(const json& j, LoadContext& ctx) {
  if (j.is_boolean()) return j.get<bool>();
  // Integers are tested first because is_number is true for them too: 1 becomes an Int argument,
  // 1.0 a Float.
  if (j.is_number_integer()) return detail::ReadInteger<int>(j, ctx);
  if (j.is_number()) return detail::ReadNumber(j, ctx);
  if (j.is_string()) return j.get<std::string>();
  ctx.Fail(std::string("expected a number, bool or string argument, got ") + JsonKindName(j));
}

}  // namespace

void Binding::AddCall(GameObject* target, std::string operation) {
  calls.push_back(Call{Ref<GameObject>(target), std::move(operation), {}, false});
}

void Binding::AddCall(GameObject* target, std::string operation, MessageArg arg) {
  calls.push_back(Call{Ref<GameObject>(target), std::move(operation), std::move(arg), true});
}

void Binding::Invoke(const MessageArg& value) const {
  // Copies: a call may change this binding (a panel that rewires its buttons).
  auto callsNow = calls;
  auto listenersNow = listeners;
  for (const Call& c : callsNow)
    if (GameObject* go = c.target.get()) go->SendMessage(c.operation, c.hasArg ? c.arg : value);
  // Listeners run after the calls and get the control's value, even where a call has its own arg.
  for (auto& fn : listenersNow) fn(value);
}

void FieldTraits<Binding>::Read(const json& j, Binding& out, LoadContext& ctx) {
  if (!j.is_array()) ctx.Fail(std::string("expected an array of calls, got ") + JsonKindName(j));
  // Reading replaces the calls but keeps valueKind and the listeners, which are set from code.
  out.calls.clear();
  // Sized once up front, so index i still names the same slot when the deferred step runs.
  out.calls.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    auto scope = ctx.Push("/" + std::to_string(i));
    const json& call = j[i];
    if (!call.is_object()) ctx.Fail(std::string("expected a call object, got ") + JsonKindName(call));
    for (auto& [key, _] : call.items())
      if (key != "target" && key != "operation" && key != "arg" && key != "$comment") {
        auto s = ctx.PushKey(key);
        ctx.Fail("unknown key \"" + key + "\" in a binding (expected target, operation, arg)");
      }
    std::string path;
    {
      auto s = ctx.Push("/target");
      if (!call.contains("target")) ctx.Fail("a binding call needs a \"target\"");
      path = detail::ReadRefPath(call["target"], ctx);
      if (path.empty()) ctx.Fail("a binding call needs a target object");
    }
    {
      auto s = ctx.Push("/operation");
      if (!call.contains("operation") || !call["operation"].is_string())
        ctx.Fail("a binding call needs an \"operation\" string");
    }
    Binding::Call& slot = out.calls[i];
    slot.operation = call["operation"].get<std::string>();
    if (call.contains("arg")) {
      auto s = ctx.Push("/arg");
      slot.arg = ReadArg(call["arg"], ctx);
      slot.hasArg = true;
    }
    // The control must have set valueKind before this read, since a call without its own arg is
    // checked against it.
    ArgKind given = slot.hasArg ? KindOf(slot.arg) : out.valueKind;
    // The target and its components exist only once the whole file is built.
    ctx.Defer([&out, i, path, given, &ctx] {
      // The slot is looked up again through out, so the Binding must stay at the same address
      // until the deferred steps have run.
      Binding::Call& c = out.calls[i];
      GameObject* go;
      {
        auto s = ctx.Push("/target");
        go = ctx.Resolve(path);
        if (!go) ctx.Fail("no object at \"" + path + "\"");
      }
      auto s = ctx.Push("/operation");
      const OperationDesc* found = nullptr;
      for (auto& comp : go->components())
        if (comp->type)
          if (const OperationDesc* op = comp->type->FindOperation(c.operation)) {
            // A mismatch does not end the search, because a later component may offer the same
            // name with a fitting kind. What is kept here serves the error message, such as "takes
            // an int, the binding passes a float".
            found = op;
            if (Accepts(op->arg, given)) {
              c.target = go;
              return;
            }
          }
      if (found)
        ctx.Fail("operation \"" + c.operation + "\" on \"" + path + "\" takes " + KindPhrase(found->arg) +
                 ", the binding passes " + KindPhrase(given));
      ctx.Fail("no component on \"" + path + "\" has an operation \"" + c.operation + "\"");
    });
  }
}

}  // namespace velmora
