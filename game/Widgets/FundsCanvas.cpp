#include "Widgets/FundsCanvas.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiText.h"

void FundsCanvas::SetFundsText(std::string_view text) {
    if (engine::ui::UiText* widget = fundsText.get()) {
        // In place: the counter rewrites the text every frame while it runs.
        widget->text.assign(text);
        return;
    }
    // The counter writes every frame while it runs: one line says what is missing.
    if (reportedMissingText_) return;
    reportedMissingText_ = true;
    engine::log::error("FundsCanvas on " + sceneObject().name() + " has no fundsText to show the funds in.");
}
