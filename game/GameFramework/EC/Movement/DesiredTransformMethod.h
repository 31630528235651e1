#pragma once
#include <functional>
#include <utility>

#include "GameFramework/EC/Movement/DesiredTransform.h"

namespace GameFramework::EC {

/// The code that tells a custom movement where the entity goes each tick.
class DesiredTransformMethod {
public:
    using Getter = std::function<DesiredTransform()>;

    DesiredTransformMethod() = default;
    explicit DesiredTransformMethod(Getter getter) : getDesiredTransform(std::move(getter)) {}

    const Getter& GetDesiredTransform() const { return getDesiredTransform; }
    explicit operator bool() const { return static_cast<bool>(getDesiredTransform); }

private:
    Getter getDesiredTransform;
};

}  // namespace GameFramework::EC
