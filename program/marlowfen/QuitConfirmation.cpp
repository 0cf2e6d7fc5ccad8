/*
 * Decides a quit by tests in order of weight: running jobs, then playing pads, then security mode.
 * Accepting leaves the guard raised; a refusal by the user lowers it.
 */
#include "program/marlowfen/QuitConfirmation.h"

namespace marlowfen_program
{

QuitConfirmation::QuitConfirmation (const juce::String& name, std::function<int()> jobs, std::function<bool()> security, Ask question,
                                    std::function<bool()> playing)
    : applicationName (name), runningJobs (std::move (jobs)), securityMode (std::move (security)), ask (std::move (question)),
      askWhilePlaying (std::move (playing))
{
}

bool QuitConfirmation::confirm (bool forced)
{
    if (inProgress)
        return false;

    inProgress = true;
    const auto jobs = runningJobs();
    const auto title = juce::translate ("Quit Marlowfen?").replace ("Marlowfen", applicationName);
    juce::String message;

    // Jobs are tested before the forced flag, so a forced quit with 2 jobs still asks, its message
    // ending in "(2)". Security mode alone asks with the title and no message.
    if (jobs > 0)
        message = juce::translate ("Some import/export tasks are still running (") + juce::String (jobs) + ")";
    else if (! forced && askWhilePlaying())
        message = juce::translate ("Pads are still playing.");
    else if (forced || ! securityMode())
        return true;

    // The question's own message loop may deliver another quit: the guard refuses it meanwhile.
    if (ask (title, message))
        return true;

    // Lowered so that a later quit can ask again.
    inProgress = false;
    return false;
}

} // namespace marlowfen_program
