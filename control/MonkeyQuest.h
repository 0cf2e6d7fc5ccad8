#pragma once

#include <juce_events/juce_events.h>

namespace control
{

class AliasTranslator;
class ControlCenter;
class ControlDescription;
class ControlAction;

/** The random command tester: picks registered commands at random and fires them, five a second.
    It never fires a command whose alias names an application command or contains "Save", "New" or
    "MonkeyCommandTesting", nor a hidden or output-only one. The commands run on the message thread. */
class MonkeyQuest : public juce::Thread
{
public:
    MonkeyQuest (ControlCenter& centre, AliasTranslator& translator);
    ~MonkeyQuest() override;

    /** Whether an alias may be fired at all. */
    static bool isAllowedAlias (const juce::String& alias);
    /** A random action for a command of the description's kind; false for kinds the tester leaves alone. */
    static bool makeRandomAction (const ControlDescription& description, ControlAction& action);

private:
    ControlCenter& centre;
    AliasTranslator& translator;
    juce::CriticalSection exitLock;

    void run() override;
    void fireOne();
};

} // namespace control
