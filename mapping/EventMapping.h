#pragma once

#include "control/ControlCommand.h"
#include "mapping/Event.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace control
{

class ControlCenter;

/** One entry of a controller mapping: the events that trigger it and the commands it aims at.
    Copies clone the events. */
class EventMapping
{
public:
    EventMapping() = default;
    EventMapping (const EventMapping& other);
    EventMapping& operator= (const EventMapping& other);
    EventMapping (EventMapping&&) noexcept = default;
    EventMapping& operator= (EventMapping&&) noexcept = default;

    /** Deletes the events and commands; the user field goes back to 0. */
    void clear();

    void addCommand (const ControlCommand& command) { commands.push_back (command); }
    /** Takes ownership; null is ignored. */
    void addEvent (Event* event);
    /** Removes the first command with the same address and action; false when there is none. */
    bool removeCommand (const ControlCommand& command);

    int getCommandCount() const noexcept { return (int) commands.size(); }
    int getEventCount() const noexcept   { return (int) events.size(); }
    /** Null when there is none. */
    const ControlCommand* getFirstCommand() const noexcept { return commands.empty() ? nullptr : &commands.front(); }
    const Event* getFirstEvent() const noexcept            { return events.empty() ? nullptr : events.front().get(); }
    const Event* getEvent (int index) const noexcept;
    std::vector<ControlCommand>::const_iterator commandsBegin() const noexcept { return commands.begin(); }
    std::vector<ControlCommand>::const_iterator commandsEnd() const noexcept   { return commands.end(); }

    std::int32_t getUserField() const noexcept      { return userField; }
    void setUserField (std::int32_t value) noexcept { userField = value; }

    // Questions to the control centre about the first command's address; false or empty without one.
    bool isModifierMapping() const;
    bool hasPresetText (ControlCenter& centre) const;
    juce::String getName (ControlCenter& centre) const;
    /** The alert flag of the command's description. */
    bool getTargetFlag (ControlCenter& centre) const;
    /** Replaces the commands by one per control that the first command's preset text finds on its
        device, in the centre's order, each with no action and echo 1. */
    void expandByPresetText (ControlCenter& centre);

    /** The order of the sets' tables: fewer commands first, then by the first commands. */
    static bool lessByCommands (const EventMapping& a, const EventMapping& b);

private:
    std::vector<std::unique_ptr<Event>> events;
    std::vector<ControlCommand> commands;
    std::int32_t userField = 0;
};

} // namespace control
