/*
 * Forwards each routing call to the manager installed at that moment; with none, the calls answer
 * false or do nothing.
 */
#include "mapping/midi/ProcessMidiInputs.h"

namespace midi
{

ProcessMidiInputs& ProcessMidiInputs::getInstance()
{
    static ProcessMidiInputs instance;
    return instance;
}

bool ProcessMidiInputs::addCallback (const juce::String& deviceName, MidiInCallback* callback)
{
    // Read once into a local, so the null test and the call see the same manager even if install
    // runs in between.
    auto* manager = current.load();
    return manager != nullptr && manager->addCallback (deviceName, callback);
}

void ProcessMidiInputs::removeCallback (const juce::String& deviceName, MidiInCallback* callback)
{
    if (auto* manager = current.load())
        manager->removeCallback (deviceName, callback);
}

bool ProcessMidiInputs::startInput (const juce::String& deviceName, bool pairHiResControllers)
{
    auto* manager = current.load();
    return manager != nullptr && manager->startInput (deviceName, pairHiResControllers);
}

bool ProcessMidiInputs::stopInput (const juce::String& deviceName)
{
    auto* manager = current.load();
    return manager != nullptr && manager->stopInput (deviceName);
}

} // namespace midi
