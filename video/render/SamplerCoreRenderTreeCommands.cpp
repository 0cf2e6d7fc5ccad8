// The render commands: each id's target, arguments, effect and whether the picture changed.
#include "video/render/SamplerCoreRenderTree.h"

#include "video/core/ControlMessage.h"
#include "video/core/RenderCommands.h"
#include "video/render/RenderTreeRecording.h"
#include "video/render/RenderTreeSharing.h"
#include "video/render/SlotSourceHandle.h"
#include "video/core/SamplerDataSourceRegistrar.h"
#include "video/sources/FxBox.h"
#include "video/sources/MixerPlane.h"
#include "video/titler/TitlerImageOverlay.h"
#include "video/titler/TitlerTextOverlay.h"
#include "video/sources/ShaderStill.h"
#include "video/sources/Source.h"

#include <OGRE/OgreVector3.h>

#include <cmath>
#include <limits>

namespace video
{

namespace sampler_core_render_tree_commands
{
using namespace RenderCommands;

/** The column of a per-column id of the range starting at first; -1 when outside it. */
int columnIn (int id, int first)
{
    // Works only if a range's ids are consecutive in column order: first + 2 gives column 2.
    // Callers test for -1 alone, since a found column is 0 or more.
    return id >= first && id < first + RenderCommands::numColumns ? id - first : -1;
}

bool isColumnOrMaster (int target)
{
    // -1 stands for the master here, so it passes along with the columns 0 to numColumns - 1.
    return target >= -1 && target < RenderCommands::numColumns;
}

bool isRow (int target)
{
    // Checked before a row is turned into a slot index: a row past the end could otherwise come
    // out as a slot of another column.
    return target >= 0 && target < SlotGrid::rowsPerColumn;
}

std::string letter (int column)
{
    // Forms the ending of the per-column shader parameter names. Callers also pass -1 for the
    // master, so letterOf has to accept that value as well as the columns.
    return std::string (1, SlotGrid::letterOf (column));
}

/** A number argument, 0 for anything that is not a finite number, and kept within what a float
    holds: the values end as shader floats, and a larger one would not convert. */
double number (const juce::var& value)
{
    // Text is parsed, so "0.5" counts as 0.5, and text that does not start with a number gives 0.
    const double d = value.isString() ? value.toString().getDoubleValue() : (double) value;
    // An infinite value becomes 0, not the limit. The limit lies well below the largest float
    // (about 3.4e38), so small scalings such as a0 * 4.0 - 1.0 still fit.
    return std::isfinite (d) ? juce::jlimit (-1.0e30, 1.0e30, d) : 0.0;
}

/** A column's colour control (0..1, 0.5 leaves the picture as it is): a value that is no finite
    number leaves the picture as it is, rather than turning it grey or black. */
double colourControl (const juce::var& value)
{
    const double d = value.isString() ? value.toString().getDoubleValue() : (double) value;
    return std::isfinite (d) ? number (value) : 0.5;
}

/** A whole-number argument, within the range of an int (a sender's huge or NaN value must not
    make the conversion undefined). */
int integer (const juce::var& value)
{
    if (value.isInt())
        return (int) value;
    // A 64-bit integer is always finite, so it skips number() and is only clamped: 5000000000
    // becomes 2147483647. Other kinds go through number(), where a NaN turns into 0.
    const double d = value.isInt64() ? (double) (juce::int64) value : number (value);
    // Both int limits are exact as doubles, so the clamped value always converts. The cast drops
    // the fraction: 2.9 becomes 2 and -2.9 becomes -2.
    return (int) juce::jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), d);
}

/** A text argument; empty for any other kind (the toolkit's text of a NaN is undefined). */
std::string text (const juce::var& value)
{
    return value.isString() ? value.toString().toStdString() : std::string();
}

/** A value for a shader float: finite doubles beyond a float's range would not convert. */
float shaderFloat (double value)
{
    return (float) juce::jlimit (-1.0e30, 1.0e30, value);
}

/** An ARGB colour argument: its low 32 bits. */
juce::uint32 colour (const juce::var& value)
{
    // An opaque colour held in a signed int is negative; widening and then narrowing keeps its
    // bits, so -1 gives 0xFFFFFFFF.
    if (value.isInt() || value.isInt64())
        return (juce::uint32) (juce::int64) value;
    const double d = number (value);
    // A double outside the 32-bit range gives 0 instead of an undefined conversion, and
    // setColumnChromaKey reads 0 as "no key".
    return d >= 0.0 && d <= 4294967295.0 ? (juce::uint32) d : 0u;
}

