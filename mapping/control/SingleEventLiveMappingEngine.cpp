/*
 * Tries a captured event on the target by writing it into the mapping set straight away, while
 * keeping what is needed to take it back. Events pass a rate limit and become the candidate; the
 * last trial is then taken off, its conflicts are given back, and the new event is committed with
 * the options of the selected preset. The committed event and the conflicts record what the trial
 * changed, so a new event or device undoes them first. Confirming keeps that state and cancelling
 * reverses it.
 */
#include "mapping/control/SingleEventLiveMappingEngine.h"

#include "control/ControlCenter.h"
#include "mapping/control/LiveMappingTarget.h"

namespace control
{

SingleEventLiveMappingEngine::SingleEventLiveMappingEngine (SingleEventLiveMappingEngineAdapter& windowAdapter, EventMappingSet& mappingSet,
                                                            const EventMapping& targetEntry, int mappingIndex, LiveMappingQuestion question,
                                                            Clock clock)
    : adapter (windowAdapter), set (mappingSet), ask (std::move (question)), now (std::move (clock)), target (targetEntry), index (mappingIndex)
{
    // An existing mapping is copied here, before anything changes, because cancel rebuilds it from
    // these copies. A negative index skips this, leaving nothing to rebuild.
    if (index >= 0 && index < set.countMappings (target))
    {
        previous = target;
        set.getMapping (previous, index);
        set.getMappingOptions (target, index, previousOptions);

        if (previous.getEventCount() == 1)
        {
            candidate.reset (previous.getFirstEvent()->clone());
            previousName = set.getMappingName (target, index);
        }
    }

    name = previousName;
}

SingleEventLiveMappingEngine::~SingleEventLiveMappingEngine()
{
    stopTimer();
}

void SingleEventLiveMappingEngine::start()
{
    if (index < 0)
        return;

    auto entry = target;
    mapping::PresetSettings options;

    if (! set.getMapping (entry, index) || ! set.getMappingOptions (target, index, options) || entry.getEventCount() != 1)
        return;

    name = set.getMappingName (target, index);
    // The mapping's own event counts as the current trial: pressing the same key changes nothing,
    // and a different one replaces it.
    committed.reset (entry.getFirstEvent()->clone());
    adapter.showMapping (entry, options);
}

void SingleEventLiveMappingEngine::onEvent (const Event& event)
{
    if (! listening)
        return;

    // With events at 0, 100 and 300 ms, the first is processed at once, the second waits and
    // starts the timer, the third takes its place, and the timer processes it at about 600. The
    // unsigned difference stays right when the counter wraps.
    if (anyEventSeen && now() - lastEventTime < (juce::uint32) coalescingMs)
    {
        pending.reset (event.clone());

        if (! isTimerRunning())
            startTimer (coalescingMs);

        return;
    }

    stopTimer();
    process (event);
}

void SingleEventLiveMappingEngine::timerCallback()
{
    stopTimer();

    if (const std::unique_ptr<Event> event = std::move (pending))
        process (*event);
}

void SingleEventLiveMappingEngine::process (const Event& event)
{
    // Set before the checks below, so a refused event starts a new waiting period as well.
    lastEventTime = now();
    anyEventSeen = true;

    const auto accepted = target.isModifierMapping() || set.allowsSharedEvents() || ! set.isModifierEvent (event);

    if (! listening || ! accepted)
        return;

    candidate.reset (event.clone());

    // The same key again changes nothing.
    if (committed != nullptr && committed->isSameEvent (*candidate))
        return;

    applyCandidate();
    sendChangeMessage();
}

EventMapping SingleEventLiveMappingEngine::targetWith (const Event& event) const
{
    auto entry = target;
    entry.addEvent (event.clone());
    return entry;
}

void SingleEventLiveMappingEngine::removeCommitted()
{
    if (committed != nullptr)
        set.removeMapping (targetWith (*committed), index);

    committed.reset();
}

void SingleEventLiveMappingEngine::restoreConflicts()
{
    // With shared events the conflicts were noted but left in the set, so there is nothing to put
    // back.
    if (! set.allowsSharedEvents())
    {
        for (const auto& conflict : conflicts)
        {
            set.addMapping (conflict.entry, conflict.options, conflict.index);
            set.setMappingName (conflict.entry, conflict.index, conflict.name);
        }
    }

    conflicts.clear();
}

void SingleEventLiveMappingEngine::applyCandidate()
{
    removeCommitted();
    // The list still holds the last event's conflicts, which have to be returned and cleared
    // before this event's are added.
    restoreConflicts();

    if (candidate == nullptr)
        return;

    std::vector<std::pair<EventMapping, int>> found;

    if (set.findMappingsOfEvent (*candidate, found))
    {
        for (auto& [entry, at] : found)
        {
            // Name and options are copied while the mapping is still in the set, since unmapEvent
            // below may take it out.
            Conflict conflict { entry, at, {}, set.getMappingName (entry, at) };
            set.getMappingOptions (entry, at, conflict.options);
            conflicts.push_back (std::move (conflict));
        }

        // The key drives only the target while the window is open.
        if (! set.allowsSharedEvents())
            set.unmapEvent (*candidate);
    }

    // The adapter reacts to the event first, then a preferred preset overrides its selection, and
    // commit reads the options after both.
    adapter.eventCaptured (*candidate);

    if (adapter.hasPreferredPreset())
        adapter.selectPreferredPreset();

    commit();

    // An event that no preset maps to the target is not kept: the commands it drives keep it too.
    if (committed == nullptr)
        restoreConflicts();
}

void SingleEventLiveMappingEngine::commit()
{
    mapping::PresetSettings options;

    // Returning here leaves committed null, which tells applyCandidate to give the conflicts back.
    if (candidate == nullptr || ! adapter.readOptions (options))
        return;

    const auto entry = targetWith (*candidate);
    set.addMapping (entry, options, index);
    set.setMappingName (entry, index, name);
    committed.reset (candidate->clone());
}

juce::StringArray SingleEventLiveMappingEngine::getConflictNames() const
{
    juce::StringArray names;

    for (const auto& conflict : conflicts)
        names.add (conflict.entry.getName (set.getControlCenter()));

    return names;
}

bool SingleEventLiveMappingEngine::confirm()
{
    if (conflicts.empty())
        return true;

    return set.allowsSharedEvents() ? askWithSharedEvents() : askToReassign();
}

bool SingleEventLiveMappingEngine::askWithSharedEvents()
{
    // Events that arrive while the question is open are dropped, so they cannot change the
    // conflicts being asked about.
    listening = false;
    const auto message = juce::translate ("This event is already assigned to") + " " + joinConflictNames (getConflictNames()) + "\n\n"
                       + juce::translate ("Do you want to add or re-assign to this command?");
    const auto answer = ask (juce::translate ("Change event mapping"), message,
                             { juce::translate ("Add"), juce::translate ("Re-assign"), juce::translate ("Cancel") });
    listening = true;

    // Answers follow the button order: 0 leaves the other mappings in place, 1 removes them, and 2
    // returns false, so the window stays open.
    if (answer == 1)
    {
        for (const auto& conflict : conflicts)
            set.removeMapping (conflict.entry, conflict.index);

        conflicts.clear();
    }

    return answer == 0 || answer == 1;
}

bool SingleEventLiveMappingEngine::askToReassign()
{
    // These conflicts left the set when the event was captured, so assigning needs no further
    // removal. The message names the first of them; confirm has made sure that there is one.
    const auto message = juce::translate ("This event is already assigned to") + " \"" + getConflictNames()[0] + "\"\n\n"
                       + juce::translate ("Do you still want to re-assign it to this command?");
    return ask (juce::translate ("Change event mapping"), message, { juce::translate ("Assign"), juce::translate ("Cancel") }) == 0;
}

bool SingleEventLiveMappingEngine::cancel()
{
    // The timer stops first so that a waiting event cannot start a new trial afterwards. The trial
    // is removed before the earlier mapping returns to the same index.
    stopTimer();
    removeCommitted();
    restoreConflicts();

    if (index >= 0 && previous.getEventCount() > 0)
    {
        set.addMapping (previous, previousOptions, index);
        set.setMappingName (previous, index, previousName);
    }

    return true;
}

void SingleEventLiveMappingEngine::undo()
{
    cancel();
    // Without a candidate, a change of device moves the target but tries nothing until the next
    // event.
    candidate.reset();
    pending.reset();
    sendChangeMessage();
}

void SingleEventLiveMappingEngine::setChannel (int device)
{
    // The trial mapping is taken off under the old addresses before the target moves.
    removeCommitted();
    restoreConflicts();
    target = moveTargetToDevice (target, device);
    applyCandidate();
}

void SingleEventLiveMappingEngine::setName (const juce::String& text)
{
    name = text;

    if (committed != nullptr)
        set.setMappingName (targetWith (*committed), index, name);
}

void SingleEventLiveMappingEngine::optionsChanged()
{
    mapping::PresetSettings options;

    // Only the trial mapping once the set holds it: before that, the index of a new mapping (-1)
    // names the target's last mapping, which another event drives.
    if (committed != nullptr && adapter.readOptions (options))
        set.setMappingOptions (targetWith (*committed), index, options);
}

} // namespace control
