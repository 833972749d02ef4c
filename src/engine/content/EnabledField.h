#pragma once
#include "engine/content/FieldTraits.h"

namespace velmora {

// Lets content place a component switched off ("enabled": false), as a designer unticks it.
template <class T>
void AddEnabledField(TypeBuilder<T>& t) {
  FieldDesc f;
  f.name = "enabled";
  f.read = [](Component& c, const json& j, LoadContext& ctx) {
    bool on = true;
    ReadField(j, on, ctx);
    c.SetEnabled(on);
  };
  t.type.fields.push_back(std::move(f));
}

}  // namespace velmora