/** Ids that are accepted and change nothing. */
bool isAcceptedWithoutEffect (int id)
{
    return id == NoOperation || (id >= 19 && id <= 26) || (id >= 29 && id <= 36) || id == 168;
}
} // namespace sampler_core_render_tree_commands

// Chooses the handler by comparing the id with rising bounds, so each test relies on the earlier
// ones having taken the lower ids. A new id goes to whichever handler its number falls under, and
// changing the order of the tests or of the ids changes the routing.
bool SamplerCoreRenderTree::handleMessage (const ControlMessage& message)
{
    using namespace sampler_core_render_tree_commands;
    const int id = message.getId();
    if (id <= 0 || id >= RenderCommands::lastId)
        return false;
    // Has to come before the range tests, which look at nothing but the number and would pass
    // these ids on to a handler.
    if (isAcceptedWithoutEffect (id))
        return true;
    if (id <= SetColumnBlendMode)
        return handlePictureCommand (message);
    if (id < LoadSlotSource)
        return handleColumnCommand (message);
    if (id <= SlotPartialTrack)
        return handleSlotCommand (message);
    if (id <= SetFxParamY)
        return handleFxCommand (message);
    return handleOtherCommand (message);
}

// Returns true even when there is no mixer plane and the value is dropped. Callers depend on this:
// they return the result directly or join two calls with &&, where a false would skip the second.
bool SamplerCoreRenderTree::setMixer (const std::string& name, float value)
{
    if (mixerPlane != nullptr)
        mixerPlane->setParameter (name, value, true, true);
    return true;
}

// The ids handled before the isColumnOrMaster check take no column from the message's target: the
// blend mode has it in argument 0, and the perspective ids only ask whether the target is -1. From
// the check on, the target is a column or the master.
bool SamplerCoreRenderTree::handlePictureCommand (const ControlMessage& message)
{
    using namespace sampler_core_render_tree_commands;
    const int id = message.getId(), target = message.getTarget();
    const double a0 = number (message.getArg0());
    if (id == SetMixerShader)
    {
        // A uri goes to the mixer; an index picks the transitions list's item, whose pick comes
        // back with its uri.
        if (message.getArg0().isString())
        {
            if (mixerPlane != nullptr)
                mixerPlane->setFx (text (message.getArg0()));
        }
        else if (dataSources != nullptr)
            dataSources->selectTransition (integer (message.getArg0()));
        return true;
    }
    // Both counts are set, because the first setMixer call cannot return false.
    if (id == SetInputGrid)
        return setMixer ("inputXCount", (float) a0) && setMixer ("inputYCount", (float) number (message.getArg1()));
    if (id == SetColumnBlendMode)
    {
        const int column = integer (message.getArg0());
        // A column out of range is accepted with true and sets nothing, unlike a bad target
        // further down, which returns false.
        return ! isColumnOrMaster (column) || setMixer ("blendMode" + letter (column), (float) integer (message.getArg1()));
    }
    // The distance from the first id is the corner and later indexes an array of four, so neither
    // perspective range may span more than four ids.
    if (id >= SetPerspectiveX && id < SetPerspectiveY)
        return setPerspective ("perspectiveX", id - SetPerspectiveX, target, a0, cornerX);
    if (id >= SetPerspectiveY && id < SetColumnBlendMode)
        return setPerspective ("perspectiveY", id - SetPerspectiveY, target, a0, cornerY);
    // Guards the letter lookup and the mixer input index used by the cases below.
    if (! isColumnOrMaster (target))
        return false;
    switch (id)
    {
        case SetAlpha:
            // The master's alpha is kept in a member as well as sent to the mixer; a column's
            // alpha is only sent.
            if (target == -1)
                masterAlpha.store (a0);
            return setMixer ("alpha" + letter (target), (float) a0);
        case SetColumnMuted:
            // The master has no mixer input of its own, so muting it is accepted without effect.
            if (mixerPlane != nullptr && target >= 0)
                mixerPlane->setInputMuted (target, (bool) message.getArg0());
            return true;
        // Hue maps 0..1 to -1..1, so 0.5 gives 0. The other three map 0..1 to -1..3, so 0.5 gives
        // 1 and 0.75 gives 2. Both the raw and the mapped value are passed on, because the master
        // keeps the raw one.
        case SetHue: return setPictureValue ("hue", target, a0, (a0 - 0.5) * 2.0, masterHue);
        case SetContrast: return setPictureValue ("contrast", target, a0, a0 * 4.0 - 1.0, masterContrast);
        case SetBrightness: return setPictureValue ("brightness", target, a0, a0 * 4.0 - 1.0, masterBrightness);
        case SetSaturation: return setPictureValue ("saturation", target, a0, a0 * 4.0 - 1.0, masterSaturation);
        default: return false;
    }
}

