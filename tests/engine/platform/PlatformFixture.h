#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/AdListener.h"
#include "engine/platform/OverlayButton.h"
#include "engine/render/Screen.h"

// Headless engines step at the program's fixed 1/30 s.
constexpr float kDt = 1.0f / 30.0f;

// Frames until `seconds` more of the unscaled clock have passed.
inline void RunFor(velmora::Engine& e, double seconds) {
  double end = e.time.unscaledTime + seconds - 1e-6;
  while (e.time.unscaledTime < end) e.Tick(kDt);
}

// The middle of an overlay rectangle, as Input counts it (y from the bottom).
inline velmora::Vector2 CentreOf(const velmora::OverlayRect& r) {
  return {r.x + r.width / 2, static_cast<float>(velmora::Screen::height) - (r.y + r.height / 2)};
}
// A finger down and up on an overlay button, the way a player taps it.
inline void Tap(const velmora::OverlayRect& r) { velmora::ScriptedInput::Tap(0, CentreOf(r)); }

// Writes down what the ad network reports, and in which frame.
struct AdRecorder : velmora::AdListener {
  explicit AdRecorder(velmora::Engine& e) : engine(e) {}
  void OnAdReady(const std::string& id) override { Add("ready " + id); }
  void OnAdError(const std::string& message) override { Add("error " + message); }
  void OnAdStarted(const std::string& id) override { Add("started " + id); }
  void OnAdFinished(const std::string& id, velmora::ShowResult r) override {
    const char* name = r == velmora::ShowResult::Failed ? "failed" : r == velmora::ShowResult::Skipped ? "skipped" : "finished";
    Add("finished " + id + " " + name);
  }
  void Add(std::string e) {
    events.push_back(std::move(e));
    frames.push_back(engine.time.frameCount);
  }
  // The events that begin with `prefix`.
  std::vector<std::string> Starting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& e : events)
      if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
  }
  velmora::Engine& engine;
  std::vector<std::string> events;
  std::vector<int64_t> frames;
};
