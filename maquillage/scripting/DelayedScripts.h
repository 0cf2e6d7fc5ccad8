#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <map>

namespace maquillage
{

/** The skin's delayed scripts (setTimeout): one timer for all of them, set for the earliest, and
    the scripts in the order they are due. A skin may keep only so many waiting: each takes a
    reservation first, from any thread, which fails past the bound. Message thread otherwise. */
class DelayedScripts : private juce::Timer
{
public:
    /** Called with each script and its id as it falls due, in the order due. The script keeps its
        reservation: the caller releases it once the script has run (or will not). */
    explicit DelayedScripts (std::function<void (juce::int64 id, const juce::String& script)> run);
    ~DelayedScripts() override;

    static constexpr int maxPending = 10000;

    /** Counts in a script about to be added; false when maxPending are waiting already. Any thread. */
    bool reserve();
    /** Gives back a reservation that add will not use. Any thread. */
    void release();

    /** Keeps the script, reserved before, until it is due in delayMs (at least 1). */
    void add (juce::int64 id, const juce::String& script, int delayMs);

    /** Forgets the script: it never runs. Answers its text, or empty when it is not waiting. */
    juce::String cancel (juce::int64 id);

    /** Forgets every waiting script. */
    void clear();

    int getNumPending() const noexcept { return (int) byId.size(); }

private:
    using Due = double;

    struct Entry
    {
        juce::String script;
        Due due;
    };

    void timerCallback() override;
    /** Sets the timer for the earliest script, or stops it. */
    void schedule();
    /** Forgets the entry, keeping its reservation. */
    void take (std::map<juce::int64, Entry>::iterator entry);
    void erase (std::map<juce::int64, Entry>::iterator entry);
    static Due now();

    std::function<void (juce::int64, const juce::String&)> run;
    std::map<juce::int64, Entry> byId;
    std::multimap<Due, juce::int64> byDue;
    std::atomic<int> reserved { 0 };

    JUCE_DECLARE_NON_COPYABLE (DelayedScripts)
};

} // namespace maquillage
