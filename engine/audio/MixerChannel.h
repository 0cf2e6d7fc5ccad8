#pragma once

#include "control/Controlled.h"
#include "engine/audio/AudioStateRelay.h"
#include "engine/audio/GroupAudioProcessor.h"
#include "samples/SamplePackColumn.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <vector>

namespace marlowfen_engine
{

/** One column of the grid: exposes the column's mixer commands (family "Column") to the control
    space, applies them to the column's group processors, and tells its listeners when the column's
    volume, solo or mute changes. Parameter changes the groups report from the audio thread are
    reduced to atomic markers and carried to the message thread by the state relay.
    Message thread, except audioProcessorParameterChanged. */
class MixerChannel : public control::Controlled,
                     private juce::Timer,
                     private AudioStateRelay::Receiver,
                     public ombra::OmbraAudioProcessor::Listener
{
public:
    /** What the column asks of the session. */
    class Session
    {
    public:
        virtual ~Session() = default;
        /** Solo or unsolo the column (one at most); returns whether anything changed. */
        virtual bool setColumnSolo (int column, bool solo) = 0;
        virtual bool isColumnSolo (int column) = 0;
    };

    /** Told on the message thread. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void volumeChanged (MixerChannel*, double volume) {}
        virtual void soloChanged (MixerChannel*, bool solo) {}
        virtual void muteChanged (MixerChannel*, bool mute) {}
        /** The group's effective mute (after solo) changed. */
        virtual void outputMuteChanged (MixerChannel*, bool muted) {}
    };

    enum Command { columnVolume = 1, columnGain, columnEqBass, columnEqMid, columnEqTreb, columnMute, columnSolo,
                   columnVuMeter, biFilter, stopPads, colorId };
    static constexpr int family = 2;

    /** The session may be null (a column on its own). */
    MixerChannel (int columnIndex, Session* session);
    ~MixerChannel() override;

    int getColumnIndex() const noexcept { return columnIndex; }
    /** Listens to the group and makes it the one the getters read. */
    void attachGroupProcessor (GroupAudioProcessor& group);
    /** A further group that follows the setters, not listened to. */
    void addGroupProcessor (GroupAudioProcessor& group);

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    void setVolume (double volume);
    double getVolume();
    void setGain (double decibels);
    double getGain();
    /** The ColumnGain command's Normal form: 0..1 over the whole -12..+12 dB range. */
    void setGainNormal (double position);
    double getGainNormal();
    void setEqBass (double control);
    void setEqMid (double control);
    void setEqTreb (double control);
    double getEqBass();
    double getEqMid();
    double getEqTreb();
    void setMute (bool mute);
    bool isMute();
    void setSolo (bool solo);
    bool isSolo();
    void publishSolo();
    double getVuMeter() { return getOutputLevel(); }
    void setBiFilter (double value);
    double getBiFilter();
    void setColorId (int id);
    int getColorId();
    /** The default colour of a column index: 9, 13, 14, 2, 1, 10, 6, 4, 8, 7, then 0. */
    static int getDefaultColorId (int columnIndex) noexcept;
    /** The groups' meter levels combined, a + level (1 - a). */
    double getOutputLevel();
    /** The session's stored row of this column, which every later change of the strip is written
        to (a delayed save), so the column comes back as it was left; null forgets it. */
    void bindColumnRow (samples::Database::ItemPtr item);

    /** Any thread, the audio thread included: records the change for the message thread. */
    void audioProcessorParameterChanged (ombra::OmbraAudioProcessor* processor, int index, float value) override;

private:
    enum Marker { volumeMarker, trebleMarker, midMarker, bassMarker, filterMarker, numMarkers };

    const int columnIndex;
    Session* session;
    std::vector<GroupAudioProcessor*> groups;
    juce::ListenerList<Listener> listeners;
    double lastMeter = 0.0;
    int colour = -1;
    std::unique_ptr<samples::SamplePackColumn> row;
    std::atomic<int> markers[numMarkers] {};
    /** The mute report as one word (bit 1 reported, bit 0 the value), so it is never torn. */
    std::atomic<int> muteReport { 0 };

    void registerControls();
    void publishControlState (int command, const control::ControlValue& value);
    void setEqBand (int band, double control);
    GroupAudioProcessor* first() const { return groups.empty() ? nullptr : groups.front(); }
    void timerCallback() override;
    void handleRelayedState() override;
};

} // namespace marlowfen_engine
