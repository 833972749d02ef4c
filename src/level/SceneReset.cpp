/*
 * Loads the chosen scene when a body tagged Player enters the volume; other bodies change nothing.
 */
#include "level/SceneReset.h"

#include "engine/physics/Collider.h"

namespace velmora {

void SceneReset::Describe(TypeBuilder<SceneReset>& t) { t.Field("sceneToChange", &SceneReset::sceneToChange); }

void SceneReset::OnTriggerEnter(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  gameObject->engine().LoadScene(sceneToChange);
}

}  // namespace velmora
