/*
 * Keeps a trial mapping in the set in step with what the learn window has captured. A poll
 * compares the capture with the current sequence and hands a different one to apply, which removes
 * the old trial, collects conflicts and adds the new trial at the same index. The sequence, target
 * and index together name the trial, so it must be removed before the sequence or the target
 * changes. The constructor saves the mapping it finds at the index for cancel to restore, while
 * confirm settles the conflicts left by the last apply.
 */
#include "mapping/control/EventSequenceLiveMappingEngine.h"

#include "mapping/control/LiveMappingTarget.h"

namespace control
{

namespace sequence_engine
{
bool sameKeys (const EventMapping& a, const EventMapping& b)
{
    if (a.getEventCount() != b.getEventCount())
        return false;

    for (int i = 0; i < a.getEventCount(); ++i)
        if (! a.getEvent (i)->isSameEvent (*b.getEvent (i)))
            return false;

    return true;
}

// The set's ordering gives the equality: two entries have the same commands when neither sorts
// before the other.
bool sameCommands (const EventMapping& a, const EventMapping& b)
{
    return ! EventMapping::lessByCommands (a, b) && ! EventMapping::lessByCommands (b, a);
}
} // namespace sequence_engine

// A mapping that two events of the sequence both lead to is found twice; this comparison lets
// collectConflicts list it once.
bool EventSequenceLiveMappingEngine::Conflict::isSameAs (const Conflict& other) const
{
    return index == other.index && sequence_engine::sameKeys (entry, other.entry) && sequence_engine::sameCommands (entry, other.entry)
        && options == other.options;
}

EventSequenceLiveMappingEngine::EventSequenceLiveMappingEngine (EventSequenceLiveMappingEngineAdapter& windowAdapter, EventMappingSet& mappingSet,
                                                                const EventMapping& targetEntry, int mappingIndex, LiveMappingQuestion question)
    : adapter (windowAdapter), set (mappingSet), ask (std::move (question)), target (targetEntry), index (mappingIndex)
{
    // An index outside the target's mappings means that a new one is being learnt, so there is
    // nothing to save for cancel.
    if (index < 0 || index >= set.countMappings (target))
        return;

    // The entry goes in naming the target and comes back with the events mapped at the index.
    previous = target;
    set.getMapping (previous, index);
    set.getMappingOptions (target, index, previousOptions);
    options = previousOptions;
    sequence = cloneAll (previous);

    if (previous.getEventCount() > 0)
        previousName = set.getMappingName (target, index);

    name = previousName;
}

EventSequenceLiveMappingEngine::Events EventSequenceLiveMappingEngine::cloneAll (const EventMapping& entry)
{
    Events events;

    for (int i = 0; i < entry.getEventCount(); ++i)
        events.emplace_back (entry.getEvent (i)->clone());

    return events;
}

bool EventSequenceLiveMappingEngine::sameEvents (const Events& a, const Events& b)
{
    if (a.size() != b.size())
        return false;

    for (size_t i = 0; i < a.size(); ++i)
        if (! a[i]->isSameEvent (*b[i]))
            return false;

    return true;
}

void EventSequenceLiveMappingEngine::start()
{
    if (index < 0)
        return;

    auto entry = target;

    if (! set.getMapping (entry, index))
        return;

    set.getMappingOptions (target, index, options);
    adapter.showOptions (options);
    // The sequence starts out equal to what the window is given to show, so a poll that captures
    // the same events changes nothing.
    sequence = cloneAll (entry);
    adapter.showEvents (sequence);
    name = entry.getEventCount() > 0 ? set.getMappingName (target, index) : juce::String();
}

bool EventSequenceLiveMappingEngine::poll()
{
    Events captured;
    const auto mayApply = adapter.getCapturedSequence (captured);

    // Without this test each poll would remove the trial mapping and add it again.
    if (sameEvents (captured, sequence))
        return false;

    apply (mayApply, std::move (captured));
    return true;
}

EventMapping EventSequenceLiveMappingEngine::targetWithSequence() const
{
    auto entry = target;

    for (const auto& event : sequence)
        entry.addEvent (event->clone());

    return entry;
}

void EventSequenceLiveMappingEngine::removeCommitted()
{
    // An empty sequence means that no trial is committed, so a second call does nothing.
    if (! sequence.empty())
        set.removeMapping (target, index);

    sequence.clear();
}

void EventSequenceLiveMappingEngine::apply (bool mayApply, Events events)
{
    removeCommitted();
    conflicts.clear();

    // The old trial is already gone here, so a capture that may not be applied, or a missing
    // preset, leaves the target without it. The sequence stays empty too, so the next poll that
    // captures events tries again.
    if (! mayApply || ! adapter.readOptions (options))
        return;

    sequence = std::move (events);
    // The search must come before the new trial is added, or it would find the trial as a conflict
    // with itself.
    collectConflicts();

    const auto entry = targetWithSequence();
    set.addMapping (entry, options, index);
    set.setMappingName (entry, index, name);
}

void EventSequenceLiveMappingEngine::collectConflicts()
{
    for (const auto& event : sequence)
    {
        std::vector<std::pair<EventMapping, int>> found;
        set.findMappingsOfEvent (*event, found);

        for (auto& [entry, at] : found)
        {
            Conflict conflict { entry, {}, at };
            set.getMappingOptions (entry, at, conflict.options);

            if (std::none_of (conflicts.begin(), conflicts.end(), [&] (const Conflict& known) { return known.isSameAs (conflict); }))
                conflicts.push_back (std::move (conflict));
        }
    }
}

bool EventSequenceLiveMappingEngine::confirm()
{
    if (conflicts.empty())
        return true;

    // Listening stays off while the question waits and comes back on whatever the answer.
    adapter.setListening (false);
    juce::StringArray names;

    for (const auto& conflict : conflicts)
        names.addIfNotAlreadyThere (conflict.entry.getName (set.getControlCenter()));

    // The wording follows the number of conflicts, not of names: two conflicts sharing one name
    // give "Some events" followed by that single name.
    const auto one = conflicts.size() == 1;
    const auto message = juce::translate (one ? "One event is already assigned to " : "Some events are already assigned to ")
                       + joinConflictNames (names) + "\n\n"
                       + juce::translate (one ? "Do you still want to add or re-assign it to this group?"
                                              : "Do you still want to add or re-assign them to this group?");
    const auto answer = ask (juce::translate ("Change event mapping"), message,
                             { juce::translate ("Add"), juce::translate ("Re-assign"), juce::translate ("Cancel") });
    adapter.setListening (true);

    // Answer 0 (Add) keeps the other mappings beside the trial, 1 (Re-assign) removes them, and
    // anything else returns false with the trial still in the set.
    if (answer == 1)
    {
        for (const auto& conflict : conflicts)
            set.removeMapping (conflict.entry, conflict.index);

        conflicts.clear();
    }

    return answer == 0 || answer == 1;
}

bool EventSequenceLiveMappingEngine::cancel()
{
    // The trial goes first, so that the saved mapping can return to its own index with its options
    // and name. A newly learnt one has nothing saved and just disappears.
    removeCommitted();
    conflicts.clear();

    if (index >= 0 && previous.getEventCount() > 0)
    {
        set.addMapping (previous, previousOptions, index);
        set.setMappingName (previous, index, previousName);
    }

    return true;
}

// Removing the trial also empties the sequence, which is why an unchanged, non-empty capture
// counts as new at the next poll.
void EventSequenceLiveMappingEngine::setChannel (int device)
{
    // The trial mapping goes under the old addresses; the next poll applies the capture to the new device.
    removeCommitted();
    conflicts.clear();
    target = moveTargetToDevice (target, device);
}

void EventSequenceLiveMappingEngine::setName (const juce::String& text)
{
    name = text;

    // With no trial in the set the name is only remembered, and apply gives it to the next one.
    if (! sequence.empty())
        set.setMappingName (targetWithSequence(), index, name);
}

void EventSequenceLiveMappingEngine::optionsChanged()
{
    // Without a trial there is nothing to update; apply reads the options from the window afresh.
    if (! sequence.empty() && adapter.readOptions (options))
        set.setMappingOptions (targetWithSequence(), index, options);
}

} // namespace control
