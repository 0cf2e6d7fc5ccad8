#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace marlowfen_program
{

/** Whether a quit may go ahead. The user is asked while import or export jobs run (whatever the
    quit) and, for a quit that is not forced, when "Security Mode" is on or when pads play while
    "Always Ask Before Quitting" is on: a close button hit by mistake on stage stops the show. A second request while a
    question is open is refused at once; once a quit was accepted every later one is refused, as
    the program is already on its way out. Message thread. */
class QuitConfirmation
{
public:
    /** Shows the question (title, message) and answers true for "Yes". */
    using Ask = std::function<bool (const juce::String& title, const juce::String& message)>;

    QuitConfirmation (const juce::String& applicationName, std::function<int()> runningJobs, std::function<bool()> securityMode,
                      Ask ask, std::function<bool()> askWhilePlaying = [] { return false; });

    bool confirm (bool forced);

private:
    juce::String applicationName;
    std::function<int()> runningJobs;
    std::function<bool()> securityMode;
    Ask ask;
    std::function<bool()> askWhilePlaying;
    bool inProgress = false;
};

} // namespace marlowfen_program