// Stores the unscaled control value for the master and sends the scaled one to the FX.
// setColumnColour uses the same parameter names and scaling but writes to the mixer plane, so a
// change to the mapping has to be made in both places.
bool SamplerCoreRenderTree::setPictureValue (const char* name, int column, double value, double parameterValue,
                                             std::atomic<double>& master)
{
    if (column == -1)
        master.store (value);
    // The picture-control FX (model 1) carries the picture values of every column and the master.
    fxBox->setNamedParameter (1, name + sampler_core_render_tree_commands::letter (column), (float) parameterValue);
    return true;
}

bool SamplerCoreRenderTree::setPerspective (const char* name, int corner, int target, double value,
                                            std::array<std::atomic<double>, 4>& corners)
{
    // The FX parameter is set whatever the target is; only target -1 also stores the value. Corner
    // 2 of "perspectiveX" becomes "perspectiveX2".
    fxBox->setNamedParameter (1, name + std::to_string (corner), (float) value);
    if (target == -1)
        corners[(size_t) corner].store (value);
    return true;
}

// The column is coded in the id and the row comes as the target: SetSlotActive + 2 with target 1
// means row 1 of column 2. A row out of range does nothing, and the activation and looping
// commands still return true for it.
bool SamplerCoreRenderTree::handleColumnCommand (const ControlMessage& message)
{
    using namespace sampler_core_render_tree_commands;
    const int id = message.getId(), target = message.getTarget();
    if (const int column = columnIn (id, SetSlotActive); column != -1)
        return ! isRow (target) || commandSlotActive (column, target, (bool) message.getArg0());
    if (const int column = columnIn (id, SetColumnChromaKey); column != -1)
        return setColumnChromaKey (column, message);
    if (const int column = columnIn (id, SetColumnTransform); column != -1)
        return setColumnTransform (column, message);
    if (const int column = columnIn (id, SetSlotLooping); column != -1)
        return ! isRow (target) || setSlotLooping (SlotGrid::slotOf (column, target), (bool) message.getArg0());
    if (const int column = columnIn (id, SetSlotShaderInput); column != -1)
    {
        auto* source = isRow (target) ? getCurrentSource (SlotGrid::slotOf (column, target)) : nullptr;
        // Argument 0 names the shader input and has to be text; argument 1 is handed over
        // unconverted, so the source sees its original type.
        if (mixerPlane != nullptr && source != nullptr && message.getArg0().isString())
            source->setInputValue (text (message.getArg0()), message.getArg1());
        return true;
    }
    if (const int column = columnIn (id, SetColumnColour); column != -1)
        return setColumnColour (column, message);
    const char* events[] = { "loopStarted", "loopStopped", "loopChanged" };
    // The three id ranges start ten apart, in the order of the names in events: ColumnLoopStarted
    // + 12 is "loopStopped" for column 2. This holds for at most ten columns; with more, the
    // ranges would overlap.
    for (int i = 0; i < 3; ++i)
        if (const int column = columnIn (id, ColumnLoopStarted + 10 * i); column != -1)
        {
            if (isRow (target))
                sendSlotEvent (SlotGrid::slotOf (column, target), events[i], message, 3);
            return false; // the source draws the change itself
        }
    return false; // the ids between the ranges
}

// Records the pad's state, updates the column's activity parameter and then decides what the
// column's input shows. Switching a pad off hides the input only when no other active source is
// left in the column; otherwise that source's slot is bound instead.
bool SamplerCoreRenderTree::setSlotActive (int column, int row, bool active)
{
    const int slotIndex = SlotGrid::slotOf (column, row);
    if (! isSlotIndex (slotIndex))
        return true;
    auto& slot = slots[(size_t) slotIndex];
    // Stored even when the slot has no source, so the pad's state does not depend on something
    // being loaded.
    slot.active = active;
    if (slot.current != nullptr)
    {
        slot.current->setActive (active);
        updateColumnActivity (column, slotIndex, active);
    }
    if (! active && columnHasActiveSource (column))
    {
        // Another pad of the column keeps the input: show its picture.
        rebindSlot (firstActiveSourceSlot (column), true, false);
        return true;
    }
    // Reached when the pad goes on, or goes off with no active source left in the column, so the
    // input's visibility can simply follow active.
    if (mixerPlane != nullptr)
        mixerPlane->setInputVisible (column, active);
    rebindSlot (slotIndex, slot.current != slot.blank, ! active);
    return true;
}

