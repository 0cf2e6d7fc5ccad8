#pragma once

#include "mapping/EventMappingSet.h"
#include "mapping/control/EventSequenceLiveMappingEngineAdapter.h"
#include "mapping/control/LiveMappingQuestion.h"

namespace control
{

/** Learns a sequence of events (the several messages of one control) for a target: the window polls
    it, each new captured sequence replaces the trial mapping, OK keeps it after asking about the
    mappings its events already drive, Cancel puts the set back. Message thread. */
class EventSequenceLiveMappingEngine
{
public:
    using Events = EventSequenceLiveMappingEngineAdapter::Events;

    EventSequenceLiveMappingEngine (EventSequenceLiveMappingEngineAdapter& adapter, EventMappingSet& set, const EventMapping& target,
                                    int index, LiveMappingQuestion ask = askInAlertWindow);

    void start();
    /** Whether the captured sequence differed from the current one (it is then applied). */
    bool poll();
    bool confirm();
    bool cancel();
    void setChannel (int device);
    void setName (const juce::String& text);
    void optionsChanged();

    const Events& getSequence() const noexcept { return sequence; }
    const juce::String& getName() const noexcept { return name; }

    /** Same length and the same key at every position. */
    static bool sameEvents (const Events& a, const Events& b);

private:
    struct Conflict
    {
        EventMapping entry;
        mapping::PresetSettings options;
        int index;

        bool isSameAs (const Conflict& other) const;
    };

    EventSequenceLiveMappingEngineAdapter& adapter;
    EventMappingSet& set;
    const LiveMappingQuestion ask;
    EventMapping target;
    juce::String name;
    const int index;
    EventMapping previous;
    mapping::PresetSettings previousOptions;
    juce::String previousName;
    std::vector<Conflict> conflicts;
    Events sequence;
    mapping::PresetSettings options;

    void apply (bool mayApply, Events events);
    void removeCommitted();
    void collectConflicts();
    EventMapping targetWithSequence() const;
    static Events cloneAll (const EventMapping& entry);
};

} // namespace control
