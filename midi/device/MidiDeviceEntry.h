#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace midi
{

/** One device of a back end's list. The name is what the user and the mapping files see (numbered
    when repeated); the identifier opens exactly this device; devices of one piece of hardware share
    a group, which pairs an input with its output. */
struct MidiDeviceEntry
{
    juce::String name;
    juce::String identifier;
    juce::String group;
};

using MidiDeviceList = std::vector<MidiDeviceEntry>;

/** Gives every later repeat of a name " (2)", " (3)"... in list order, the first one staying
    unnumbered; identifiers are numbered the same way, independently. */
void numberRepeatedNames (MidiDeviceList& devices);

/** The entry of that exact name, or null. */
const MidiDeviceEntry* findDevice (const MidiDeviceList& devices, const juce::String& name);

} // namespace midi
