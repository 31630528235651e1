#pragma once

namespace Mechanics {

/// Which option template a panel builds: icon buttons or text buttons.
enum class UIOptionType { Normal = 0, Text = 1 };

}  // namespace Mechanics
