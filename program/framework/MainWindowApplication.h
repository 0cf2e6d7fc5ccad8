#pragma once

#include "program/framework/ProgramApplication.h"
#include "program/framework/UpdateNotifier.h"

namespace platform
{
class X11QueuedEvents;
}

namespace program
{

/** The program with its main window: starts the shared services in a fixed order, opens the
    window with the content the product makes, and at the end closes everything in order. */
class Program::MainWindowApplication : public Program::Application
{
public:
    class Window;

    explicit MainWindowApplication (Program& program);
    ~MainWindowApplication() override;

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void setMainWindowTitle (const juce::String& title) override;

    /** Null before start-up opened it and after shut-down. */
    Window* getMainWindow() const noexcept { return mainWindow.get(); }

private:
    void bringWindowToFront() override;

    /** Creates the settings file and applies the settings hook; answers whether the file existed. */
    bool createSettingsFile();

    /** The control centre, the framework's and the product's settings, then the launch count. */
    void createControlCenterAndSettings();

    /** A resizable window may grow to the largest work area among the displays. */
    void fitMaximumSizeToDisplays();
    /** Asks the update service once, when the product names its identifier and service. */
    void startUpdateNotifier();

    // Keys and clicks that another call on the X connection read first are handled all the same.
    std::unique_ptr<platform::X11QueuedEvents> queuedEvents;
    std::unique_ptr<Window> mainWindow;
    std::unique_ptr<UpdateNotifier> updateNotifier;
};

} // namespace program
