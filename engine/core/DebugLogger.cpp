/*
 * Forwards each text unchanged to the engine log, at the level the method names.
 */
#include "engine/core/DebugLogger.h"

#include "engine/core/Log.h"

namespace engine {

void DebugLogger::Info(std::string text) { log::info(text); }
void DebugLogger::Warning(std::string text) { log::warning(text); }
void DebugLogger::Error(std::string text) { log::error(text); }

}  // namespace engine
