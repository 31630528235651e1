/*
 * Publishes the small utility types under the names that designer data uses, in one flat function
 * with a chain of calls for each type. Components, nested value records and named integer
 * enumerations each have their own kind of entry. Enumerations and records stand just ahead of the
 * component they belong with: the grid enumerations before RendererGrid, the Flow types before
 * Flow. All entries go into the registry passed in, and nothing else is changed.
 */
#include "Widgets/UtilityTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "Widgets/BlendWeightSetter.h"
#include "Widgets/ContentFollowButton.h"
#include "Widgets/CustomInputModule.h"
#include "Widgets/Flow.h"
#include "Widgets/GradientBg.h"
#include "Widgets/GridLayout.h"
#include "Widgets/LookAtCamera.h"
#include "Widgets/MotorAudio.h"
#include "Widgets/PlayHapticsOnPress.h"
#include "Widgets/PointerMover.h"
#include "Widgets/Printer.h"
#include "Widgets/Randomizer.h"
#include "Widgets/RendererGrid.h"
#include "Widgets/RigidbodyFollower.h"
#include "Widgets/SpriteRescaler.h"
#include "Widgets/TextSetter.h"
#include "Widgets/Timer.h"
#include "Widgets/TorusSelector.h"
#include "Widgets/Transformer.h"

