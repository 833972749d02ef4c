#pragma once

namespace velmora {

class Engine;

// A platform service (physics, navigation, audio, rendering, ...) plugged into the frame.
// Each hook runs at its step of the frame, services in the order they were added.
class EngineService {
 public:
  explicit EngineService(Engine& e) : engine(e) {}
  virtual ~EngineService() = default;
  virtual void PollInput() {}             // 1: platform events become Input; UI dispatch
  virtual void FixedStep(float /*dt*/) {}  // 3: after every FixedUpdate of one fixed step
  virtual void AfterRoutines(float /*dt*/) {}  // 6: navigation agents, animators
  virtual void EndOfFrame() {}            // 7: after destructions and scene changes
  virtual void Render() {}                // 8: windowed only
  virtual void SceneLoaded() {}           // a new scene has replaced the old one
  virtual void BeforeSceneUnload() {}     // the old scene is about to go

 protected:
  Engine& engine;
};

}  // namespace velmora
