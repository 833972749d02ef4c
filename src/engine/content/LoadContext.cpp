/*
 * Queues work until a file's objects exist and finds objects by path. Defer stores the JSON path
 * and current object beside each function, and RunDeferred puts both back around the call, so
 * relative references and error positions are those of the place that deferred it.
 */
#include "engine/content/LoadContext.h"

#include "engine/core/Engine.h"

namespace velmora {

void LoadContext::Defer(std::function<void()> fn) {
  deferred.push_back({std::move(fn), jsonPath, currentObject});
}

void LoadContext::RunDeferred() {
  // Deferred readers may defer again (a reference inside a list); run until none are left.
  while (!deferred.empty()) {
    // Moved out first, because a function that defers again appends to deferred, which would
    // invalidate this loop's iterators.
    auto batch = std::move(deferred);
    deferred.clear();
    for (auto& d : batch) {
      std::string saved = jsonPath;
      GameObject* savedObj = currentObject;
      jsonPath = d.jsonPath;
      currentObject = d.object;
      d.fn();
      jsonPath = saved;
      currentObject = savedObj;
    }
  }
}

GameObject* LoadContext::Resolve(const std::string& path) const {
  if (path == ".") return currentObject;
  if (path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0 || path[0] != '/') {
    if (!currentObject) return nullptr;
    Transform* t = currentObject->transform.Find(path);
    return t ? t->gameObject : nullptr;
  }
  std::string_view rest(path);
  rest.remove_prefix(1);
  if (fileRoot) {
    if (rest.empty()) return fileRoot;
    Transform* t = fileRoot->transform.Find(rest);
    return t ? t->gameObject : nullptr;
  }
  size_t slash = rest.find('/');
  std::string_view rootName = rest.substr(0, slash);
  // Roots may share a name: for "/A/B", a living A without a B is passed over and the next A is
  // tried.
  for (GameObject* r : roots) {
    if (r->name != rootName || !r->alive()) continue;
    if (slash == std::string_view::npos) return r;
    if (Transform* t = r->transform.Find(rest.substr(slash + 1))) return t->gameObject;
  }
  return nullptr;
}

}  // namespace velmora