// Taking a member pointer needs the full class definition, so a new utility needs both its header
// included above and an entry here.
void RegisterUtilityTypes(engine::TypeRegistry& r) {
    // The published name DeactivateOnCompletion starts with a capital, but the pointer is to the
    // field deactivateOnCompletion; the capitalised C++ member is the getter. The Move calls are
    // not listed, so this entry lets a hook stop a move but not start one.
    r.component<Transformer>("Transformer")
        .field("onComplete", &Transformer::onComplete)
        .field("DeactivateOnCompletion", &Transformer::deactivateOnCompletion)
        .method("StopTransformation", &Transformer::StopTransformation);

    // StartTimer waits and Execute fires at once, so a designer can bind either. GameStart is
    // called by name, so its string has to stay as it is.
    r.component<Timer>("Timer")
        .field("onTimerElapsed", &Timer::onTimerElapsed)
        .field("time", &Timer::time)
        .field("unscaledTime", &Timer::unscaledTime)
        .field("invokeAtGameStart", &Timer::invokeAtGameStart)
        .method("StartTimer", &Timer::StartTimer)
        .method("Execute", &Timer::Execute)
        .method("GameStart", &Timer::GameStart);

    r.component<Randomizer>("Randomizer").field("previousInt", &Randomizer::previousInt);

    // The turn time is a compile-time constant and movementInProgress is run-time state, so
    // neither is listed. OnSet takes the yaw in degrees as its argument.
    r.component<TorusSelector>("TorusSelector")
        .field("targetAngle", &TorusSelector::targetAngle)
        .field("onSetNinety", &TorusSelector::onSetNinety)
        .field("onSetZero", &TorusSelector::onSetZero)
        .field("onNext", &TorusSelector::onNext)
        .field("onPrevious", &TorusSelector::onPrevious)
        .method("OnClickNext", &TorusSelector::OnClickNext)
        .method("OnClickPrevious", &TorusSelector::OnClickPrevious)
        .method("OnSet", &TorusSelector::OnSet);

    r.component<RigidbodyFollower>("RigidbodyFollower").field("targetGO", &RigidbodyFollower::targetGO);

    r.component<MotorAudio>("MotorAudio")
        .field("targetMC", &MotorAudio::targetMC)
        .field("bobbingMMRotationModifierRange", &MotorAudio::bobbingMMRotationModifierRange)
        .field("pitchRange", &MotorAudio::pitchRange)
        .field("targetAS", &MotorAudio::targetAS)
        .field("rotorSoundTimeRange", &MotorAudio::rotorSoundTimeRange);

    // The number is a literal, not the C++ enumerator, so it has to be kept in step with the enum
    // by hand.
    r.enumeration<GridCellLayout>("GridCellLayout", {{"Rectangle", 0}});
    // The six possible orders of three axes, numbered from 0 in alphabetical order; ZXY, for
    // example, is 4. Reordering or inserting values would change what a stored number means.
    r.enumeration<GridCellSwizzle>("GridCellSwizzle",
                                   {{"XYZ", 0}, {"XZY", 1}, {"YXZ", 2}, {"YZX", 3}, {"ZXY", 4}, {"ZYX", 5}});
    r.component<RendererGrid>("RendererGrid")
        .field("gridMeshRendererTarget", &RendererGrid::gridMeshRendererTarget)
        .field("gridCellPrefab", &RendererGrid::gridCellPrefab)
        .field("cellSize", &RendererGrid::cellSize)
        .field("cellGap", &RendererGrid::cellGap)
        .field("cellLayout", &RendererGrid::cellLayout)
        .field("cellSwizzle", &RendererGrid::cellSwizzle)
        .field("gridXCount", &RendererGrid::gridXCount)
        .field("gridYCount", &RendererGrid::gridYCount)
        .field("generatedInEditMode", &RendererGrid::generatedInEditMode)
        .method("GenerateInEditMode", &RendererGrid::GenerateInEditMode)
        .method("ResetInEditMode", &RendererGrid::ResetInEditMode);

    // The field pointerMover differs from the type name only in the case of its first letter; the
    // two strings are not interchangeable.
    r.component<PointerMover>("PointerMover")
        .field("pointerMover", &PointerMover::pointerMover)
        .field("direction", &PointerMover::direction)
        .field("normalizedPos", &PointerMover::normalizedPos)
        .field("run", &PointerMover::run)
        .field("barWidth", &PointerMover::barWidth)
        .field("onComplete", &PointerMover::onComplete);

    r.component<ContentFollowButton>("ContentFollowButton")
        .field("transformToEffect", &ContentFollowButton::transformToEffect)
        .field("downEffectValue", &ContentFollowButton::downEffectValue)
        .field("upEffectValue", &ContentFollowButton::upEffectValue);

    r.component<BlendWeightSetter>("BlendWeightSetter")
        .field("blendShapeNames", &BlendWeightSetter::blendShapeNames)
        .method("SetBlendWeight", &BlendWeightSetter::SetBlendWeight)
        .method("ResetBlendWeights", &BlendWeightSetter::ResetBlendWeights);

    // The next four entries publish no members. They only make the type names known, so that
    // objects in designer data can carry the components.
    r.component<LookAtCamera>("LookAtCamera");
    r.component<PlayHapticsOnPress>("PlayHapticsOnPress");
    r.component<GradientBg>("GradientBg");
    // Has no behaviour, but removing the entry would leave scenes that still carry the component
    // with a name that is not registered here.
    r.component<SpriteRescaler>("SpriteRescaler");

    // SetText takes a string, so a hook bound to it has to supply one.
    r.component<TextSetter>("TextSetter").field("text", &TextSetter::text).method("SetText", &TextSetter::SetText);
    r.component<Printer>("Printer").method("Print", &Printer::Print);
    r.component<CustomInputModule>("CustomInputModule").field("dragThreshold", &CustomInputModule::dragThreshold);

    // Types nested in Flow are published with a dot, as in Flow.Variable, where C++ writes
    // Flow::Variable. The numbers are literals here too and must follow the enum.
    r.enumeration<Flow::VariableType>("Flow.VariableType", {{"Bool", 0}, {"Int", 1}, {"Float", 2}});
    r.record<Flow::Variable>("Flow.Variable").field("type", &Flow::Variable::type).field("name", &Flow::Variable::name);
    r.record<Flow::Function>("Flow.Function")
        .field("name", &Flow::Function::name)
        .field("conditional", &Flow::Function::conditional)
        .field("function", &Flow::Function::function);
    r.component<Flow>("Flow").field("variables", &Flow::variables).field("functions", &Flow::functions);
}
