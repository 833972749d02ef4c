#pragma once
#include <functional>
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

 private:
  struct Deferred {
    std::function<void()> fn;
    std::string jsonPath;
    GameObject* object;
  };
  std::vector<Deferred> deferred;
};

}  // namespace velmora
