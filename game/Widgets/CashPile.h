#pragma once
// Banknotes lying in the world, in the order a fund animator flies them to the funds panel.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CashPile : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> cashList;  ///< editor-set; destroyed notes read as null

    const std::vector<engine::Ref<engine::SceneObject>>& CashList() const { return cashList; }
};