// Tells the mixer shader whether the column has something to show. An empty source does not count
// by its own state: switching on an empty pad in an otherwise inactive column gives 0, while a pad
// with a real source gives 1.
void SamplerCoreRenderTree::updateColumnActivity (int column, int slotIndex, bool active)
{
    if (mixerPlane == nullptr)
        return;
    const bool others = columnHasActiveSource (column);
    const bool shows = isEmptySource (slots[(size_t) slotIndex].current) ? others : (active || others);
    mixerPlane->setParameter ("sampler" + sampler_core_render_tree_commands::letter (column) + "IsActive",
                              shows ? 1.0f : 0.0f, true, true);
}

// Reads the colour from argument 1 and the two tolerances from arguments 2 and 3. Colour 0
// switches the key off and leaves the old colour and tolerances as they were.
bool SamplerCoreRenderTree::setColumnChromaKey (int column, const ControlMessage& message)
{
    using namespace sampler_core_render_tree_commands;
    if (mixerPlane == nullptr)
        return true;
    const auto name = "samplerKey" + letter (column);
    const auto argb = colour (message.getArg1());
    // Only a value with all 32 bits zero means off: opaque black, 0xFF000000, is still a usable
    // key colour.
    if (argb == 0)
        return setMixer (name + "IsActive", 0.0f);
    setMixer (name + "IsActive", 1.0f);
    const juce::Colour key (argb);
    // The shader gets the colour as fractions without alpha: 0xFF00FF00 arrives as (0, 1, 0).
    mixerPlane->setParameter (name, Ogre::Vector3 (key.getFloatRed(), key.getFloatGreen(), key.getFloatBlue()));
    setMixer (name + "ToleranceParam1", (float) number (message.getArg2()));
    return setMixer (name + "ToleranceParam2", (float) number (message.getArg3()));
}

bool SamplerCoreRenderTree::setColumnTransform (int column, const ControlMessage& message)
{
    using namespace sampler_core_render_tree_commands;
    if (mixerPlane == nullptr)
        return true;
    const double zoom = 2.0 * number (message.getArg0());
    // Avoids a division by zero; at zoom 0 the offsets shrink to almost nothing.
    const double inverse = zoom == 0.0 ? 0.0001 : 1.0 / zoom;
    // The clamp is needed although the arguments are already limited: a zoom argument of 1e-300
    // passes number() unchanged, and its inverse of about 5e299 is far beyond a float.
    const float u = shaderFloat ((1.0 - 2.0 * number (message.getArg1())) * inverse);
    const int shown = firstActiveSourceSlot (column);
    // A source with a vertical texture scale of -1 has its picture flipped, so the vertical offset
    // changes sign: at zoom 1, y = 0.75 gives v = -0.5 for it and 0.5 for others. Without an
    // active source the unflipped form is used.
    const bool upsideDown = shown != -1 && slots[(size_t) shown].current->getTextureScale().v == -1.0f;
    const double y = number (message.getArg2());
    const float v = shaderFloat ((upsideDown ? 1.0 - 2.0 * y : 2.0 * y - 1.0) * inverse);
    mixerPlane->setInputTransform (column, shaderFloat (zoom), u, v);
    return true;
}

// The arguments come in the order contrast, brightness, saturation, hue. At 0.5 hue becomes 0 and
// the others become 1, which is why colourControl falls back to 0.5.
bool SamplerCoreRenderTree::setColumnColour (int column, const ControlMessage& message)
{
    using namespace sampler_core_render_tree_commands;
    const auto l = letter (column);
    setMixer ("hue" + l, (float) ((colourControl (message.getArg3()) - 0.5) * 2.0));
    setMixer ("contrast" + l, (float) (colourControl (message.getArg0()) * 4.0 - 1.0));
    setMixer ("brightness" + l, (float) (colourControl (message.getArg1()) * 4.0 - 1.0));
    return setMixer ("saturation" + l, (float) (colourControl (message.getArg2()) * 4.0 - 1.0));
}

