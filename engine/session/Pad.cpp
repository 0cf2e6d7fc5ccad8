/*
 * Gives a pad its address in the control space and publishes its state there. Family and device
 * are worked out once, at construction, and registerControls puts the pad's commands under them.
 * Flags held in atomics are folded into one state by computePadState; updatePadState compares it
 * with the last one published and sends it with the colour derived from it. Published values go
 * out through publishState, which repeats them under the focused pad's address when that pad
 * mirrors this one, while listeners are called directly.
 */
#include "engine/session/Pad.h"

#include "control/ControlCenter.h"
#include "control/MethodControls.h"
#include "engine/EngineControls.h"
#include "engine/session/DeviceMapper.h"
#include "engine/session/FocusedPad.h"
#include "engine/session/Session.h"
#include "samples/SamplePad.h"
#include "samples/SampleTrack.h"

namespace marlowfen_engine
{

Pad::Pad (DeviceMapper* mapper, int padColumn, int padKind, int padRow)
    : deviceMapper (mapper), column (padColumn), kind (padKind), row (padRow),
      familyIndex (identityFor (padColumn, padKind, padRow).first),
      deviceIndex (identityFor (padColumn, padKind, padRow).second)
{
    if (kind == gridPad && column >= 0 && row >= 0 && Session::getDrummingGridSize() > 0)
        sequencer = std::make_unique<Sequencer> (*this);
}

std::pair<int, int> Pad::identityFor (int column, int kind, int row) noexcept
{
    // The preview pad answers to the family and device its commands are addressed with, not to the
    // line family that its position would give.
    if (column == previewPosition)
        return { previewPadFamily, 1 };

    if (column == focusedPosition)
        return { focusedPadFamily, kind + 1 };

    // Column 3, row 2 gives family 9, device 3. The mask keeps both within the byte that
    // registerControls passes to the device mapper.
    return { (column + firstPadFamily) & 0xff, (row + 1) & 0xff };
}

juce::String Pad::getFamilyName() const
{
    if (column == previewPosition)
        return "PreviewPad";

    if (column == focusedPosition)
        return "FocusedPad";

    return kind == drummingPad ? "DrummingPadColumn" + juce::String (getColumn() + 1)
                               : "PadColumn" + juce::String (column + 1);
}

void Pad::registerControls()
{
    using namespace control;
    setFamily (FamilyIndex ((std::uint32_t) familyIndex), DeviceIndex ((std::uint32_t) deviceIndex), getFamilyName());

    registerCommands();
    registerOwnCommands();

    if (auto* centre = ControlCenter::getInstance())
        centre->addControllable (*this);

    if (deviceMapper != nullptr)
        deviceMapper->addControllable (this, (std::uint8_t) familyIndex, (std::uint8_t) deviceIndex);
}

int Pad::getColumn() const noexcept
{
    // Drumming columns are stored after the grid's: with a maximum of 8 columns, a stored column
    // of 8 is drumming column 0.
    return kind == drummingPad ? column - Session::getMaxColumnCount() : column;
}

int Pad::getGridIndex() const noexcept
{
    return kind == drummingPad ? row : row + Session::getMaxColumnCount() * column;
}

int Pad::getPackedPosition() const noexcept
{
    // The column goes in the upper 16 bits and the row in the lower: column 2, row 3 packs to
    // 0x00020003. Each is cut to 16 bits first, or the sign bits of a negative row would overwrite
    // the column. The kind is not kept.
    return (int) (((std::uint32_t) (std::uint16_t) getColumn() << 16) | (std::uint16_t) row);
}

void Pad::unpackPosition (int packed, int& packedColumn, int& packedRow) noexcept
{
    packedColumn = (std::int16_t) ((std::uint32_t) packed >> 16);
    packedRow = (std::int16_t) (packed & 0xffff);
}

juce::String Pad::getPlayModeName (int id)
{
    static const char* const names[] { "loop", "oneshot", "holdloop", "oneshot-retrigger" };
    return juce::isPositiveAndBelow (id, 4) ? names[id] : "invalid";
}

int Pad::computePadState() const noexcept
{
    // The order of the tests decides: without a processor or a ready source the pad is empty even
    // if the playing flag is set, and playing wins over the indicator.
    if (audioProcessor.load() == nullptr || ! sourceReady.load())
        return empty;

    if (playing.load())
        return playingState;

    return stateIndicator.load() ? quantize : loaded;
}

int Pad::getPadColorState()
{
    switch (computePadState())
    {
        // The 2 leaves 0 for an empty pad and 1 for a playing or quantising one: colour id 3 gives
        // 5.
        case loaded: return getColorId() + 2;
        case quantize:
        case playingState: return 1;
        default: return 0;
    }
}

int Pad::getChannelRoute()
{
    return kind == drummingPad ? -1 : getColumn();
}

int Pad::getColorId()
{
    auto* session = Session::getInstance();
    auto* channel = session != nullptr ? session->getMixerChannel (getChannelRoute()) : nullptr;
    return channel != nullptr ? channel->getColorId() : -1;
}

void Pad::setColorId (int id)
{
    auto* session = Session::getInstance();

    if (auto* channel = session != nullptr ? session->getMixerChannel (getChannelRoute()) : nullptr)
        channel->setColorId (id);

    publishColor();
}

void Pad::publishState (int controlId, const control::ControlValue& value)
{
    publishEngineState (familyIndex, deviceIndex, controlId, value);

    // Controls bound to the focused pad follow the pad at its cell, whatever changed it.
    auto* session = Session::getInstance();
    // Negative positions belong to the preview and focused pads, whose own states are not
    // repeated.
    auto* focused = session != nullptr && column >= 0 && row >= 0 ? session->getFocusedPad (kind) : nullptr;

    if (focused != nullptr && focused->getSourcePad() == this && controlId < FocusedPad::focusCommand)
        publishEngineState (focused->getFamilyIndex(), focused->getDeviceIndex(), controlId, value);
}

void Pad::publishString (int controlId, const juce::String& text)
{
    if (juce::isPositiveAndBelow (controlId, commandSlots))
    {
        auto& last = stringStates[(size_t) controlId];

        // A repeated text is dropped, but an empty one is sent each time: slots start out empty,
        // so an empty slot does not show whether anything was published yet.
        if (last.isNotEmpty() && last == text)
            return;

        last = text;
    }

    publishState (controlId, control::ControlValue::string (text));
}

juce::String Pad::getPublishedString (int controlId) const
{
    return juce::isPositiveAndBelow (controlId, commandSlots) ? stringStates[(size_t) controlId] : juce::String();
}

void Pad::publishColor()
{
    publishState (colorIdCommand, control::ControlValue::integer (getColorId()));
    publishState (padColorStateCommand, control::ControlValue::integer (getPadColorState()));
}

void Pad::updatePadState (bool force)
{
    const int state = computePadState();

    // padState starts as empty, so a new pad's first empty state goes out only with force.
    if (state == padState && ! force)
        return;

    padState = state;
    publishState (padStateCommand, control::ControlValue::integer (state));
    publishState (padColorStateCommand, control::ControlValue::integer (getPadColorState()));
}

void Pad::notifyPlayState()
{
    // The flag is read once because the audio thread may change it meanwhile; the published value
    // and the one the listeners get then agree.
    const bool isNowPlaying = playing.load();
    publishState (directPlayStateCommand, control::ControlValue::logic (isNowPlaying));
    publishPlayingTrack();

    if (isNowPlaying)
        if (auto* session = Session::getInstance())
            session->padStartedPlaying (*this);

    callListeners ([this, isNowPlaying] (Listener& l) { l.playStateChanged (this, isNowPlaying); });
}

void Pad::notifyAllListeners()
{
    const bool isNowPlaying = playing.load();
    callListeners ([this] (Listener& l) { l.mediaChanged (this); });
    callListeners ([this, isNowPlaying] (Listener& l) { l.playStateChanged (this, isNowPlaying); });
    callListeners ([this] (Listener& l) { l.videoSettingsChanged (this); });
    callListeners ([this] (Listener& l) { l.generatorStateChanged (this); });
}

void Pad::notifyMediaChanged()
{
    callListeners ([this] (Listener& l) { l.mediaChanged (this); });
}

void Pad::addListener (Listener* listener)
{
    // The pad keeps bare pointers and does not own its listeners, so one has to be removed before
    // it is destroyed. One added twice is still told once.
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void Pad::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

} // namespace marlowfen_engine
