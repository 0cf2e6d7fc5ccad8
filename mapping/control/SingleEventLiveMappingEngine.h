#pragma once

#include "mapping/EventMappingSet.h"
#include "mapping/control/LiveMappingQuestion.h"
#include "mapping/control/SingleEventLiveMappingEngineAdapter.h"

#include <functional>
#include <memory>
#include <vector>

namespace control
{

/** Learns one event for a target while a learn window is open: the next event the device sends is
    mapped to the target at once (a trial the set already holds), OK keeps it after asking about
    conflicts, Cancel puts the set back as it was. A quick burst of events is reduced to its first and
    its last one. Message thread: a device's events are handed over to it before they reach `onEvent`. */
class SingleEventLiveMappingEngine : public juce::Timer, public juce::ChangeBroadcaster
{
public:
    using Clock = std::function<juce::uint32()>;

    SingleEventLiveMappingEngine (SingleEventLiveMappingEngineAdapter& adapter, EventMappingSet& set, const EventMapping& target,
                                  int index, LiveMappingQuestion ask = askInAlertWindow,
                                  Clock clock = &juce::Time::getMillisecondCounter);
    ~SingleEventLiveMappingEngine() override;

    void start();
    void onEvent (const Event& event);
    /** OK pressed: whether the window may close. */
    bool confirm();
    bool cancel();
    /** Takes back what the engine has tried since it started (the set as cancel leaves it) and
        goes on listening for another event. */
    void undo();
    void setChannel (int device);
    void setName (const juce::String& text);
    void optionsChanged();

    const Event* getCandidate() const noexcept { return candidate.get(); }
    /** The event the set holds for the target now: null while none is kept (before an event, after
        undo, or when no preset maps the captured one to the target). */
    const Event* getLearnt() const noexcept { return committed.get(); }
    const EventMapping& getTarget() const noexcept { return target; }
    const juce::String& getName() const noexcept { return name; }
    /** The display names of the commands the candidate was already driving. */
    juce::StringArray getConflictNames() const;

    void timerCallback() override;

    static constexpr int coalescingMs = 500;

private:
    struct Conflict
    {
        EventMapping entry;
        int index;
        mapping::PresetSettings options;
        juce::String name;
    };

    SingleEventLiveMappingEngineAdapter& adapter;
    EventMappingSet& set;
    const LiveMappingQuestion ask;
    const Clock now;
    std::unique_ptr<Event> candidate, committed;
    EventMapping target;
    juce::String name;
    const int index;
    EventMapping previous;
    mapping::PresetSettings previousOptions;
    juce::String previousName;
    std::vector<Conflict> conflicts;
    bool listening = true;
    juce::uint32 lastEventTime = 0;
    bool anyEventSeen = false;
    std::unique_ptr<Event> pending;

    void process (const Event& event);
    void applyCandidate();
    void removeCommitted();
    void restoreConflicts();
    void commit();
    EventMapping targetWith (const Event& event) const;
    bool askWithSharedEvents();
    bool askToReassign();
};

} // namespace control
