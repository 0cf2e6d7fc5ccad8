/*
 * Gives the MIDI tests a device whose reactions can be read back as text. The constructor ties
 * each control to a method, adds a getter where the control has a state to show, and keeps the
 * address it was registered under. A call through a control reaches its method, which stores the
 * value, logs it, or both. take() then hands over the log and empties it. Only the log is guarded
 * by the mutex; the stored values are plain members.
 */
#pragma once

#include "control/Controlled.h"
#include "control/MethodControls.h"
#include "midi/mapping/MidiEventMappingSet.h"

#include <mutex>

namespace midi_test
{

using namespace control;

/** A device's controls, logging every call in order (the log has its own lock: a test may read it
    while the message thread writes): a trigger, two logic values, a level, a position, a title, a bend, a count and the priority
    control (family 1, control 112). */
class Pads : public Controlled
{
public:
    Pads()
    {
        setFamily (FamilyIndex (midi::MidiEventMappingSet::priorityFamily), DeviceIndex (1), "Pads");
        // The trigger and the bend have no getter and are input only; the other controls pair a
        // setter with a getter and go both ways.
        fire = addControl (core::Owned<Control> (new TriggerMethodInputControl<Pads> (this, &Pads::onFire)), ControlIndex (1), "Fire", "Fire", ioIn);
        play = addControl (core::Owned<Control> (new LogicMethodValueControl<Pads> (this, &Pads::setPlay, &Pads::getPlay)), ControlIndex (2), "Play", "Play", ioInOut);
        loop = addControl (core::Owned<Control> (new LogicMethodValueControl<Pads> (this, &Pads::setLoop, &Pads::getLoop)), ControlIndex (3), "Loop", "Loop", ioInOut);
        level = addControl (core::Owned<Control> (new NormalMethodValueControl<Pads> (this, &Pads::setLevel, &Pads::getLevel)), ControlIndex (4), "Level", "Level", ioInOut);
        position = addControl (core::Owned<Control> (new RealMethodValueControl<Pads> (this, &Pads::setPosition, &Pads::getPosition)), ControlIndex (5), "Position", "Position", ioInOut);
        title = addControl (core::Owned<Control> (new StringMethodValueControl<Pads> (this, &Pads::setTitle, &Pads::getTitle)), ControlIndex (6), "Title", "Title", ioInOut);
        bend = addControl (core::Owned<Control> (new PolarMethodInputControl<Pads> (this, &Pads::setBend)), ControlIndex (7), "Bend", "Bend", ioIn);
        count = addControl (core::Owned<Control> (new IntegerMethodValueControl<Pads> (this, &Pads::setCount, &Pads::getCount)), ControlIndex (8), "Count", "Count", ioInOut);
        priority = addControl (core::Owned<Control> (new LogicMethodValueControl<Pads> (this, &Pads::setHold, &Pads::getHold)),
                               ControlIndex (midi::MidiEventMappingSet::priorityControl), "Hold", "Hold", ioInOut);
    }

    void onFire() { add ("fire"); }
    /** Publishes its new state, as a pad does. */
    void setPlay (bool on)
    {
        // Stored before the broadcast, so whatever reads getPlay() during it gets the new value.
        // add() has given the lock back by then, so a listener may call take() without locking the
        // mutex twice.
        playing = on;
        add (on ? "play on" : "play off");
        broadcastOutputStates();
    }

    bool getPlay() { return playing; }
    void setLoop (bool on) { looping = on; add (on ? "loop on" : "loop off"); }
    bool getLoop() { return looping; }
    void setLevel (double value)
    {
        levelValue = value;
        add ("level " + juce::String (value, 4));
        broadcastOutputStates();
    }

    double getLevel() { return levelValue; }
    // Stores without a log entry, as setTitle() does: a test has to read the value back through
    // getPosition().
    void setPosition (double value) { positionValue = value; }
    double getPosition() { return positionValue; }
    void setTitle (const juce::String& text) { titleValue = text; }
    juce::String getTitle() { return titleValue; }
    void setBend (double value) { add ("bend " + juce::String (value, 2)); }
    void setCount (int value) { countValue = value; add ("count " + juce::String (value)); }
    int getCount() { return countValue; }
    void setHold (bool on) { holding = on; add (on ? "hold on" : "hold off"); }
    bool getHold() { return holding; }

    juce::String take()
    {
        const std::scoped_lock lock (logLock);
        // Swapping in an empty list under the lock means no entry is lost or given twice. After
        // setPlay (true) and setLevel (0.5) the text is "play on, level 0.5000"; a second call
        // gives an empty text.
        return std::exchange (log, {}).joinIntoString (", ");
    }

    ControlAddress fire, play, loop, level, position, title, bend, count, priority;
    int countValue = 0;
    juce::String titleValue;
    double levelValue = 0, positionValue = 0;
    bool playing = false, looping = false, holding = false;
    std::mutex logLock;
    juce::StringArray log;

private:
    void add (const juce::String& text)
    {
        const std::scoped_lock lock (logLock);
        log.add (text);
    }
};

} // namespace midi_test
