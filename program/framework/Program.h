#pragma once

#include "base/vice/WindowSettings.h"
#include "lube/model/Properties.h"
#include "lube/model/Values.h"
#include "program/framework/CommandLineParser.h"
#include "services/version/Version.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace control
{
class AliasTranslator;
class ControlCenter;
}

namespace settings
{
class SettingsFile;
}

namespace program
{

class ObjectRegistry;

/** The application object of the shell: one per process, built by the entry point on its stack.
    It holds the product's names, the version, the command-line words, the main window's options, the
    control centre and the settings file. run parses the command line and hands control to a JUCE
    application that starts the shared services in a fixed order, opens the main window and, at the
    end, closes everything in the reverse order. Products derive from it and override the hooks.
    Message thread, except run, whose thread becomes the message thread. */
class Program
{
public:
    class Application;
    class MainWindowApplication;
    class InvisibleApplication;

    /** Told about the settings file's properties right after it is read and before it is saved. */
    class SettingsHook
    {
    public:
        virtual ~SettingsHook() = default;
        virtual void beforeSave (juce::PropertiesFile& properties) = 0;
        /** True when it changed the stored values (then an existing file is saved at once). */
        virtual bool afterLoad (juce::PropertiesFile& properties) = 0;
    };

    enum ApplicationMode
    {
        mainWindowMode = 0,
        invisibleMode = 1
    };

    Program (const juce::String& productName, const juce::String& companyName, const juce::String& applicationIdentifier,
             const juce::String& analyticsPropertyId, const Version& version, const juce::URL& firstWebPage,
             const juce::URL& secondWebPage);
    virtual ~Program();

    /** The running program, or null. Any thread. */
    static Program* getInstance() noexcept;

    //==============================================================================
    // Hooks
    virtual juce::String getFullName();
    virtual juce::String getUpdateApplicationId() { return {}; }
    /** The update service's https address; none by default, so nothing is asked. */
    virtual juce::URL getUpdateEndpoint() { return {}; }
    /** Whether the user allows asking the update service (read on the message thread at start). */
    virtual bool mayContactUpdateService() { return false; }
    virtual juce::String getCompanyName() { return companyName; }
    virtual juce::File getApplicationDataDirectory();
    virtual juce::File getSettingsFileLocation();
    virtual juce::String getTitleNote() { return {}; }
    virtual juce::String getWindowTitle();
    virtual juce::String getHelpNote() { return {}; }
    virtual juce::String getHelpText();
    virtual juce::String getDocumentName() { return {}; }
    virtual bool isSingleInstance() { return false; }
    virtual void anotherInstanceStarted (const juce::String& commandLine) { juce::ignoreUnused (commandLine); }
    virtual bool skipsContentReadyHook() { return false; }
    virtual juce::File getUserContentDirectory() { return {}; }
    virtual void declareOptions (CommandLineParser& parser);
    /** The product's body; its result is the exit code. Usually calls runApplication. */
    virtual int main (lube::Properties& options, const lube::Values& arguments) = 0;
    /** The main window's content; null leaves the window empty. */
    virtual std::unique_ptr<juce::Component> createMainComponent (juce::DocumentWindow& window) = 0;
    virtual std::unique_ptr<settings::SettingsFile> createSettingsFile();
    virtual bool preInitialise() { return false; }
    virtual void displayScaleChanged (double scale) { juce::ignoreUnused (scale); }
    virtual std::unique_ptr<juce::MenuBarModel> createMenuBar() { return nullptr; }
    virtual std::unique_ptr<juce::Component> createWindowExtraComponent() { return nullptr; }
    /** Not owned by the framework, which only hides it once the main window shows. */
    virtual juce::Component* createSplash() { return nullptr; }
    virtual void contentComponentReady() {}
    virtual juce::String getCopyrightYears();
    virtual void firstLaunch() {}
    virtual void upgradeSettings() {}
    virtual void registerSettings() {}
    virtual void settingsLoaded() {}
    virtual void mainComponentCreated() {}
    /** True saves the settings file as soon as the setting changes. */
    virtual bool shouldSaveSettingsAt (int settingId) { juce::ignoreUnused (settingId); return false; }
    /** Not owned. */
    virtual SettingsHook* getSettingsHook() { return nullptr; }
    virtual bool canQuit() { return true; }
    virtual void quitRequested() {}
    /** Not owned. */
    virtual juce::KeyListener* getKeyListener() { return nullptr; }
    virtual void userIdentified (const juce::String& name, const juce::String& email) { juce::ignoreUnused (name, email); }
    virtual void showPreferences (bool shouldShow) { juce::ignoreUnused (shouldShow); }
    virtual bool arePreferencesVisible() { return false; }
    /** Anything but 0 stops the start-up before the control centre is created. */
    virtual int initialiseProgram() { return 0; }
    virtual void shutdownProgram() {}

