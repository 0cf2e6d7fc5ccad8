#pragma once

#include "program/framework/ProgramApplication.h"

namespace program
{

/** Runs the program without a window: only the settings file and the program's own hooks. */
class Program::InvisibleApplication : public Program::Application
{
public:
    using Application::Application;

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
};

} // namespace program
