/*
 * Keeps each waiting script twice, by id for cancelling and by due time for running, and both maps
 * must change together. After each change the one timer is set for the earliest due time or
 * stopped, and timerCallback takes out what is due and runs it. The reserved count is separate:
 * reserve comes before add, and a script that runs keeps its reservation until release is called.
 */
#include "maquillage/scripting/DelayedScripts.h"

#include <vector>

namespace maquillage
{

DelayedScripts::DelayedScripts (std::function<void (juce::int64, const juce::String&)> r) : run (std::move (r)) {}

DelayedScripts::~DelayedScripts()
{
    stopTimer();
}

bool DelayedScripts::reserve()
{
    auto current = reserved.load();

    do
    {
        // A failed exchange reloads current, so the bound is tested again on the fresh count and
        // racing threads cannot pass it together.
        if (current >= maxPending)
            return false;
    }
    while (! reserved.compare_exchange_weak (current, current + 1));

    return true;
}

void DelayedScripts::release()
{
    --reserved;
}

DelayedScripts::Due DelayedScripts::now()
{
    return juce::Time::getMillisecondCounterHiRes();
}

void DelayedScripts::add (juce::int64 id, const juce::String& script, int delayMs)
{
    const auto due = now() + juce::jmax (1, delayMs);

    // An id that already waits is replaced, and the older script's reservation goes back with it.
    if (const auto existing = byId.find (id); existing != byId.end())
        erase (existing);

    byId[id] = { script, due };
    byDue.emplace (due, id);
    schedule();
}

juce::String DelayedScripts::cancel (juce::int64 id)
{
    const auto found = byId.find (id);

    if (found == byId.end())
        return {};

    auto script = found->second.script;
    erase (found);
    schedule();
    return script;
}

void DelayedScripts::clear()
{
    // Scripts already taken out to run are not in byId and keep their reservations.
    reserved -= (int) byId.size();
    byId.clear();
    byDue.clear();
    stopTimer();
}

void DelayedScripts::take (std::map<juce::int64, Entry>::iterator entry)
{
    auto [first, last] = byDue.equal_range (entry->second.due);

    for (; first != last; ++first)
        if (first->second == entry->first)
        {
            byDue.erase (first);
            break;
        }

    byId.erase (entry);
}

void DelayedScripts::erase (std::map<juce::int64, Entry>::iterator entry)
{
    take (entry);
    release();
}

void DelayedScripts::timerCallback()
{
    // Taken out before any runs: a script may add or cancel others.
    std::vector<std::pair<juce::int64, juce::String>> dueScripts;
    const auto time = now();

    while (! byDue.empty() && byDue.begin()->first <= time)
    {
        const auto found = byId.find (byDue.begin()->second);
        dueScripts.emplace_back (found->first, found->second.script);
        take (found);
    }

    schedule();

    for (auto& [id, script] : dueScripts)
        run (id, script);
}

void DelayedScripts::schedule()
{
    if (byDue.empty())
    {
        stopTimer();
        return;
    }

    // Rounded up, since an early tick would find nothing due: 4.2 ms left sets 5, an overdue
    // script sets 1.
    const auto wait = byDue.begin()->first - now();
    startTimer (juce::jmax (1, (int) std::ceil (wait)));
}

} // namespace maquillage
