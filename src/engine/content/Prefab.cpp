#include "engine/content/Prefab.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/content/FieldTraits.h"
#include "engine/content/LoadContext.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"

namespace velmora {

std::shared_ptr<const PrefabAsset> PrefabAsset::Load(const std::string& relativePath) {
  static std::map<std::string, std::shared_ptr<const PrefabAsset>> cache;
  if (auto it = cache.find(relativePath); it != cache.end()) return it->second;
  std::string text = Resources::ReadAsset(relativePath);
  auto asset = std::make_shared<PrefabAsset>();
  asset->path = relativePath;
  try {
    asset->root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw ContentError(relativePath, "", std::string("bad JSON: ") + e.what());
  }
  if (!asset->root.is_object()) throw ContentError(relativePath, "", "a prefab is one object description");
  cache[relativePath] = asset;
  return asset;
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
  try {
    out.asset = PrefabAsset::Load(path);
  } catch (const ContentError& e) {
    ctx.Fail(e.reason == "cannot open the file" ? "no prefab \"" + path + "\"" : std::string(e.what()));
  }
}

GameObject* Instantiate(const PrefabRef& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
  if (!prefab.asset) return nullptr;
  Engine& engine = Engine::Current();
  engine.SuspendAwake();
  GameObject* go = nullptr;
  try {
    LoadContext ctx(engine, prefab.asset->path);
    go = SceneLoader::BuildObject(prefab.asset->root, parent, ctx);
    ctx.fileRoot = go;
    ctx.RunDeferred();
  } catch (const ContentError& e) {
    engine.ResumeAwake();
    engine.log.Error(e.what());
    if (go) engine.Destroy(go);
    return nullptr;
  }
  go->transform.SetPosition(position);
  go->transform.SetRotation(rotation);
  engine.ResumeAwake();
  engine.AwakeTree(go);
  return go;
}

GameObject* Instantiate(const PrefabRef& prefab, Transform* parent) {
  if (!prefab.asset) return nullptr;
  Vector3 p = parent ? parent->position() : Vector3{};
  Quaternion r = parent ? parent->rotation() : Quaternion{};
  return Instantiate(prefab, p, r, parent);
}

}  // namespace velmora
