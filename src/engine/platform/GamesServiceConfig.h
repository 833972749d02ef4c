#pragma once

namespace velmora {

// The options a game may ask of the games service when it configures it. The local service
// offers no optional features (saved games, e-mail, server codes), so a default
// configuration is all there is; the game asks for nothing more.
struct GamesServiceConfig {};

}  // namespace velmora