// Playback mode 0 loops and 1 does not. The mode is kept in the slot as well as given to the
// source; in a slot without a source the command is accepted but not remembered.
bool SamplerCoreRenderTree::setSlotLooping (int slotIndex, bool looping)
{
    if (! isSlotIndex (slotIndex) || slots[(size_t) slotIndex].current == nullptr)
        return true;
    auto& slot = slots[(size_t) slotIndex];
    slot.playbackMode.store (looping ? 0 : 1);
    slot.current->setPlaybackMode (looping ? 0 : 1);
    return true;
}

// Passes an event on to the slot's current source, and drops it when there is none. handleEvent
// takes four numbers, so those beyond numArgs stay -1; numArgs must not exceed 4, the size of the
// array.
void SamplerCoreRenderTree::sendSlotEvent (int slotIndex, const char* name, const ControlMessage& message, int numArgs)
{
    using namespace sampler_core_render_tree_commands;
    auto* source = getCurrentSource (slotIndex);
    if (source == nullptr)
        return;
    double args[4] = { -1.0, -1.0, -1.0, -1.0 };
    for (int i = 0; i < numArgs; ++i)
        args[i] = number (message.getArg (i));
    source->handleEvent (name, args[0], args[1], args[2], args[3]);
}

bool SamplerCoreRenderTree::handleSlotCommand (const ControlMessage& message)
{
    using namespace sampler_core_render_tree_commands;
    const int slot = message.getTarget();
    switch (message.getId())
    {
        case LoadSlotSource:
            if (isSlotIndex (slot))
                loadSlotNow (slot, text (message.getArg0()), (bool) message.getArg1());
            return false;
        case InstallSlotSource:
            // An argument that holds no handle gives null, and the slot keeps what it has.
            // Otherwise take() hands the source over to installSource.
            if (auto* handle = SlotSourceHandle::fromVar (message.getArg0()))
                installSource (slot, handle->take());
            return false;
        case SlotCuePositionChanged: sendSlotEvent (slot, "cuePositionChanged", message, 2); return false;
        case SlotLocatorPositionChanged: sendSlotEvent (slot, "locatorPositionChanged", message, 4); return false;
        case SlotLoopStarted: sendSlotEvent (slot, "loopStarted", message, 3); return false;
        case SlotLoopStopped: sendSlotEvent (slot, "loopStopped", message, 3); return false;
        case SlotLoopChanged: sendSlotEvent (slot, "loopChanged", message, 3); return false;
        case SetSlotFxClock:
            // The clock goes to the FX that target this slot's group, whereas SetClockValues gives
            // its values to the FX box without naming a target.
            fxBox->setClockValuesOfTarget (SlotGrid::groupOfSlot (slot), number (message.getArg0()),
                                           number (message.getArg1()), (bool) message.getArg2());
            return false;
        case SlotPartialTrack: sendSlotEvent (slot, "partialTrack", message, 2); return true;
        default: return false;
    }
}

bool SamplerCoreRenderTree::handleFxCommand (const ControlMessage& message)
{
    using namespace sampler_core_render_tree_commands;
    // For most of these ids the target is the FX model's number; SetClockValues ignores it.
    const int model = message.getTarget();
    const double a0 = number (message.getArg0());
    switch (message.getId())
    {
        case SetClockValues:
            // Both values are also kept in members, so they can be read back without asking the FX
            // box.
            clockValue1.store (a0);
            clockValue2.store (number (message.getArg1()));
            fxBox->setClockValues (a0, clockValue2.load());
            return false;
        case SetSlotFx: setSlotFx (message.getTarget(), message.getArg0()); return true;
        case SetFxActive: fxBox->setFxActive (model, (bool) message.getArg0()); return true;
        case SelectFxItem: fxBox->setFxFromItem (model, integer (message.getArg0())); return true;
        // A negative target is raised to 0 before it reaches the FX box.
        case SetFxTarget: fxBox->setFxTarget (model, std::max (0, integer (message.getArg0()))); return true;
        case SetFxParamX: fxBox->setParamX (model, a0); return true;
        case SetFxParamY: fxBox->setParamY (model, a0); return true;
        default: return false; // 134
    }
}

