#pragma once
#include <cstdint>

#include "engine/core/Ref.h"

class Stack;

/// A storage's bookkeeping of one of its stacks. CurrentStackCount equals the stack's Count
/// after every storage operation; the storage re-reads count and limit before answering space
/// questions, so items pushed or popped on the stack directly are counted too.
struct StackSpaceMirror {
    int32_t CurrentStackCount = 0;
    int32_t StackLimit = 0;
    /// Places held for items on their way to the stack (see Stack::Reserve); not free.
    int32_t ReservedCount = 0;
    engine::Ref<Stack> StackRef;

    int32_t FreeSpace() const {
        const int32_t taken = CurrentStackCount + ReservedCount;
        return taken < StackLimit ? StackLimit - taken : 0;
    }
};
