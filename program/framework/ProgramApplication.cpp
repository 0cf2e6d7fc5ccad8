/*
 * Splits a quit in two: systemRequestedQuit asks canQuit and merely schedules, then
 * handleAsyncUpdate quits on a later message and tells the hook.
 */
#include "program/framework/ProgramApplication.h"

namespace program
{

void Program::Application::anotherInstanceStarted (const juce::String& commandLine)
{
    bringWindowToFront();
    program.anotherInstanceStarted (commandLine);
}

void Program::Application::systemRequestedQuit()
{
    if (program.canQuit())
        triggerAsyncUpdate();
}

void Program::Application::handleAsyncUpdate()
{
    quit();
    program.quitRequested();
}

} // namespace program
