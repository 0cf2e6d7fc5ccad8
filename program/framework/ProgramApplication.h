#pragma once

#include "program/framework/Program.h"

namespace program
{

/** The JUCE application of the program: names itself after the product and forwards quit
    requests and second starts to the program's hooks. A quit the program allows is carried out
    asynchronously. Message thread. */
class Program::Application : public juce::JUCEApplication,
                             private juce::AsyncUpdater
{
public:
    explicit Application (Program& program) : program (program) {}

    const juce::String getApplicationName() override    { return program.getProductName(); }
    const juce::String getApplicationVersion() override { return program.getVersionText(); }
    bool moreThanOneInstanceAllowed() override          { return ! program.isSingleInstance(); }
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;

    virtual void setMainWindowTitle (const juce::String& title) { juce::ignoreUnused (title); }

protected:
    Program& program;

private:
    /** Called before the hook hears of a second start. */
    virtual void bringWindowToFront() {}

    void handleAsyncUpdate() override;
};

} // namespace program
