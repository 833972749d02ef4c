/*
 * Turns scene and prefab JSON into game objects, and runs the same building code in a throwaway
 * engine to check content. BuildObject is the centre: it recurses through children and calls
 * BuildPrefab for an instance, which comes back to BuildObject with the prefab's own context. The
 * LoadContext carries the JSON path for errors, the nesting depth, the prefab chain and the
 * references put off until a file's objects exist. LoadScene wraps this with Awake suspended, so
 * that a content error can remove what was built before it wakes.
 */
#include "engine/content/SceneLoader.h"

#include <algorithm>
#include <regex>

#include "engine/content/ContentFile.h"
#include "engine/content/FieldTraits.h"
#include "engine/content/LoadContext.h"
#include "engine/content/Prefab.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {

// Keys outside this list are errors, so a misspelt key is reported instead of ignored. A new key
// must be added here as well as handled in BuildObject; "$comment" is accepted and has no effect.
const std::vector<std::string> kObjectKeys = {"name",     "tag",      "layer",      "active",
                                              "position", "rotation", "scale",      "components",
                                              "children", "prefab",   "overrides",  "$comment"};

int LayerFromJson(const json& j, LoadContext& ctx) {
  if (j.is_number_integer()) {
    int l = -1;
    // The conversion is tested first, so a number that does not fit an int is refused with the
    // same message as 32 or -1.
    if (!detail::FittingInteger(j, l) || l < 0 || l > 31) ctx.Fail("layer must be 0..31");
    return l;
  }
  if (j.is_string()) {
    static const std::pair<const char*, int> names[] = {
        {"Default", Layers::Default}, {"IgnoreRaycast", Layers::IgnoreRaycast}, {"UI", Layers::UI}};
    for (auto& [n, v] : names)
      if (j.get<std::string>() == n) return v;
    ctx.Fail("unknown layer \"" + j.get<std::string>() + "\"");
  }
  ctx.Fail(std::string("expected a layer name or number, got ") + JsonKindName(j));
}

// Fields that are not listed keep the value they have. That lets the same function fill a new
// component and override one that came from a prefab.
void ReadComponentFields(Component& c, const json& desc, LoadContext& ctx) {
  for (auto& [key, value] : desc.items()) {
    if (key == "type" || key == "$comment") continue;
    // The scope lengthens the JSON path before anything can fail, so an unknown field and a bad
    // value are both reported at the field itself.
    auto scope = ctx.PushKey(key);
    const FieldDesc* f = c.type->FindField(key);
    if (!f) ctx.Fail(c.type->name + " has no field \"" + key + "\"");
    f->read(c, value, ctx);
  }
}

const ComponentType& ComponentTypeFrom(const json& desc, LoadContext& ctx) {
  if (!desc.is_object()) ctx.Fail(std::string("expected a component object, got ") + JsonKindName(desc));
  if (!desc.contains("type") || !desc["type"].is_string()) ctx.Fail("component needs a \"type\" string");
  std::string typeName = desc["type"].get<std::string>();
  const ComponentType* type = ComponentRegistry::Get().Find(typeName);
  if (!type || !type->add) {
    // The path is extended to the type string here because the fault is in its value; a missing
    // type is reported at the component object.
    auto scope = ctx.Push("/type");
    ctx.Fail("unknown component type \"" + typeName + "\"");
  }
  return *type;
}

// Adds the listed components. For a prefab instance, the n-th listed component of a type
// overrides the fields of the prefab's n-th component of that type; further ones are added.
void ApplyComponents(GameObject& go, const json& list, LoadContext& ctx, bool mergeByType) {
  if (!list.is_array()) ctx.Fail(std::string("expected an array of components, got ") + JsonKindName(list));
  std::vector<std::pair<const ComponentType*, int>> seen;  // listed so far, per type
  for (size_t i = 0; i < list.size(); ++i) {
    auto scope = ctx.Push("/" + std::to_string(i));
    const json& desc = list[i];
    const ComponentType& type = ComponentTypeFrom(desc, ctx);
    // The ordinal counts earlier entries of the same type in this list. If the prefab has two
    // components of a type and the list names three, the ordinals are 0, 1 and 2: the first two
    // find their targets and the third is added.
    int ordinal = 0;
    auto it = std::find_if(seen.begin(), seen.end(), [&](auto& p) { return p.first == &type; });
    if (it == seen.end()) seen.push_back({&type, 1});
    else ordinal = it->second++;
    Component* target = nullptr;
    if (mergeByType) {
      int n = 0;
      for (auto& c : go.components())
        if (c->type == &type && n++ == ordinal) {
          target = c.get();
          break;
        }
    }
    if (!target) target = go.AddComponent(type);
    ReadComponentFields(*target, desc, ctx);
  }
}

