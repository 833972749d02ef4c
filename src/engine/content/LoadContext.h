#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"

namespace velmora {

class Engine;
class GameObject;
class Component;

// What a field reader knows while one content file loads: the file, the JSON path being
// read, and how to name other objects. References resolve after every object exists.
class LoadContext {
 public:
  LoadContext(Engine& e, std::string f) : engine(e), file(std::move(f)) {}

  Engine& engine;
  std::string file;
  std::string jsonPath;                 // e.g. "/objects/3/components/0/speed"
  std::vector<GameObject*> roots;       // what "/Name" resolves against (scene roots)
  GameObject* fileRoot = nullptr;       // prefab root: "/" is this object, "/Model" its child
  GameObject* currentObject = nullptr;  // what "." and "./Child" resolve against
  // The prefabs being built around this file, outermost first (a prefab may not include
  // itself), and how deep objects nest across all of them.
  std::vector<std::string> prefabChain;
  int depth = 0;
  static constexpr int MAX_DEPTH = 64;
  static constexpr size_t MAX_PREFAB_NESTING = 16;

  // Stops the load with the current file and JSON path.
  [[noreturn]] void Fail(const std::string& reason) const { throw ContentError(file, jsonPath, reason); }
  // Runs after every object of the file exists; the JSON path of the call is restored.
  void Defer(std::function<void()> fn);
  void RunDeferred();
  // Finds an object by "/Root/Child", "./Child", "." or "Child" (relative to currentObject).
  GameObject* Resolve(const std::string& path) const;

  // Scoped extension of the JSON path: `auto s = ctx.Push("/speed");`
  struct Scope {
    LoadContext& ctx;
    size_t oldSize;
    ~Scope() { ctx.jsonPath.resize(oldSize); }
  };
  Scope Push(const std::string& part) {
    size_t old = jsonPath.size();
    jsonPath += part;
    return Scope{*this, old};
  }
  // The same for an object key, escaped as a JSON pointer token.
  Scope PushKey(std::string_view key) { return Push(ContentError::PointerToken(key)); }

  // Runs a step of the load; whatever the JSON library throws inside it (a number out of
  // range, a value of the wrong type read by a field reader) stops the load as a content
  // error at the path being read.
  template <class F>
  decltype(auto) Guard(F&& fn) {
    try {
      return fn();
    } catch (const ContentError&) {
      throw;
    } catch (const nlohmann::json::exception& e) {
      Fail(e.what());
    }
  }

 private:
  struct Deferred {
    std::function<void()> fn;
    std::string jsonPath;
    GameObject* object;
  };
  std::vector<Deferred> deferred;
};

}  // namespace velmora
