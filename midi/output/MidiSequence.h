#pragma once

#include "base/vice/BlinkingElement.h"
#include "midi/event/MidiEventXml.h"
#include "mapping/midi/MidiBufferPin.h"

#include <mutex>
#include <vector>

namespace midi
{

/** A short list of MIDI messages sent to a device as feedback: all at once, stepped on a timer or in
    time with the shared blinkers (a blinking lamp, a chaser), as one lit step of several (a position)
    or as a filled bar (a level), with a control's value put into the messages that stand for any
    value. Messages go to the output pin.
    play, setValue and trigger come from the state-delivery thread or the message thread; the step
    timer and the blinkers call back on the message thread. */
class MidiSequence : public vice::BlinkingElement, private juce::Timer
{
public:
    enum class Mode
    {
        plain,      ///< every message at once
        loop,       ///< steps with durations, repeating
        map,        ///< one lit step of n / 2, the others off
        fillingMap, ///< steps lit up to the value, the others off
        simpleMap   ///< one message of n, chosen by the value
    };

    struct Step
    {
        StoredMidiEvent event;
        int duration = 0;
    };

    explicit MidiSequence (MidiBufferPin* output = nullptr);
    /** Steps, mode and state; the copy is attached to no blinker and runs no timer. */
    MidiSequence (const MidiSequence& other);
    ~MidiSequence() override;

    void setOutput (MidiBufferPin* pin) noexcept { output = pin; }
    /** Steps that break the new mode's rule are dropped. */
    void setMode (Mode newMode);
    Mode getMode() const noexcept { return mode; }

    /** False (dropped) for a step against the mode's rule: looping steps need a duration, the
        others take none. */
    bool addEvent (const StoredMidiEvent& event, int duration);
    void clear();
    int size() const;
    std::vector<Step> getSteps() const;
    bool hasVariableValue() const noexcept { return variable; }
    /** One step whose event has the key of the given one. */
    bool matchesSingle (const MidiEvent& event) const;

    /** Real values are taken modulo the modulus (when above 0) and divided by it. */
    void setModulus (int newModulus) noexcept { modulus = newModulus; }
    int getModulus() const noexcept { return modulus; }
    void setValue (double value);

    /** Plays from the start, or the step the last value chose in the map modes. */
    void trigger (bool immediate);
    /** Plays step `index` (-1: the current position); with immediate the last message goes out at once. */
    void play (int index, bool immediate);
    /** Back to step 0, no timer, no blinker. */
    void reset();

    void blink (bool on) override;

    /** The "midi" children: an optional flag element ("loop", "map", "fillingMap", "simpleMap"),
        then events with an optional "duration". False for an event that does not read, or a map of
        odd length. */
    bool readXml (const juce::XmlElement& element);
    void writeXml (juce::XmlElement& element) const;

private:
    MidiBufferPin* output;
    mutable std::recursive_mutex lock;
    std::vector<Step> steps;
    Mode mode = Mode::plain;
    int position = 0;
    int chosenStep = 0;
    std::atomic<int> modulus { 0 };
    bool variable = false;

    void timerCallback() override;
    void send (const MidiEvent& event, bool flush);
    /** The messages of step `index` under the mode, each with whether it is flushed. */
    std::vector<std::pair<MidiEvent, bool>> messagesOf (int index, bool immediate) const;
    void startTiming (int index);
};

} // namespace midi