// Keys that are absent leave the object as it is, which keeps a prefab's values under an instance.
// "active" is not applied here: the callers do that after the components are in place.
void ApplyTransformAndFlags(GameObject& go, const json& desc, LoadContext& ctx) {
  if (desc.contains("name")) {
    auto s = ctx.Push("/name");
    ReadField(desc["name"], go.name, ctx);
  }
  if (desc.contains("tag")) {
    auto s = ctx.Push("/tag");
    ReadField(desc["tag"], go.tag, ctx);
  }
  if (desc.contains("layer")) {
    auto s = ctx.Push("/layer");
    go.layer = LayerFromJson(desc["layer"], ctx);
  }
  if (desc.contains("position")) {
    auto s = ctx.Push("/position");
    ReadField(desc["position"], go.transform.localPosition, ctx);
  }
  if (desc.contains("rotation")) {
    auto s = ctx.Push("/rotation");
    ReadField(desc["rotation"], go.transform.localRotation, ctx);
  }
  if (desc.contains("scale")) {
    auto s = ctx.Push("/scale");
    const json& sc = desc["scale"];
    // A single number scales evenly: 2 gives {2, 2, 2}.
    if (sc.is_number()) {
      float v = detail::ReadNumber(sc, ctx);
      go.transform.localScale = {v, v, v};
    } else {
      ReadField(sc, go.transform.localScale, ctx);
    }
  }
}

// The keys of a file's object, checked against the ones it may have.
void CheckKeys(const json& obj, std::initializer_list<std::string_view> allowed, const char* what, LoadContext& ctx) {
  for (auto& [key, _] : obj.items())
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
      auto s = ctx.PushKey(key);
      ctx.Fail(std::string("unknown ") + what + " key \"" + key + "\"");
    }
}

// Counts one level of nesting for as long as it lives.
struct Nesting {
  // Being tied to scope, the count falls again on every way out of BuildObject once this
  // constructor has finished, so siblings do not add up; only ancestors do.
  explicit Nesting(LoadContext& c) : ctx(c) {
    if (++ctx.depth > LoadContext::MAX_DEPTH)
      ctx.Fail("objects nest deeper than " + std::to_string(LoadContext::MAX_DEPTH) + " levels");
  }
  ~Nesting() { --ctx.depth; }
  LoadContext& ctx;
};

}  // namespace

// The steps build on each other: create the object or its prefab, apply this description's values,
// then overrides, then children, and the active flag last. Later steps rely on what earlier ones
// created.
GameObject* SceneLoader::BuildObject(const json& desc, Transform* parent, LoadContext& ctx) {
  Nesting nesting(ctx);
  if (!desc.is_object()) ctx.Fail(std::string("expected an object, got ") + JsonKindName(desc));
  for (auto& [key, _] : desc.items())
    if (std::find(kObjectKeys.begin(), kObjectKeys.end(), key) == kObjectKeys.end()) {
      auto s = ctx.PushKey(key);
      ctx.Fail("unknown object key \"" + key + "\"");
    }

  GameObject* go = nullptr;
  bool isInstance = desc.contains("prefab");
  if (isInstance) {
    auto s = ctx.Push("/prefab");
    if (!desc["prefab"].is_string()) ctx.Fail("expected a prefab path string");
    // The prefab is built complete, with its own references resolved, before this description is
    // laid over it. Passing ctx lets BuildPrefab check the chain and report a loop at the place
    // that includes it.
    go = BuildPrefab(*PrefabAsset::LoadFor(desc["prefab"].get<std::string>(), ctx), parent, ctx.engine, &ctx);
  } else {
    // The name is checked before the object exists, so a bad one leaves nothing half made.
    std::string name = "GameObject";
    if (desc.contains("name")) {
      auto s = ctx.Push("/name");
      ReadField(desc["name"], name, ctx);
    }
    go = ctx.engine.CreateGameObject(name, parent);
  }

  // Children and overrides move currentObject to other objects, so each level puts back the one it
  // found.
  GameObject* savedObject = ctx.currentObject;
  ctx.currentObject = go;
  ApplyTransformAndFlags(*go, desc, ctx);
  if (desc.contains("components")) {
    auto s = ctx.Push("/components");
    ApplyComponents(*go, desc["components"], ctx, isInstance);
  }
  // Overrides run before this description's children are built, so a path cannot reach those
  // children; it is looked up among what the prefab brought.
  if (desc.contains("overrides")) {
    auto s = ctx.Push("/overrides");
    const json& ov = desc["overrides"];
    if (!ov.is_array()) ctx.Fail("expected an array of overrides");
    for (size_t i = 0; i < ov.size(); ++i) {
      auto si = ctx.Push("/" + std::to_string(i));
      if (!ov[i].is_object() || !ov[i].contains("path") || !ov[i]["path"].is_string())
        ctx.Fail("an override needs a \"path\" string");
      static const std::vector<std::string> kOverrideKeys = {"path",     "name",  "tag",        "layer",   "active",
                                                             "position", "rotation", "scale", "components", "$comment"};
      for (auto& [key, _] : ov[i].items())
        if (std::find(kOverrideKeys.begin(), kOverrideKeys.end(), key) == kOverrideKeys.end()) {
          auto sk = ctx.PushKey(key);
          ctx.Fail("unknown override key \"" + key + "\"");
        }
      std::string p = ov[i]["path"].get<std::string>();
      Transform* t = go->transform.Find(p);
      if (!t) ctx.Fail("the prefab has no child \"" + p + "\"");
      GameObject* saved = ctx.currentObject;
      ctx.currentObject = t->gameObject;
      ApplyTransformAndFlags(*t->gameObject, ov[i], ctx);
      if (ov[i].contains("components")) {
        auto sc = ctx.Push("/components");
        // Merging is always on here, since the target already has its components: a listed type
        // changes the existing one and is added only when there is none left to match.
        ApplyComponents(*t->gameObject, ov[i]["components"], ctx, true);
      }
      if (ov[i].contains("active")) {
        auto sa = ctx.Push("/active");
        bool active = true;
        ReadField(ov[i]["active"], active, ctx);
        t->gameObject->SetActive(active);
      }
      ctx.currentObject = saved;
    }
  }
  if (desc.contains("children")) {
    auto s = ctx.Push("/children");
    const json& kids = desc["children"];
    if (!kids.is_array()) ctx.Fail(std::string("expected an array of children, got ") + JsonKindName(kids));
    for (size_t i = 0; i < kids.size(); ++i) {
      auto sk = ctx.Push("/" + std::to_string(i));
      BuildObject(kids[i], &go->transform, ctx);
    }
  }
  // The flag comes last so that the object has its components and children when SetActive runs.
  // For an instance it also has the final say over the prefab's own flag.
  if (desc.contains("active")) {
    auto s = ctx.Push("/active");
    bool active = true;
    ReadField(desc["active"], active, ctx);
    go->SetActive(active);
  }
  ctx.currentObject = savedObject;
  return go;
}

