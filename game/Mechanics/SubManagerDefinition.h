#pragma once
// A group of sub-managers that a parent runs either all at once (parallel) or one after another
// (sequential, list order). The group is complete when its list has run empty.

#include <cstdint>
#include <memory>
#include <vector>

#include "Mechanics/SubManagerInfo.h"

namespace Mechanics {

struct SubManagerDefinition {
    std::vector<SubManagerInfoPtr> subManagers;
    bool parallelExecution = false;
    bool isDefinitionValid = false;

    SubManagerDefinition() = default;
    /// Valid only when `list` is not empty and every entry is valid. Each entry's manager, up to
    /// and including the first invalid entry, gets `parent` and `index` (the group's position in
    /// the parent's list).
    SubManagerDefinition(std::vector<SubManagerInfoPtr> list, bool parallel, BaseMechanicManager* parent, int32_t index);

    bool WasCompleteCalled() const { return wasCompleteCalled_; }
    void SetWasCompleteCalled(bool value) { wasCompleteCalled_ = value; }

private:
    bool wasCompleteCalled_ = false;
};

using SubManagerDefinitionPtr = std::shared_ptr<SubManagerDefinition>;

}  // namespace Mechanics
