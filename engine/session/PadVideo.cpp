// The pad's picture and generator: colour corrections, key and placement kept in the media's track
// row, and the values of the controls a generator declares, kept by name in the pad row's generator
// state. Each change is told to the pad's listeners (the video engine applies it) and published.
#include "engine/session/Pad.h"

#include "engine/session/Session.h"
#include "samples/SamplePad.h"
#include "samples/SampleTrack.h"

#include <cmath>

namespace marlowfen_engine
{

namespace pad_video
{

using samples::SampleTrack;

/** A colour or placement value of the track, with what a pad without a media track shows. */
struct VideoValue
{
    int command;
    float (SampleTrack::*get)() const;
    // The second argument says whether the row is also saved to the database. A true result makes
    // setVideoValue tell the listeners.
    bool (SampleTrack::*set) (float, bool);
    double withoutTrack;
};

// The four colour corrections rest at 0.5, the middle of their range, when no track is loaded; key
// parameters and placement rest at 0. publishVideoSettings walks this same table, so a row added
// here is set, read and published without further code.
const VideoValue videoValues[] = {
    { Pad::videoHueCommand, &SampleTrack::getVideoHue, &SampleTrack::setVideoHue, 0.5 },
    { Pad::videoContrastCommand, &SampleTrack::getVideoContrast, &SampleTrack::setVideoContrast, 0.5 },
    { Pad::videoBrightnessCommand, &SampleTrack::getVideoBrightness, &SampleTrack::setVideoBrightness, 0.5 },
    { Pad::videoSaturationCommand, &SampleTrack::getVideoSaturation, &SampleTrack::setVideoSaturation, 0.5 },
    { Pad::videoKeyParam1Command, &SampleTrack::getVideoKeyParam1, &SampleTrack::setVideoKeyParam1, 0.0 },
    { Pad::videoKeyParam2Command, &SampleTrack::getVideoKeyParam2, &SampleTrack::setVideoKeyParam2, 0.0 },
    { Pad::videoScaleCommand, &SampleTrack::getVideoScale, &SampleTrack::setVideoScale, 0.0 },
    { Pad::videoXPositionCommand, &SampleTrack::getVideoXPosition, &SampleTrack::setVideoXPosition, 0.0 },
    { Pad::videoYPositionCommand, &SampleTrack::getVideoYPosition, &SampleTrack::setVideoYPosition, 0.0 },
};

// The pointer is into the constant table and stays valid. Null means the command has no plain
// value in the track row.
const VideoValue* findVideoValue (int command)
{
    for (const auto& v : videoValues)
        if (v.command == command)
            return &v;

    return nullptr;
}

/** Generator control commands alternate a number and a switch for controls 1..4. */
int generatorNumberOf (int command) { return (command - Pad::firstGeneratorCommand) / 2 + 1; }
// Counted from firstGeneratorCommand, even offsets are numbers and odd ones switches: offsets 0
// and 1 belong to control 1, offset 5 is the switch of control 3.
bool isGeneratorSwitch (int command) { return (command - Pad::firstGeneratorCommand) % 2 == 1; }
// The inverse of generatorNumberOf for the number: control 3 gives offset 4, and its switch is the
// next command, offset 5.
int floatCommandOf (int n) { return Pad::firstGeneratorCommand + 2 * (n - 1); }

// Booleans count because setGeneratorBool stores one. Text is left out although a var would
// convert it to a number.
bool isNumber (const juce::var& v) { return v.isDouble() || v.isInt() || v.isInt64() || v.isBool(); }

/** The stored or declared value as a number from 0 to 1: anything else (text, a list, a number that
    is not finite) reads 0. */
double unitOf (const juce::var& v)
{
    const double x = isNumber (v) ? (double) v : 0.0;
    // The finite test has to come before the limit: jlimit would let a NaN through and turn an
    // infinity into 1.
    return std::isfinite (x) ? juce::jlimit (0.0, 1.0, x) : 0.0;
}

juce::uint32 withComponent (juce::uint32 argb, int component, double x)
{
    // Components 0, 1 and 2 are red, green and blue, at shifts 16, 8 and 0. The top byte is never
    // touched: 0xff102030 with component 1 at 1.0 becomes 0xff10ff30.
    const int shift = 16 - 8 * component;
    const auto byte = (juce::uint32) juce::roundToInt (juce::jlimit (0.0, 1.0, x) * 255.0);
    return (argb & ~(0xffu << shift)) | (byte << shift);
}

} // namespace pad_video

using namespace pad_video;

//==============================================================================
bool Pad::isVideoCommand (int command) noexcept
{
    // setSetting and getSetting send a command to this file by this test, so it relies on the ids
    // from videoHueCommand to lastGeneratorCommand being one run. The two commands taken out carry
    // text and have no numeric value.
    return command >= videoHueCommand && command <= lastGeneratorCommand && command != videoKeyColorCommand
        && command != declareGeneratorCommand;
}

void Pad::setVideoSetting (int command, double value)
{
    // The order of the tests matters: the generator test has no upper bound and relies on the
    // caller having asked isVideoCommand first. Whatever is left goes to the table, which ignores
    // a command it does not hold.
    if (command == videoKeyOnCommand)
        setVideoKeyEnabled (value >= 0.5);
    else if (command >= videoKeyRedCommand && command <= videoKeyBlueCommand)
        setVideoKeyColorComponent (command - videoKeyRedCommand, value);
    else if (command >= firstGeneratorCommand)
        isGeneratorSwitch (command) ? setGeneratorBool (generatorNumberOf (command), value >= 0.5)
                                    : setGeneratorFloat (generatorNumberOf (command), value);
    else
        setVideoValue (command, value);
}

double Pad::getVideoSetting (int command) const
{
    if (command == videoKeyOnCommand)
        return isVideoKeyEnabled() ? 1.0 : 0.0;
    if (command >= videoKeyRedCommand && command <= videoKeyBlueCommand)
        return getVideoKeyColorComponent (command - videoKeyRedCommand);
    if (command >= firstGeneratorCommand)
        return isGeneratorSwitch (command) ? (getGeneratorBool (generatorNumberOf (command)) ? 1.0 : 0.0)
                                           : getGeneratorFloat (generatorNumberOf (command));
    return getVideoValue (command);
}

void Pad::tellVideoSettingsChanged()
{
    // The setters call this after the new value is kept, so a listener that reads the pad back
    // finds it.
    callListeners ([this] (Listener& l) { l.videoSettingsChanged (this); });
}

//==============================================================================
void Pad::setVideoValue (int command, double x)
{
    auto* value = findVideoValue (command);

    if (value == nullptr)
        return;

    // The value is tested before it is limited, since a NaN would pass through jlimit. Without a
    // track nothing is kept, and only a true result from the row's setter reaches the listeners.
    if (mediaTrack != nullptr && std::isfinite (x)
        && ((*mediaTrack).*(value->set)) ((float) juce::jlimit (0.0, 1.0, x), saveToDatabase))
        tellVideoSettingsChanged();

    // What is published is read back, not the value sent: a control that sent 1.4, or moved on a
    // pad without media, is shown what the pad really holds.
    publishState (command, control::ControlValue::normal (getVideoValue (command)));
}

double Pad::getVideoValue (int command) const
{
    auto* value = findVideoValue (command);

    if (value == nullptr)
        return 0.0;

    return mediaTrack != nullptr ? (double) ((*mediaTrack).*(value->get)) () : value->withoutTrack;
}

void Pad::setVideoKeyEnabled (bool on)
{
    if (mediaTrack != nullptr && mediaTrack->setVideoKeyEnabled (on, saveToDatabase))
        tellVideoSettingsChanged();

    // A switch a skin or a controller flipped on a pad without media springs back.
    publishState (videoKeyOnCommand, control::ControlValue::logic (isVideoKeyEnabled()));
}

bool Pad::isVideoKeyEnabled() const
{
    return mediaTrack != nullptr && mediaTrack->isVideoKeyEnabled();
}

void Pad::setVideoKeyColorText (const juce::String& text)
{
    // Every character must be a digit: a text with junk in it is no colour, not a colour made of
    // whichever of its characters happen to be digits.
    const bool readable = (text.length() == 6 || text.length() == 8) && text.containsOnly ("0123456789abcdefABCDEF");

    if (mediaTrack == nullptr || ! readable)
    {
        publishVideoKeyColor();
        return;
    }

    // Six digits leave the top byte zero: "ff8000" is stored as 0x00ff8000, while eight digits set
    // that byte too.
    storeVideoKeyColor ((juce::uint32) text.getHexValue64());
}

void Pad::setVideoKeyColorComponent (int component, double x)
{
    if (mediaTrack == nullptr || ! juce::isPositiveAndBelow (component, 3) || ! std::isfinite (x))
    {
        publishVideoKeyColor();
        return;
    }

    // Only one byte of the stored colour changes, so three separate controls can each move their
    // own component without disturbing the others.
    storeVideoKeyColor (withComponent ((juce::uint32) mediaTrack->getVideoKeyColor(), component, x));
}

void Pad::storeVideoKeyColor (juce::uint32 argb)
{
    // Needs a media track: both callers have tested for one before coming here.
    if (! mediaTrack->setVideoKeyColor ((int) argb, saveToDatabase))
        return;

    tellVideoSettingsChanged();
    publishVideoKeyColor();
}

juce::String Pad::getVideoKeyColorText() const
{
    // The colour is an int in the row, negative when its top byte is 0x80 or more. Going through
    // uint32 keeps the sign from filling the wider number, which would put eight more f's before
    // the text.
    return mediaTrack != nullptr ? juce::String::toHexString ((juce::int64) (juce::uint32) mediaTrack->getVideoKeyColor())
                                 : juce::String();
}

double Pad::getVideoKeyColorComponent (int component) const
{
    if (mediaTrack == nullptr || ! juce::isPositiveAndBelow (component, 3))
        return 0.0;

    // The inverse of withComponent, in steps of 1/255: a component written as 0.5 is kept as byte
    // 128 and reads back as about 0.502.
    return (double) (((juce::uint32) mediaTrack->getVideoKeyColor() >> (16 - 8 * component)) & 0xffu) / 255.0;
}

void Pad::publishVideoKeyColor()
{
    // Published even when the text is the same: a field that shows the performer's refused text
    // shows the stored colour again.
    publishState (videoKeyColorCommand, control::ControlValue::string (getVideoKeyColorText()));

    // The text and the components show one colour, so they are published together. The red, green
    // and blue commands must have consecutive ids.
    for (int component = 0; component < 3; ++component)
        publishState (videoKeyRedCommand + component, control::ControlValue::normal (getVideoKeyColorComponent (component)));
}

void Pad::setVideoFx (const juce::String& uri)
{
    // PATH_MAX, with the "?" and a query after it.
    constexpr int longestUri = 4096 + 64;
    // A longer text is dropped whole, not cut, and then counts as no effect: it replaces the one
    // that was set.
    const auto kept = uri.length() <= longestUri ? uri : juce::String();

    if (kept != videoFx)
    {
        videoFx = kept;
        tellVideoSettingsChanged();
    }

    publishString (videoFxCommand, videoFx);
}

void Pad::publishVideoSettings()
{
    // Only publishes, without telling the listeners. The generator's controls are not included:
    // publishGeneratorControls sends those.
    publishVideoKeyColor();
    publishString (videoFxCommand, videoFx);
    publishState (videoKeyOnCommand, control::ControlValue::logic (isVideoKeyEnabled()));

    for (const auto& v : videoValues)
        publishState (v.command, control::ControlValue::normal (getVideoValue (v.command)));
}

//==============================================================================
void Pad::reportShaderFailure (const juce::String& why)
{
    // An empty reason clears the message, but only after a failure was shown from here. Otherwise
    // it would blank whatever else mediaErrorCommand shows.
    if (why.isEmpty() && ! showsShaderFailure)
        return;
    showsShaderFailure = why.isNotEmpty();
    publishString (mediaErrorCommand, why);
}

void Pad::declareGeneratorControls (const std::vector<GeneratorControl>& declarations)
{
    // The list is replaced whole, and its order gives the numbers: control n is the entry at n - 1
    // wherever a value is read or set.
    isfControls.clearQuick();

    for (const auto& d : declarations)
    {
        // The object is reference counted and the var made from it below takes it over, so it
        // needs no delete.
        auto* object = new juce::DynamicObject();
        object->setProperty ("type", d.type);
        object->setProperty ("name", d.name);
        object->setProperty ("normalValue", d.normalValue);
        isfControls.add (juce::var (object));
    }

    publishString (declareGeneratorCommand, juce::JSON::toString (juce::var (isfControls), true));
    // The controls now read other values: the declared ones, or what the state keeps under their names.
    publishGeneratorControls();
}

juce::var Pad::getGeneratorValue (int n) const
{
    // The empty var returned here reads as 0 and off through unitOf.
    if (padRow == nullptr || ! juce::isPositiveAndBelow (n - 1, isfControls.size()))
        return {};

    const auto& declaration = isfControls.getReference (n - 1);
    const auto name = declaration.getProperty ("name", juce::var()).toString();

    // This local var keeps the state object alive while the raw pointer below is used.
    const auto state = padRow->getGeneratorState();

    // A value kept under the control's name wins over the declared one, even when it is no number
    // and so reads 0.
    if (auto* object = state.getDynamicObject(); object != nullptr && name.isNotEmpty() && object->hasProperty (name))
        return object->getProperty (name);

    return declaration.getProperty ("normalValue", juce::var());
}

double Pad::getGeneratorFloat (int n) const
{
    return unitOf (getGeneratorValue (n));
}

bool Pad::getGeneratorBool (int n) const
{
    // The number and the switch of a control share one stored value: 0.7 reads as on, and
    // switching on makes the number read 1.
    return unitOf (getGeneratorValue (n)) >= 0.5;
}

void Pad::setGeneratorValue (int n, const juce::var& value)
{
    // A control the generator does not declare has no name to keep its value under.
    if (padRow == nullptr || ! juce::isPositiveAndBelow (n - 1, isfControls.size()))
        return;

    const auto name = isfControls.getReference (n - 1).getProperty ("name", juce::var()).toString();

    if (name.isEmpty())
        return;

    const auto parsed = padRow->getGeneratorState();
    // A state that holds no object, such as one never written, starts as an empty one. Otherwise
    // the existing properties stay, so values under names this generator does not declare are
    // kept.
    juce::DynamicObject::Ptr state = parsed.getDynamicObject() != nullptr ? parsed.getDynamicObject() : new juce::DynamicObject();
    state->setProperty (name, value);

    if (padRow->setGeneratorState (juce::JSON::toString (juce::var (state.get()), true), saveToDatabase))
        callListeners ([this] (Listener& l) { l.generatorStateChanged (this); });
}

void Pad::setGeneratorFloat (int n, double x)
{
    // A value that is not finite is not stored, but the number the control still has is published
    // below.
    if (std::isfinite (x))
        setGeneratorValue (n, juce::jlimit (0.0, 1.0, x));

    // Only the first numGeneratorControls controls have commands. For a higher number the computed
    // id would belong to something else.
    if (juce::isPositiveAndBelow (n - 1, numGeneratorControls))
        publishState (floatCommandOf (n), control::ControlValue::normal (getGeneratorFloat (n)));
}

void Pad::setGeneratorBool (int n, bool on)
{
    setGeneratorValue (n, on);

    if (juce::isPositiveAndBelow (n - 1, numGeneratorControls))
        publishState (floatCommandOf (n) + 1, control::ControlValue::logic (getGeneratorBool (n)));
}

void Pad::publishGeneratorControls()
{
    // Runs over every control that has commands, declared or not: those beyond the declared list
    // publish 0 and off, which clears what an earlier generator left showing.
    for (int n = 1; n <= numGeneratorControls; ++n)
    {
        publishState (floatCommandOf (n), control::ControlValue::normal (getGeneratorFloat (n)));
        publishState (floatCommandOf (n) + 1, control::ControlValue::logic (getGeneratorBool (n)));
    }
}

} // namespace marlowfen_engine
