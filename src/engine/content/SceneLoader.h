#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace velmora {

class Engine;
class GameObject;
class Transform;
class LoadContext;

// Builds scenes and prefabs from their JSON files (see docs/ARCHITECTURE.md, "Content").
class SceneLoader {
 public:
  // Finds assets/scenes/NN_name.json files and installs the loader as the engine's scene
  // builder; build index NN is the file's number.
  static void Install(Engine& engine);
  static std::vector<std::string> FindBuildScenes();

  // Loads a scene file into the world; on a content error nothing of it remains and the
  // error (file, JSON path, reason) is logged and returned.
  static bool LoadScene(Engine& engine, const std::string& relativePath, std::string* error = nullptr);

  // Builds an object description (a plain object or a prefab instance) under `parent`.
  // Fields are read and references deferred on ctx; Awake is the caller's business.
  static GameObject* BuildObject(const nlohmann::json& desc, Transform* parent, LoadContext& ctx);

  // Checks every scene and prefab under assets/; returns the errors (empty when clean).
  static std::vector<std::string> CheckAllContent();
  // Checks one scene or prefab file without running any component.
  static std::string CheckFile(const std::filesystem::path& relativePath);
};

}  // namespace velmora
