#pragma once

namespace velmora {

// Registers the UI component types (Canvas, RectTransform, Image, Text, Button, Toggle,
// Slider) for content; call before loading scenes.
void RegisterUiComponents();

}  // namespace velmora