std::vector<std::string> SceneLoader::FindBuildScenes() {
  std::vector<std::string> scenes;
  fs::path dir = Resources::AssetsDir() / "scenes";
  std::error_code ec;
  static const std::regex pattern(R"((\d\d)_.*\.json)");
  for (auto& entry : fs::directory_iterator(dir, ec)) {
    std::smatch m;
    std::string name = entry.path().filename().string();
    if (!std::regex_match(name, m, pattern)) continue;
    size_t index = std::stoul(m[1].str());
    if (scenes.size() <= index) scenes.resize(index + 1);
    scenes[index] = "scenes/" + name;
  }
  return scenes;
}

// The folder is read once, here; scene files added later are not seen until this runs again or
// buildScenes is changed.
void SceneLoader::Install(Engine& engine) {
  engine.buildScenes = FindBuildScenes();
  engine.sceneBuilder = [](Engine& e, int index) {
    if (index < 0 || index >= static_cast<int>(e.buildScenes.size()) || e.buildScenes[index].empty()) {
      e.log.Error("no scene with build index " + std::to_string(index));
      return false;
    }
    return LoadScene(e, e.buildScenes[index]);
  };
}

GameObject* SceneLoader::BuildPrefab(const PrefabAsset& asset, Transform* parent, Engine& engine,
                                     const LoadContext* outer) {
  LoadContext inner(engine, asset.path);
  if (outer) {
    // The chain holds the prefabs that enclose this one, not those already finished, so the same
    // prefab may appear twice side by side. If a includes b and b includes a, the chain is {a, b}
    // when a comes up again, and the message ends in "a -> b -> a".
    const auto& chain = outer->prefabChain;
    if (std::find(chain.begin(), chain.end(), asset.path) != chain.end()) {
      std::string loop;
      for (auto it = std::find(chain.begin(), chain.end(), asset.path); it != chain.end(); ++it) loop += *it + " -> ";
      outer->Fail("a prefab may not include itself: " + loop + asset.path);
    }
    if (chain.size() >= LoadContext::MAX_PREFAB_NESTING)
      outer->Fail("prefabs nest deeper than " + std::to_string(LoadContext::MAX_PREFAB_NESTING) + " levels");
    inner.prefabChain = chain;
    // The depth carries over, so the nesting limit covers the whole tree and not each file
    // separately.
    inner.depth = outer->depth;
  }
  inner.prefabChain.push_back(asset.path);
  // The prefab's own references resolve inside the prefab, with errors naming its file.
  return inner.Guard([&] {
    GameObject* go = BuildObject(asset.root, parent, inner);
    // The root has to be set before the deferred references run, and they in turn need every
    // object of the prefab to exist.
    inner.fileRoot = go;
    inner.RunDeferred();
    return go;
  });
}

