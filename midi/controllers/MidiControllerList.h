#pragma once

#include "mapping/control/ControllerList.h"

#include <vector>

namespace midi
{

/** The MIDI controllers the user can pick for a device: the built-in ones and those of the user's
    MIDI controller folder. It finds the controller meant for a device by the device name its
    information gives ("PCDevice"). Message thread. */
class MidiControllerList : public control::ControllerList
{
public:
    /** The controller whose device name equals the name, both trimmed; failing that, the first whose
        name equals it once both lose a repeated device's number ("Foo (2)" finds "Foo"). Null when
        none does. */
    core::Ref<control::Controller> findByDeviceName (const juce::String& deviceName) const;
};

/** A controller document compiled into the program, and whether it is only shown. */
struct BuiltInControllerEntry
{
    const char* data;
    int size;
    bool secondary;
};

/** The process-wide MIDI controller list; null until createMidiControllerList. */
extern MidiControllerList* midiControllerList;

/** Creates the list with the built-in controllers in order, then, when asked, the user's MIDI
    controller files. */
void createMidiControllerList (const std::vector<BuiltInControllerEntry>& builtIns, bool loadUserFiles);
/** Adds built-in controllers to the list, each next to the controllers of its model; empty when
    there is no list. */
std::vector<core::Ref<control::Controller>> addMidiControllers (const std::vector<BuiltInControllerEntry>& entries, bool save);
void removeMidiControllers (const std::vector<core::Ref<control::Controller>>& controllers);
void deleteMidiControllerList();

/** The five built-in MIDI controller documents, in the order the program lists them. */
std::vector<BuiltInControllerEntry> getBuiltInMidiControllers();

} // namespace midi
