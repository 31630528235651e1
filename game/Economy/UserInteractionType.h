#pragma once

/// The direction of a hand-over spot: nothing, from the storage onto the user's stack, or from
/// the user's stack into the storage or area.
enum class UserInteractionType { None = 0, Take = 1, Put = 2 };
