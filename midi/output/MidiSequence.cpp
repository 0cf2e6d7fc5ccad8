/*
 * Turns a list of stored MIDI messages into output, choosing by mode which of them go to the pin.
 * setValue sends nothing: it stores a chosen step in the map modes or rewrites the any-value
 * messages in the plain and loop modes, and trigger then plays the result. play collects the
 * messages through messagesOf under the lock, sends them after releasing it and leaves the next
 * step to startTiming. A looping sequence comes back through timerCallback, which calls play
 * again, or through blink, which sends by itself and leaves the timing alone.
 */
#include "midi/output/MidiSequence.h"

#include "base/vice/FastBlinker.h"
#include "base/vice/SlowBlinker.h"
#include "midi/event/MidiEventKey.h"

#include <cmath>

namespace midi
{

MidiSequence::MidiSequence (MidiBufferPin* pin) : output (pin) {}

MidiSequence::MidiSequence (const MidiSequence& other) : vice::BlinkingElement(), juce::Timer()
{
    // The members are assigned in the body, not in an initialiser list, so that the other
    // sequence's lock covers them all.
    const std::scoped_lock scoped (other.lock);
    output = other.output;
    steps = other.steps;
    mode = other.mode;
    position = other.position;
    chosenStep = other.chosenStep;
    modulus = other.modulus.load();
    variable = other.variable;
}

MidiSequence::~MidiSequence()
{
    // Both sources of callbacks are detached while this object is still whole; a later blink would
    // no longer reach this class's override.
    stopTimer();
    stopBlinking();
}

void MidiSequence::setMode (Mode newMode)
{
    const std::scoped_lock scoped (lock);
    mode = newMode;
    // Steps taken under another mode that break this one's rule go: a file whose flag comes after
    // its events then reads back as it is written, flag first.
    std::erase_if (steps, [this] (const Step& step) { return (mode == Mode::loop) != (step.duration > 0); });
    // Once true, the flag stays true, even when the mode goes back to plain or the steps are
    // cleared.
    variable = variable || (mode != Mode::plain && mode != Mode::loop);
}

bool MidiSequence::addEvent (const StoredMidiEvent& event, int duration)
{
    const std::scoped_lock scoped (lock);

    if ((mode == Mode::loop) != (duration > 0))
        return false;

    steps.push_back ({ event, duration });
    variable = variable || event.anyValue || (mode != Mode::plain && mode != Mode::loop);
    return true;
}

void MidiSequence::clear()
{
    const std::scoped_lock scoped (lock);
    steps.clear();
}

int MidiSequence::size() const
{
    const std::scoped_lock scoped (lock);
    return (int) steps.size();
}

std::vector<MidiSequence::Step> MidiSequence::getSteps() const
{
    const std::scoped_lock scoped (lock);
    return steps;
}

bool MidiSequence::matchesSingle (const MidiEvent& event) const
{
    const std::scoped_lock scoped (lock);
    return steps.size() == 1 && keyOf (steps[0].event.event) == keyOf (event);
}

void MidiSequence::setValue (double x)
{
    const std::scoped_lock scoped (lock);

    // A NaN would pass through the limits below and reach a conversion to int, which is undefined.
    if (! std::isfinite (x))
        return;

    if (const auto n = modulus.load(); n > 0)
    {
        // fmod keeps the sign of x, so a negative remainder is lifted by n: with modulus 12, -1
        // becomes 11 / 12 and 12 becomes 0.
        const auto r = std::fmod (x, (double) n);
        x = (r < 0 ? r + n : r) / n;
    }

    const auto n = (int) steps.size();

    // Exactly 0 means no lit step (-1). Otherwise ten steps make five positions, 0 to 4: 0.5 gives
    // floor (0.5 * 4) = 2, and only 1 reaches 4.
    if (mode == Mode::map || mode == Mode::fillingMap)
        chosenStep = x == 0 ? -1 : (int) std::floor (juce::jlimit (0.0, 1.0, x) * (n / 2 - 1));
    else if (mode == Mode::simpleMap)
        chosenStep = (int) std::floor (juce::jlimit (0.0, 1.0, x) * n);
    else
        for (auto& step : steps)
            if (step.event.anyValue)
            {
                const auto& message = step.event.event.getMessage();
                // Pitch wheel messages take 14 bits, the others 7; fractions are cut off, so 0.5
                // becomes 8191 or 63. The step keeps its anyValue mark, so the next value can
                // replace this one.
                const auto scaled = message.isPitchWheel() ? (int) (juce::jlimit (0.0, 1.0, x) * 16383) : (int) (juce::jlimit (0.0, 1.0, x) * 127);
                step.event.event = withValue (step.event.event, scaled);
            }
}

void MidiSequence::trigger (bool immediate)
{
    int index = 0;
    {
        const std::scoped_lock scoped (lock);

        if (mode != Mode::plain && mode != Mode::loop)
            index = chosenStep;
    }
    play (index, immediate);
}

// Reads steps and mode without locking, so callers hold the lock. In the map modes the first half
// of the list holds the "on" messages and the second half the matching "off" ones, step k pairing
// with k + s.
std::vector<std::pair<MidiEvent, bool>> MidiSequence::messagesOf (int i, bool immediate) const
{
    std::vector<std::pair<MidiEvent, bool>> messages;
    const auto n = (int) steps.size();
    const auto s = n / 2;
    const auto add = [&] (int index) { messages.emplace_back (steps[(size_t) index].event.event, false); };

    switch (mode)
    {
        case Mode::fillingMap:
            // With ten steps and i = 2 this sends 0, 1, 2, 8 and 9; with i = -1 it sends the whole
            // "off" half.
            for (int k = 0; k < s; ++k)
                add (k <= i ? k : k + s);
            break;

        case Mode::map:
            // The lit step goes first, then the "off" messages of the others: ten steps and i = 2
            // give 2, 5, 6, 8, 9.
            if (i >= 0 && i < s)
                add (i);

            for (int k = 0; k < s; ++k)
                if (k != i)
                    add (k + s);
            break;

        case Mode::simpleMap:
            // A value of 1 chooses index n, one past the end, so it is held to the last step.
            if (i >= 0 && n > 0)
                add (juce::jmin (i, n - 1));
            break;

        case Mode::plain:
        case Mode::loop:
            if (i < 0 || i >= n)
                break;

            add (i);

            if (mode == Mode::plain)
                for (int k = 1; k < n; ++k)
                    add (k);
            break;
    }

    // Flushing on the last message alone lets the whole group be added before it goes out.
    if (immediate && ! messages.empty())
        messages.back().second = true;

    return messages;
}

void MidiSequence::play (int index, bool immediate)
{
    std::vector<std::pair<MidiEvent, bool>> messages;
    {
        const std::scoped_lock scoped (lock);

        // In the map modes -1 is kept, as there it means that no step is lit.
        if (index == -1 && (mode == Mode::plain || mode == Mode::loop))
            index = position;

        messages = messagesOf (index, immediate);
    }

    for (const auto& [event, flush] : messages)
        send (event, flush);

    startTiming (index);
}

void MidiSequence::send (const MidiEvent& event, bool flush)
{
    if (output == nullptr)
        return;

    // The flag belongs to the pin, not to the message, so it is cleared again for whatever is
    // added next.
    output->setFlushOnAdd (flush);
    output->addMessage (event.getMessage());
    output->setFlushOnAdd (false);
}

// Blinkers take their own lock around blink: they are attached and detached outside the sequence's.
void MidiSequence::startTiming (int index)
{
    int duration = 0;
    {
        const std::scoped_lock scoped (lock);
        // Outside loop mode, or for an index without a step, the duration stays 0, which stops all
        // timing below.
        duration = mode == Mode::loop && juce::isPositiveAndBelow (index, (int) steps.size()) ? steps[(size_t) index].duration : 0;
    }

    // Steps of exactly 500 or 300 ms follow a shared blinker, so that such sequences change
    // together; other durations use this object's own timer.
    vice::Blinker* blinker = duration == 500 ? static_cast<vice::Blinker*> (vice::SlowBlinker::getInstance())
                           : duration == 300 ? static_cast<vice::Blinker*> (vice::FastBlinker::getInstance())
                                             : nullptr;

    if (duration <= 0)
    {
        stopTimer();
        stopBlinking();
    }
    else if (blinker != nullptr)
    {

        if (getBlinker() != blinker)
            blinker->addElement (this);
    }
    else if (! isTimerRunning())
    {
        startTimer (duration);
    }
    else
    {
        stopBlinking();
    }
}

void MidiSequence::reset()
{
    {
        const std::scoped_lock scoped (lock);
        position = 0;
    }
    stopTimer();
    stopBlinking();
}

void MidiSequence::timerCallback()
{
    {
        const std::scoped_lock scoped (lock);
        ++position;

        if (mode == Mode::loop && ! steps.empty())
            position %= (int) steps.size();
    }
    // A JUCE timer repeats until stopped, and startTiming starts one only when none is running.
    // Stopping it first lets the next step bring its own duration.
    stopTimer();
    play (-1, false);
}

void MidiSequence::blink (bool on)
{
    std::vector<std::pair<MidiEvent, bool>> messages;
    {
        const std::scoped_lock scoped (lock);
        const auto n = (int) steps.size();

        // Two steps are tied to the blinker's phase: from position 1, on gives 2 and wraps to step
        // 0, off gives 3 and wraps to step 1. Longer lists move one step per call whatever the
        // phase.
        if (n == 2)
            position = (position % 2 == 1 ? position + 1 : position) + (on ? 0 : 1);
        else
            ++position;

        if (mode == Mode::loop && n > 0)
            position %= n;

        messages = messagesOf (position, false);
    }

    // Called under the blinker's lock: only the messages go out here, the timing stays as it is.
    for (const auto& [event, flush] : messages)
        send (event, flush);
}

bool MidiSequence::readXml (const juce::XmlElement& element)
{
    {
        const std::scoped_lock scoped (lock);
        steps.clear();
    }

    for (auto* child : element.getChildWithTagNameIterator ("midi"))
    {
        const std::pair<const char*, Mode> flags[] = { { "loop", Mode::loop }, { "map", Mode::map }, { "fillingMap", Mode::fillingMap }, { "simpleMap", Mode::simpleMap } };
        const auto flag = std::find_if (std::begin (flags), std::end (flags), [child] (const auto& f) { return child->hasAttribute (f.first); });

        if (flag != std::end (flags))
        {
            // A flag that is switched off resets the mode only if it names the current one. An
            // element with a flag is not read as an event.
            const auto on = child->getBoolAttribute (flag->first);

            if (on)
                setMode (flag->second);
            else if (mode == flag->second)
                setMode (Mode::plain);

            continue;
        }

        const auto event = fromXml (child);

        if (! event)
            return false;

        // The result is ignored: a step that breaks the mode's rule, such as a looping one without
        // duration, is left out and reading goes on.
        addEvent (*event, juce::jlimit (0, 3600000, child->getIntAttribute ("duration")));
    }

    // The map modes need an "off" message for each "on" one. The steps read stay in place even
    // when this fails.
    return ! ((mode == Mode::map || mode == Mode::fillingMap) && size() % 2 != 0);
}

void MidiSequence::writeXml (juce::XmlElement& element) const
{
    const std::scoped_lock scoped (lock);
    // Indexed by the value of Mode, so the order must match the enum; plain has no flag element.
    const char* flags[] = { nullptr, "loop", "map", "fillingMap", "simpleMap" };

    if (mode != Mode::plain)
        element.createNewChildElement ("midi")->setAttribute (flags[(int) mode], 1);

    for (const auto& step : steps)
    {
        auto child = toXml (step.event);

        if (step.duration > 0)
            child->setAttribute ("duration", step.duration);

        // The parent element takes ownership of the child, hence the release.
        element.addChildElement (child.release());
    }
}

} // namespace midi
