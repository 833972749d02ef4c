/*
 * Connects a game object to the navigation service. OnEnable looks the service up and joins with
 * an id, and the movement commands are passed on under that id. Until that has succeeded,
 * SetDestination and Warp return false and ResetPath does nothing.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"

namespace velmora {

// Covers the steering settings and ResetPath; reported values such as velocity and hasPath are not
// described.
void NavMeshAgent::Describe(TypeBuilder<NavMeshAgent>& t) {
  t.Field("speed", &NavMeshAgent::speed)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("autoBraking", &NavMeshAgent::autoBraking)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height)
      .Field("updateRotation", &NavMeshAgent::updateRotation)
      .Field("isStopped", &NavMeshAgent::isStopped);
  t.Operation("ResetPath", &NavMeshAgent::ResetPath);
}

void NavMeshAgent::OnEnable() {
  service_ = gameObject->engine().GetService<NavMeshService>();
  if (!service_) {
    // Warns once per component, however often it is enabled. The service is looked up anew each
    // time, so one installed later is still found.
    if (!warnedNoService_)
      gameObject->engine().log.Warning("NavMeshAgent on " + gameObject->path() +
                                       ": no navigation service is installed");
    warnedNoService_ = true;
    return;
  }
  id_ = service_->AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
  if (service_) service_->RemoveAgent(id_);
  // Clears the reported state so the game does not go on reading a path or speed from before;
  // destination keeps its last value.
  isOnNavMesh = false;
  hasPath = false;
  pathPending = false;
  velocity = Vector3::zero();
  remainingDistance = 0;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  if (!service_ || !id_) return false;
  return service_->SetDestination(id_, target);
}

void NavMeshAgent::ResetPath() {
  if (service_ && id_) service_->ResetPath(id_);
}

bool NavMeshAgent::Warp(Vector3 position) {
  if (!service_ || !id_) return false;
  return service_->Warp(id_, position);
}

}  // namespace velmora
