/*
 * Forwards the given text unchanged to the engine's log.
 */
#include "Widgets/Printer.h"

#include "engine/core/Log.h"

void Printer::DebugPrint(std::string_view str) { engine::log::info(str); }
