#pragma once
// Stand-ins registered for the shop's test level: a player controller that records the skins it
// is asked to wear, and a counter of taps that reach the menu behind the shop.

#include <vector>

#include "GameFramework/PlayerController.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class SkinProbePlayer : public GameFramework::PlayerController {
public:
    std::vector<int> skins;
    void SetPlayerSkin(int idx) { skins.push_back(idx); }
};

class TapCounter : public engine::Component {
public:
    int taps = 0;
    void Count() { ++taps; }
};

inline void RegisterShopProbes() {
    engine::TypeRegistry& r = engine::TypeRegistry::instance();
    if (r.find("SkinProbePlayer")) return;
    r.component<SkinProbePlayer>("SkinProbePlayer", "PlayerController").method("SetPlayerSkin", &SkinProbePlayer::SetPlayerSkin);
    r.component<TapCounter>("TapCounter").method("Count", &TapCounter::Count);
}
