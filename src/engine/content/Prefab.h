#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace velmora {

class Engine;
class GameObject;
class Transform;
class LoadContext;

// A parsed prefab file ("prefabs/zombie.json"), shared by every reference to it.
struct PrefabAsset {
  std::string path;  // relative to assets/
  nlohmann::json root;
  // Loads (once) and caches; throws ContentError when missing or not valid JSON.
  static std::shared_ptr<const PrefabAsset> Load(const std::string& relativePath);
  // The same for a file that names it: a failure is an error at ctx's path.
  static std::shared_ptr<const PrefabAsset> LoadFor(const std::string& relativePath, const LoadContext& ctx);
};

// A content field that names a prefab: "bulletTemplate": "prefabs/robot_bullet.json".
struct PrefabRef {
  std::shared_ptr<const PrefabAsset> asset;
  explicit operator bool() const { return asset != nullptr; }
};

template <class T>
struct FieldTraits;
template <>
struct FieldTraits<PrefabRef> {
  static void Read(const nlohmann::json& j, PrefabRef& out, LoadContext& ctx);
};

// Creates a copy of the prefab in the current scene; Awake and OnEnable run at once,
// Start in the next Start phase. Returns null (with a logged error) if it cannot be built.
GameObject* Instantiate(const PrefabRef& prefab, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const PrefabRef& prefab, Transform* parent = nullptr);

}  // namespace velmora