std::vector<GameObject*> SceneLoader::BuildScene(const json& doc, LoadContext& ctx) {
  return ctx.Guard([&] {
    if (!doc.is_object()) ctx.Fail("a scene is an object with \"objects\"");
    CheckKeys(doc, {"name", "buildIndex", "objects", "$comment"}, "scene", ctx);
    // LoadScene later reads "name" as a string, which would throw a JSON type error rather than a
    // ContentError for another kind of value. This check rules that out.
    if (doc.contains("name") && !doc["name"].is_string()) {
      auto s = ctx.Push("/name");
      ctx.Fail(std::string("expected a string, got ") + JsonKindName(doc["name"]));
    }
    if (doc.contains("buildIndex")) {
      auto s = ctx.Push("/buildIndex");
      // The value is read for validation and then dropped; the index in use comes from the file
      // name.
      detail::ReadInteger<int>(doc["buildIndex"], ctx);
    }
    if (!doc.contains("objects") || !doc["objects"].is_array()) ctx.Fail("a scene needs an \"objects\" array");
    const json& objects = doc["objects"];
    std::vector<GameObject*> built;
    for (size_t i = 0; i < objects.size(); ++i) {
      auto s = ctx.Push("/objects/" + std::to_string(i));
      GameObject* go = BuildObject(objects[i], nullptr, ctx);
      built.push_back(go);
      ctx.roots.push_back(go);
    }
    // References wait until the loop is done, so an object may refer to one listed after it.
    ctx.RunDeferred();
    return built;
  });
}

bool SceneLoader::LoadScene(Engine& engine, const std::string& relativePath, std::string* error) {
  std::vector<GameObject*> created;
  // This snapshot is how the error path tells the new roots from those that were there before; the
  // created list is still empty when BuildScene throws.
  std::vector<GameObject*> rootsBefore = engine.roots();
  engine.SuspendAwake();
  try {
    json doc = ContentFile::Read(relativePath);
    LoadContext ctx(engine, relativePath);
    created = BuildScene(doc, ctx);
    engine.activeSceneName = doc.value("name", relativePath);
  } catch (const ContentError& e) {
    // Nothing of a broken scene stays, not even the object that was half built.
    for (GameObject* go : std::vector<GameObject*>(engine.roots()))
      if (std::find(rootsBefore.begin(), rootsBefore.end(), go) == rootsBefore.end()) engine.Destroy(go);
    engine.ResumeAwake();
    engine.log.Error(e.what());
    if (error) *error = e.what();
    return false;
  }
  engine.ResumeAwake();
  // Waking starts after the whole scene is built, so an Awake can find objects listed later. An
  // earlier root's Awake may also destroy a later one, hence the test for each.
  for (GameObject* go : created)
    if (go->alive()) engine.AwakeTree(go);
  return true;
}

void SceneLoader::Check(const std::string& rel) {
  // A scratch engine: objects are built and validated by the game's own code paths, but no
  // component ever runs.
  Engine scratch;
  scratch.SuspendAwake();
  // This tests for a prefix; a path that does not start with "scenes/" is treated as a prefab.
  if (rel.rfind("scenes/", 0) == 0) {
    LoadContext ctx(scratch, rel);
    BuildScene(ContentFile::Read(rel), ctx);
  } else {
    BuildPrefab(*PrefabAsset::Load(rel), nullptr, scratch, nullptr);
  }
}

std::string SceneLoader::CheckFile(const fs::path& relativePath) {
  try {
    // generic_string gives forward slashes, which the prefix test in Check expects.
    Check(relativePath.generic_string());
  } catch (const ContentError& e) {
    return e.what();
  }
  return {};
}

void SceneLoader::AddContentChecks() {
  ContentFile::AddKind("scenes", Check);
  ContentFile::AddKind("prefabs", Check);
}

std::vector<std::string> SceneLoader::CheckAllContent() {
  AddContentChecks();
  std::vector<std::string> errors;
  std::vector<std::string> scenes = FindBuildScenes();
  // The second test catches a set of scenes without number 00, whose slot is then an empty string.
  // The ContentError is built for its formatted text and not thrown.
  if (scenes.empty() || scenes[0].empty())
    errors.push_back(ContentError("scenes/", "", "no menu scene (a file 00_<name>.json) was found").what());
  for (auto& e : ContentFile::CheckAll()) errors.push_back(e);
  return errors;
}

}  // namespace velmora