    //==============================================================================
    /** Parses the words (word 0 the executable as typed), prints the usage or help text when asked
        and otherwise runs main. A bad command line prints the error and the usage line and answers 2. */
    int run (const juce::StringArray& words);

    /** The words of main's arguments; a word that is not valid UTF-8 makes a bad command line. The
        process ignores SIGPIPE from here on: writes to a closed socket or pipe fail instead. */
    int run (int argc, const char* const* argv);

    /** Runs the JUCE application of the mode until it quits; its result is the exit code. Without a
        usable X display the main-window mode says so in one line and answers 1. */
    int runApplication (int mode);

    juce::String getNameWithStage() const;
    juce::String getVersionText() const;
    juce::String getCopyrightText();
    juce::String getUsageLine();

    /** The running executable (/proc/self/exe). */
    juce::File getExecutableFile() const;
    juce::File getExecutableDirectory() const { return getExecutableFile().getParentDirectory(); }

    /** The folder the program was started from, before start-up made the executable's folder current. */
    const juce::File& getStartingDirectory() const noexcept { return startingDirectory; }

    /** 0 or 1; the address text goes through the interface translation first. */
    juce::URL getWebPage (int index) const;

    void updateWindowTitle();
    void saveSettings();
    void setAliasTranslator (control::AliasTranslator* translator) noexcept { aliasTranslator = translator; }

    const juce::String& getProductName() const noexcept            { return productName; }
    const juce::String& getGivenCompanyName() const noexcept       { return companyName; }
    const juce::String& getApplicationIdentifier() const noexcept  { return applicationIdentifier; }
    const juce::String& getAnalyticsPropertyId() const noexcept    { return analyticsPropertyId; }
    const Version& getVersion() const noexcept                     { return version; }
    const juce::StringArray& getCommandLineWords() const noexcept  { return commandLineWords; }
    vice::WindowSettings& getWindowOptions() noexcept              { return windowOptions; }
    control::AliasTranslator* getAliasTranslator() const noexcept  { return aliasTranslator; }
    control::ControlCenter* getControlCenter() const noexcept      { return controlCenter.get(); }
    ObjectRegistry* getObjectRegistry() const noexcept             { return objectRegistry.get(); }
    settings::SettingsFile* getSettings() const noexcept           { return settingsFile.get(); }
    Application* getApplication() const noexcept                   { return application; }

protected:
    /** Writes the text and a line end to the standard output. */
    static void printLine (const juce::String& text);

private:
    /** Prints the error text and the usage line; answers the exit code of a bad command line. */
    int reportBadCommandLine();

    /** Relative words naming an existing file or folder under the starting folder become full paths. */
    void resolveRelativePaths (lube::Values& arguments) const;

    /** Start-up steps of the main-window application up to the control centre. */
    void createServices (juce::ApplicationCommandTarget& commandTarget);

    /** Saves the settings (the hook first), runs the shut-down hook and deletes the object registry,
        the settings file and the control centre, in this order. */
    void shutdown();

    vice::WindowSettings windowOptions;
    Application* application = nullptr;
    juce::String productName, companyName, applicationIdentifier, analyticsPropertyId;
    juce::URL firstWebPage, secondWebPage;
    Version version;
    juce::StringArray commandLineWords;
    juce::File startingDirectory;
    std::unique_ptr<control::ControlCenter> controlCenter;
    control::AliasTranslator* aliasTranslator = nullptr;
    std::unique_ptr<ObjectRegistry> objectRegistry;
    std::unique_ptr<settings::SettingsFile> settingsFile;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Program)
};

} // namespace program