bool SamplerCoreRenderTree::handleOtherCommand (const ControlMessage& message)
{
    using namespace sampler_core_render_tree_commands;
    const int id = message.getId();
    // The recording is used without a null test, so it has to exist before commands arrive; the
    // sharing object may be absent.
    if (RenderTreeRecording::isCommand (id))
        return recording->handleMessage (message);
    if (RenderTreeSharing::isCommand (id)) // without a sender accepted, and nothing changes
        return sharing == nullptr || sharing->handleMessage (message);
    if (id >= SetTitlerImageVisible && id <= SetTitlerTextPositionY)
        return handleTitlerCommand (message);
    if (id == RenderStillFrame) // a shader's picture for the interface; the output does not change
        message.reply (renderShaderStill (text (message.getArg0()), number (message.getArg1())));
    return false; // 170
}

// Works in two stages. The first switch handles the commands that make sense without an existing
// text overlay; the second holds those that need one and is reached only for ids the first leaves
// alone.
bool SamplerCoreRenderTree::handleTitlerCommand (const ControlMessage& message)
{
    using namespace sampler_core_render_tree_commands;
    const auto a0 = message.getArg0();
    const auto id = message.getId();
    const auto words = a0.isString() ? a0.toString() : juce::String(); // a text argument, as the toolkit holds it
    switch (id)
    {
        case SetTitlerImageVisible:
        case SetTitlerTextVisible:
            if (id == SetTitlerImageVisible && titlerImage != nullptr)
                titlerImage->setVisible ((bool) a0);
            if (id == SetTitlerTextVisible && titlerText != nullptr)
                titlerText->setVisible ((bool) a0);
            // Only showing asks for a redraw here; hiding just sets the flag.
            if ((bool) a0)
                requestRedraw();
            return true;
        case LoadTitlerImage:
        {
            // A new image is a new overlay that keeps the old one's wish to be seen.
            const bool wanted = titlerImage != nullptr && titlerImage->isVisibleRequested();
            // The wish to be seen has to be read before this line. Releasing the old overlay first
            // also means that two never exist at once, which assigning the new one directly would
            // allow.
            titlerImage.reset();
            titlerImage = std::make_unique<TitlerImageOverlay>();
            titlerImage->loadImage (text (a0));
            titlerImage->setVisible (wanted);
            return true;
        }
        case SetTitlerText:
        {
            // Same order as for the image: read the wish, release the old overlay, create the new
            // one, then fill it and restore the wish.
            const bool wanted = titlerText != nullptr && titlerText->isVisibleRequested();
            titlerText.reset();
            titlerText = std::make_unique<TitlerTextOverlay>();
            titlerText->setText (words);
            titlerText->setVisible (wanted);
            return true;
        }
        // Without an overlay the value goes to a static function of the class, so the command does
        // not need an image to be loaded first. Opacity and justification below work the same way.
        case SetTitlerImageScale: titlerImage != nullptr ? titlerImage->setScale (number (a0)) : TitlerImageOverlay::storeScale (number (a0)); return true;
        case SetTitlerImageOpacity: titlerImage != nullptr ? titlerImage->setOpacity (number (a0)) : TitlerImageOverlay::storeOpacity (number (a0)); return true;
        case SetTitlerImageJustification:
            titlerImage != nullptr ? titlerImage->setJustification (integer (a0)) : TitlerImageOverlay::storeJustification (integer (a0));
            return true;
        case SetTitlerTextOpacity: titlerText != nullptr ? titlerText->setOpacity (number (a0)) : TitlerTextOverlay::storeOpacity (number (a0)); return true;
        default: break;
    }
    // Past this point titlerText can be used freely. Ids 154 and 165 return false here just as in
    // the switch below, so their answer does not depend on whether a text exists.
    if (titlerText == nullptr)
        return id != 154 && id != 165; // the style of a text that does not exist yet is not kept
    switch (id)
    {
        case SetTitlerTextSize: titlerText->setFontSize (number (a0)); return true;
        case SetTitlerTextOutlineWidth: titlerText->setOutlineWidth (number (a0)); return true;
        case SetTitlerTextJustification: titlerText->setJustification (integer (a0)); return true;
        case SetTitlerTextColour: titlerText->setTextColour (words); return true;
        case SetTitlerTextOutlineColour: titlerText->setOutlineColour (words); return true;
        case SetTitlerTextFont: titlerText->setFontName (words); return true;
        case SetTitlerTextStyle: titlerText->setFontStyle (integer (a0)); return true;
        // The position goes through the class's static functions even though an overlay exists,
        // unlike the style settings above, which go to the object.
        case SetTitlerTextPositionX: TitlerTextOverlay::storePositionX (number (a0)); return true;
        case SetTitlerTextPositionY: TitlerTextOverlay::storePositionY (number (a0)); return true;
        default: return false; // 154, 165
    }
}

} // namespace video
