/*
 * Runs start-up from the settings file through the control centre and the window to the update
 * check, and takes it all down at the end. The order in initialise() matters: the settings file
 * comes before the product's initialise hook, the control centre and registered settings before
 * the window whose constructor reads them, and the window before the settings are announced.
 * shutdown() stops the notifier, closes the window and leaves the shared services to
 * Program::shutdown().
 */
#include "program/framework/MainWindowApplication.h"

#include "base/vice/FastBlinker.h"
#include "base/vice/FileUtilities.h"
#include "base/vice/SlowBlinker.h"
#include "control/ControlCenter.h"
#include "platform/x11/X11QueuedEvents.h"
#include "program/framework/MainWindow.h"
#include "program/framework/ObjectRegistry.h"
#include "program/framework/ProgramSettingsProvider.h"
#include "program/framework/UpdateAlertWindow.h"
#include "services/settings/SettingsFile.h"

namespace program
{

Program::MainWindowApplication::MainWindowApplication (Program& owner) : Application (owner)
{
}

Program::MainWindowApplication::~MainWindowApplication() = default;

void Program::MainWindowApplication::initialise (const juce::String&)
{
    vice::SlowBlinker::getInstance();
    vice::FastBlinker::getInstance();

    // The SafePointer turns null if the splash is deleted while start-up runs, so the later test
    // does not touch a dead component.
    juce::Component::SafePointer<juce::Component> splash (program.createSplash());

    program.preInitialise();
    const bool fileExisted = createSettingsFile();

    // Without a window nothing could ever end the process.
    if (program.initialiseProgram() != 0)
    {
        quit();
        return;
    }

    createControlCenterAndSettings();
    fitMaximumSizeToDisplays();
    queuedEvents = std::make_unique<platform::X11QueuedEvents>();
    mainWindow = std::make_unique<Window> (program);

    auto& settingsFile = *program.settingsFile;
    // The settings were loaded once before the window existed; now that it listens, they are
    // loaded again and announced to it.
    settingsFile.load (true, true);
    settingsFile.notifyAllSettings();

    if (splash != nullptr)
        splash->setVisible (false);

    mainWindow->setVisible (true);

    if (! fileExisted)
        program.firstLaunch();

    program.upgradeSettings();

    // Writes the new launch count and any upgraded settings back at once when there was a file to
    // begin with.
    if (fileExisted)
        settingsFile.save();

    startUpdateNotifier();
}

void Program::MainWindowApplication::startUpdateNotifier()
{
    const auto applicationId = program.getUpdateApplicationId();

    // An empty identifier turns the update check off; no notifier is made, and shutdown() allows
    // for that.
    if (applicationId.isEmpty())
        return;

    UpdateNotifier::Ui ui;
    ui.showText = [] (const juce::String& title, const juce::String& text, bool isError)
    {
        juce::AlertWindow::showMessageBoxAsync (isError ? juce::MessageBoxIconType::WarningIcon : juce::MessageBoxIconType::InfoIcon,
                                                title, text);
    };
    ui.offerUpdate = [] (const UpdateResponse& offer) { return UpdateAlertWindow::ask (offer.version, offer.description); };
    ui.openPage = [] (const juce::URL& page) { vice::openWebLink (page.toString (true)); };

    // The lambda holds a pointer to this application, so the notifier must not outlive it;
    // shutdown() stops and deletes it first.
    updateNotifier = std::make_unique<UpdateNotifier> (*program.settingsFile, program.getUpdateEndpoint(),
                                                       [this] { return program.mayContactUpdateService(); }, std::move (ui));
    updateNotifier->start (applicationId, program.getVersion().toString (true, true, true));
}

bool Program::MainWindowApplication::createSettingsFile()
{
    program.settingsFile = program.createSettingsFile();
    auto& settingsFile = *program.settingsFile;

    bool changedByHook = false;

    if (auto* hook = program.getSettingsHook())
        changedByHook = hook->afterLoad (settingsFile.getPropertiesFile());

    const bool existed = settingsFile.fileExists();

    // The hook's change is saved here only into a file that is already there, so this step creates
    // none on a first launch.
    if (existed && changedByHook)
        settingsFile.save();

    return existed;
}

void Program::MainWindowApplication::createControlCenterAndSettings()
{
    program.objectRegistry = std::make_unique<ObjectRegistry>();
    program.controlCenter = std::make_unique<control::ControlCenter>();
    program.controlCenter->registerApplicationCommands (*this);

    auto& settingsFile = *program.settingsFile;

    {
        // The provider lives only to the end of this block, so the settings must not hold on to
        // it.
        ProgramSettingsProvider provider (program.windowOptions, program.version);
        settingsFile.addProvider (provider);
    }

    program.registerSettings();
    settingsFile.load (false, false);
    program.settingsLoaded();

    // Read after loading, since the stored count has to be known before it is raised: 4 becomes 5.
    const int launches = settingsFile.copyValue (ProgramSettingsProvider::launchCount).getInt();
    settingsFile.setValue (ProgramSettingsProvider::launchCount, settings::PropertyValue (launches + 1));
}

// Must run before the window is made, because its constructor takes its limits from these options.
// Width and height are taken separately: work areas of 1920 x 1040 and 1080 x 1880 give a maximum
// of 1920 x 1880. With no display the limits stay as they were.
void Program::MainWindowApplication::fitMaximumSizeToDisplays()
{
    auto& options = program.windowOptions;

    if (! options.resizable)
        return;

    int widest = 0, tallest = 0;

    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
    {
        widest = juce::jmax (widest, display.userArea.getWidth());
        tallest = juce::jmax (tallest, display.userArea.getHeight());
    }

    if (widest > 0 && tallest > 0)
    {
        options.maximumWidth = widest;
        options.maximumHeight = tallest;
    }
}

void Program::MainWindowApplication::shutdown()
{
    if (isInitialising())
        return;

    // Nothing more is shown once the windows go.
    if (updateNotifier != nullptr)
        updateNotifier->stop();

    updateNotifier.reset();

    if (mainWindow != nullptr)
    {
        // The content goes while the window, settings and control centre still exist. From then on
        // resized() and moved() store nothing, so closing the window cannot alter the stored
        // bounds.
        mainWindow->clearContentComponent();
        mainWindow.reset();
    }

    queuedEvents.reset();
    program.shutdown();
}

void Program::MainWindowApplication::setMainWindowTitle (const juce::String& title)
{
    if (mainWindow != nullptr)
        mainWindow->setName (title);
}

void Program::MainWindowApplication::bringWindowToFront()
{
    if (mainWindow == nullptr)
        return;

    if (mainWindow->isMinimised())
        mainWindow->setMinimised (false);

    mainWindow->setVisible (true);
    mainWindow->toFront (true);
}

} // namespace program
