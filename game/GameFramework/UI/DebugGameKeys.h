#pragma once
// Desktop debug keys for trying the game flow in a window: W ends the game won, L ends it lost,
// P pauses or resumes. Put it in a scene only for development builds' content.

#include "engine/core/Component.h"

namespace GameFramework::UI {

class DebugGameKeys : public engine::Component {
public:
    void onFrame() override;
};

}  // namespace GameFramework::UI
