/*
 * Joins one column's group processors to the control system, the listeners and the column's
 * database row. Setters pass a value to every group, then publish what the first group reports
 * back. Changes coming from the processor take the other way: the parameter callback only leaves
 * atomic markers and signals, and handleRelayedState later reads the current values and passes
 * them on. A timer publishes the meter level separately.
 */
#include "engine/audio/MixerChannel.h"

#include "control/ControlCenter.h"
#include "engine/EngineControls.h"
#include "control/MethodControls.h"

#include <cfloat>
#include <cmath>

namespace marlowfen_engine
{

namespace mixer_channel
{
// The report bit tells a reported unmute (2) from no report at all (0); a reported mute is 3.
constexpr int reportedBit = 2, valueBit = 1;
} // namespace mixer_channel

MixerChannel::MixerChannel (int index, Session* owner)
    : columnIndex (index), session (owner)
{
    registerControls();
    // The meter is polled about 30 times a second, since timerCallback is what publishes it.
    startTimer (33);
}

MixerChannel::~MixerChannel()
{
    // The timer stops before the groups are touched. The destructor calls into each group, so the
    // groups must outlive the channel.
    stopTimer();
    for (auto* group : groups)
        group->removeListener (this);
}

void MixerChannel::registerControls()
{
    using namespace control;
    using Self = MixerChannel;
    // Device numbers start at 1, so column 0 is device 1; publishControlState adds the same 1 and
    // has to stay in step.
    setFamily (FamilyIndex (family), DeviceIndex ((std::uint32_t) columnIndex + 1), "Column");
    const auto add = [this] (Control* c, int command, const char* id, const char* name, int io) {
        addEngineControl (*this, c, command, id, name, io);
    };
    add (new NormalMethodValueControl<Self> (this, &Self::setVolume, &Self::getVolume), columnVolume, "ColumnVolume", "Column Volume", ioInOut);
    add (new NormalMethodValueControl<Self> (this, &Self::setGainNormal, &Self::getGainNormal), columnGain, "ColumnGain", "Column Gain", ioInOut);
    add (new LogicMethodValueControl<Self> (this, &Self::setMute, &Self::isMute), columnMute, "ColumnMute", "Column Mute", ioInOut);
    add (new NormalMethodValueControl<Self> (this, &Self::setEqBass, &Self::getEqBass), columnEqBass, "ColumnEqBass", "Column Eq Bass", ioInOut);
    add (new NormalMethodValueControl<Self> (this, &Self::setEqMid, &Self::getEqMid), columnEqMid, "ColumnEqMid", "Column Eq Mid", ioInOut);
    add (new NormalMethodValueControl<Self> (this, &Self::setEqTreb, &Self::getEqTreb), columnEqTreb, "ColumnEqTreb", "Column Eq Treb", ioInOut);
    add (new LogicMethodValueControl<Self> (this, &Self::setSolo, &Self::isSolo), columnSolo, "ColumnSolo", "Column Solo", ioInOut);
    add (new NormalMethodOutputControl<Self> (this, &Self::getVuMeter), columnVuMeter, "ColumnVuMeter", "Column VuMeter", ioOut);
    add (new NormalMethodValueControl<Self> (this, &Self::setBiFilter, &Self::getBiFilter), biFilter, "BiFilter", "BiFilter", ioInOut);
    add (new IntegerMethodValueControl<Self> (this, &Self::setColorId, &Self::getColorId), colorId, "ColorId", "Color Id", ioInOut);
    // With no control centre the controls still exist, but the channel is not added to one.
    if (auto* centre = ControlCenter::getInstance())
        centre->addControllable (*this);
}

void MixerChannel::publishControlState (int command, const control::ControlValue& value)
{
    publishEngineState (family, columnIndex + 1, command, value);
}

void MixerChannel::attachGroupProcessor (GroupAudioProcessor& group)
{
    group.addListener (this);
    // Goes to the front of the list and is listened to, whereas addGroupProcessor appends a group
    // that only receives the setters' values.
    groups.insert (groups.begin(), &group);
}

void MixerChannel::addGroupProcessor (GroupAudioProcessor& group)
{
    groups.push_back (&group);
}

void MixerChannel::setVolume (double v)
{
    for (auto* g : groups)
        g->setVolume ((float) v);
    // Publishes the value read back rather than v, so controls show what the group really holds.
    publishControlState (columnVolume, control::ControlValue::normal (getVolume()));
}

double MixerChannel::getVolume()
{
    return first() != nullptr ? first()->getVolume() : 0.0;
}

void MixerChannel::setGain (double decibels)
{
    for (auto* g : groups)
        g->setGainDb (decibels);
    publishControlState (columnGain, control::ControlValue::normal (getGainNormal()));
}

double MixerChannel::getGain()
{
    if (first() == nullptr)
        return 0.0;
    const auto db = first()->getGainDb();
    // A gain of 0 is minus infinity in decibels. Replacing it with the lowest finite double keeps
    // the arithmetic in getGainNormal finite, and the clamp there turns it into position 0.
    return std::isfinite (db) ? db : -DBL_MAX;
}

void MixerChannel::setGainNormal (double position)
{
    // Maps 0..1 linearly onto -12 to 12 dB: 0.5 gives 0 dB and 0.75 gives 6 dB. Clamping would not
    // remove a NaN, so values that are not finite are dropped first and the gain stays as it was.
    if (std::isfinite (position))
        setGain (GroupAudioProcessor::minGainDb + juce::jlimit (0.0, 1.0, position) * (GroupAudioProcessor::maxGainDb - GroupAudioProcessor::minGainDb));
}

double MixerChannel::getGainNormal()
{
    const auto range = GroupAudioProcessor::maxGainDb - GroupAudioProcessor::minGainDb;
    return juce::jlimit (0.0, 1.0, (getGain() - GroupAudioProcessor::minGainDb) / range);
}

void MixerChannel::setEqBand (int band, double control)
{
    for (auto* g : groups)
        g->setEqBand (band, (float) control);
    // Indexed by band in the order low, mid, high, without a range check: band must be 0, 1 or 2.
    const int commands[] = { columnEqBass, columnEqMid, columnEqTreb };
    publishControlState (commands[band], control::ControlValue::normal (first() != nullptr ? first()->getEqBand (band) : 0.0));
}

void MixerChannel::setEqBass (double c) { setEqBand (0, c); }
void MixerChannel::setEqMid (double c) { setEqBand (1, c); }
void MixerChannel::setEqTreb (double c) { setEqBand (2, c); }
double MixerChannel::getEqBass() { return first() != nullptr ? first()->getEqBand (0) : 0.5; }
double MixerChannel::getEqMid() { return first() != nullptr ? first()->getEqBand (1) : 0.5; }
double MixerChannel::getEqTreb() { return first() != nullptr ? first()->getEqBand (2) : 0.5; }

void MixerChannel::setMute (bool mute)
{
    for (auto* g : groups)
        g->setMuteFlag (mute);
    publishControlState (columnMute, control::ControlValue::logic (isMute()));
    listeners.call ([this, mute] (Listener& l) { l.muteChanged (this, mute); });
    // The row is optional; until bindColumnRow has been given an item there is nothing to store
    // into.
    if (row != nullptr)
        row->setIsMute (mute, true);
}

bool MixerChannel::isMute()
{
    return first() != nullptr && first()->getMuteFlag();
}

void MixerChannel::setSolo (bool solo)
{
    // The session holds the solo state, so isSolo asks it rather than a group. Publishing is a
    // separate step, publishSolo.
    if (session != nullptr)
        session->setColumnSolo (columnIndex, solo);
    listeners.call ([this, solo] (Listener& l) { l.soloChanged (this, solo); });
}

bool MixerChannel::isSolo()
{
    return session != nullptr && session->isColumnSolo (columnIndex);
}

void MixerChannel::publishSolo()
{
    publishControlState (columnSolo, control::ControlValue::logic (isSolo()));
}

void MixerChannel::setBiFilter (double value)
{
    for (auto* g : groups)
        g->setGroupParameter (GroupAudioProcessor::biFilter, (float) value, true);
    publishControlState (biFilter, control::ControlValue::normal (getBiFilter()));
}

double MixerChannel::getBiFilter()
{
    return first() != nullptr ? first()->getGroupParameter (GroupAudioProcessor::biFilter) : 0.5;
}

void MixerChannel::setColorId (int id)
{
    colour = id;
    if (row != nullptr)
        row->setColorId (id, true);
    publishControlState (colorId, control::ControlValue::integer (getColorId()));
}

int MixerChannel::getColorId()
{
    // A negative colour means none was chosen, so the default for the column's position is used: 9
    // for column 0, and 0 from column 10 on.
    return colour >= 0 ? colour : getDefaultColorId (columnIndex);
}

int MixerChannel::getDefaultColorId (int index) noexcept
{
    const int colours[] = { 9, 13, 14, 2, 1, 10, 6, 4, 8, 7 };
    return juce::isPositiveAndBelow (index, 10) ? colours[index] : 0;
}

double MixerChannel::getOutputLevel()
{
    double a = 0.0;
    // Each group fills part of what is left up to 1, so two groups at 0.5 give 0.75 and the sum
    // cannot pass 1 while each level is within 0..1. A single group's level comes out unchanged,
    // and the order of groups does not matter.
    for (auto* g : groups)
        a += g->getMeterLevel() * (1.0 - a);
    return a;
}

void MixerChannel::timerCallback()
{
    const auto m = getOutputLevel();
    // An unchanged level is not published again, which keeps a silent column from sending the same
    // value on every tick.
    if (std::abs (m - lastMeter) > DBL_EPSILON)
    {
        lastMeter = m;
        publishControlState (columnVuMeter, control::ControlValue::normal (m));
    }
}

void MixerChannel::audioProcessorParameterChanged (ombra::OmbraAudioProcessor* processor, int index, float value)
{
    auto* group = first();
    if (group == nullptr || processor != group)
        return;

    // Marker 2 means the change came from the group's own input, 1 any other source, 0 nothing
    // pending. Reading the flag clears it, so it is read once here. Only the marker is stored, not
    // the value, so several changes before the next relay collapse into one report of the latest
    // value.
    const auto marker = group->consumeChangedFlag() ? 2 : 1;
    switch (group->getParameterCode (index))
    {
        case GroupAudioProcessor::volume:  markers[volumeMarker].store (marker); break;
        case GroupAudioProcessor::eqHi:    markers[trebleMarker].store (marker); break;
        case GroupAudioProcessor::eqMid:   markers[midMarker].store (marker); break;
        case GroupAudioProcessor::eqLow:   markers[bassMarker].store (marker); break;
        case GroupAudioProcessor::biFilter: markers[filterMarker].store (marker); break;
        case GroupAudioProcessor::mute:
            // Mute carries its value along, split at 0.5: 0.7 stores 3 and 0.2 stores 2. This is
            // the processor's mute parameter, not the flag that setMute sets and isMute reads.
            muteReport.store (mixer_channel::reportedBit | (value >= 0.5f ? mixer_channel::valueBit : 0));
            break;
        default:
            // Other parameters leave no marker, so the message thread is not signalled for them.
            return;
    }
    signalMessageThread();
}

void MixerChannel::handleRelayedState()
{
    // Taking and clearing in one atomic step means a change that arrives during the handling stays
    // pending instead of being wiped.
    if (const auto report = muteReport.exchange (0); (report & mixer_channel::reportedBit) != 0)
    {
        const bool muted = (report & mixer_channel::valueBit) != 0;
        listeners.call ([this, muted] (Listener& l) { l.outputMuteChanged (this, muted); });
    }

    if (const auto volume = markers[volumeMarker].exchange (0); volume != 0)
    {
        // Only changes from the group's own input are published here, as setVolume publishes its
        // own. Listeners and the row are told in both cases.
        if (volume == 2)
            publishControlState (columnVolume, control::ControlValue::normal (getVolume()));
        const auto v = getVolume();
        listeners.call ([this, v] (Listener& l) { l.volumeChanged (this, v); });
        if (row != nullptr)
            row->setLevel (v, true);
    }

    using Column = samples::SamplePackColumn;
    // Pairs each marker with its command, getter and row setter, so one loop serves all four.
    // Volume is handled apart because it also goes to the listeners.
    const struct { Marker marker; int command; double (MixerChannel::*getter)(); void (Column::*store)(double, bool); } others[] = {
        { trebleMarker, columnEqTreb, &MixerChannel::getEqTreb, &Column::setEqTreb },
        { midMarker, columnEqMid, &MixerChannel::getEqMid, &Column::setEqMid },
        { bassMarker, columnEqBass, &MixerChannel::getEqBass, &Column::setEqBass },
        { filterMarker, biFilter, &MixerChannel::getBiFilter, &Column::setFilter } };
    for (const auto& other : others)
    {
        const auto marker = markers[other.marker].exchange (0);
        if (marker == 2)
            publishControlState (other.command, control::ControlValue::normal ((this->*other.getter)()));
        if (marker != 0 && row != nullptr)
            ((*row).*other.store) ((this->*other.getter)(), true);
    }
}

void MixerChannel::bindColumnRow (samples::Database::ItemPtr item)
{
    // Replaces and deletes the previous row object; a null item unbinds the column, after which
    // the null checks on row skip storing.
    row.reset (item != nullptr ? new samples::SamplePackColumn (item) : nullptr);
}

} // namespace marlowfen_engine
