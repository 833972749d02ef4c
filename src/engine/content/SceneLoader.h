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
struct PrefabAsset;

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

  // Builds a prefab's object under `parent` in a context of its own (its references resolve
  // inside it, its errors name its file). `outer` is the file that includes it, if any: a
  // prefab that includes itself, directly or through others, is an error there.
  static GameObject* BuildPrefab(const PrefabAsset& asset, Transform* parent, Engine& engine,
                                 const LoadContext* outer);
  // Checks and builds a scene document into ctx's engine, references resolved, Awake left to
  // the caller; the roots built. The loader and the checker both build scenes this way.
  static std::vector<GameObject*> BuildScene(const nlohmann::json& doc, LoadContext& ctx);

  // Builds one scene or prefab file (path relative to assets/) in a scratch engine without
  // running any component; throws the ContentError the game would meet.
  static void Check(const std::string& relativePath);
  // The same, returning the error line (empty when clean).
  static std::string CheckFile(const std::filesystem::path& relativePath);
  // Adds scenes/ and prefabs/ to the content checks (ContentFile::AddKind).
  static void AddContentChecks();
  // The scene and prefab checks and every other kind added, plus the menu scene's presence;
  // returns the errors (empty when clean).
  static std::vector<std::string> CheckAllContent();
};

}  // namespace velmora
