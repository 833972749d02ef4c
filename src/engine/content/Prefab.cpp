/*
 * Loads prefab files through a cache and builds copies of them in the current engine. A PrefabRef
 * read from JSON goes through LoadFor to Load and holds the shared asset; Instantiate builds from
 * that asset with awakening suspended, places the copy and then wakes its tree. SuspendAwake is
 * matched by ResumeAwake on both the normal and the ContentError path.
 */
#include "engine/content/Prefab.h"

#include <algorithm>
#include <map>

#include "engine/content/ContentFile.h"
#include "engine/content/FieldTraits.h"
#include "engine/content/LoadContext.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"

namespace velmora {

std::shared_ptr<const PrefabAsset> PrefabAsset::Load(const std::string& relativePath) {
  // Keyed by the path as written and kept until the program ends. A load that throws stores
  // nothing, so the next call reads the file again.
  static std::map<std::string, std::shared_ptr<const PrefabAsset>> cache;
  if (auto it = cache.find(relativePath); it != cache.end()) return it->second;
  auto asset = std::make_shared<PrefabAsset>();
  asset->path = relativePath;
  asset->root = ContentFile::Read(relativePath);
  if (!asset->root.is_object()) throw ContentError(relativePath, "", "a prefab is one object description");
  cache[relativePath] = asset;
  return asset;
}

std::shared_ptr<const PrefabAsset> PrefabAsset::LoadFor(const std::string& relativePath, const LoadContext& ctx) {
  try {
    return Load(relativePath);
  } catch (const ContentError& e) {
    // Compares the exact text, so a change to that reason's wording has to be made here too. Other
    // errors keep their full message, which puts the prefab's own file and JSON path inside the
    // error of the file that refers to it.
    ctx.Fail(e.reason == "cannot open the file" ? "no prefab \"" + relativePath + "\"" : std::string(e.what()));
  }
}

void FieldTraits<PrefabRef>::Read(const nlohmann::json& j, PrefabRef& out, LoadContext& ctx) {
  if (j.is_null()) {
    out.asset = nullptr;
    return;
  }
  std::string path;
  if (j.is_string()) path = j.get<std::string>();
  else if (j.is_object() && j.contains("prefab") && j["prefab"].is_string()) path = j["prefab"].get<std::string>();
  else ctx.Fail(std::string("expected a prefab path, got ") + JsonKindName(j));
  out.asset = PrefabAsset::LoadFor(path, ctx);
}

GameObject* Instantiate(const PrefabRef& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
  if (!prefab.asset) return nullptr;
  Engine& engine = Engine::Current();
  // What stands where the copy goes, so a copy that fails half built can be taken away whole.
  auto placed = [&] {
    std::vector<GameObject*> now;
    if (!parent) return engine.roots();
    for (int i = 0; i < parent->childCount(); ++i) now.push_back(parent->GetChild(i)->gameObject);
    return now;
  };
  std::vector<GameObject*> before = placed();
  engine.SuspendAwake();
  GameObject* go = nullptr;
  try {
    go = SceneLoader::BuildPrefab(*prefab.asset, parent, engine, nullptr);
  } catch (const ContentError& e) {
    // A fresh list is taken, so destroying objects does not disturb the walk; whatever was not
    // there before the build belongs to the failed copy.
    for (GameObject* made : placed())
      if (std::find(before.begin(), before.end(), made) == before.end()) engine.Destroy(made);
    engine.ResumeAwake();
    engine.log.Error(e.what());
    return nullptr;
  }
  // The pose replaces the one the prefab gave its root, and is set before AwakeTree so components
  // wake with the copy already in place.
  go->transform.SetPosition(position);
  go->transform.SetRotation(rotation);
  engine.ResumeAwake();
  engine.AwakeTree(go);
  return go;
}

// Starts the copy at its parent's pose, or at the default position and rotation without a parent.
GameObject* Instantiate(const PrefabRef& prefab, Transform* parent) {
  if (!prefab.asset) return nullptr;
  Vector3 p = parent ? parent->position() : Vector3{};
  Quaternion r = parent ? parent->rotation() : Quaternion{};
  return Instantiate(prefab, p, r, parent);
}

}  // namespace velmora
