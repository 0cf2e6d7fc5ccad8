#pragma once

#include "maquillage/scripting/SkinSource.h"
#include "program/framework/Program.h"
#include "program/marlowfen/PackImports.h"
#include "services/features/Features.h"

#include <functional>
#include <memory>

namespace control
{
class ControlCenter;
}

namespace marlowfen_engine
{
class PendrelAudioIO;
class Session;
}

namespace midi
{
class MidiDeviceLayer;
class MidiSetup;
}

namespace settings
{
class SettingsManager;
}

namespace marlowfen_program
{

class AboutWindow;
class ControllerServices;
class ProgramAnalytics;
class ProgramEditor;
class UploadProgramLink;

/** The program object of the maker's performance products: the main window's content is the main
    editor over the built-in skin; quitting, a second copy's command line and shut-down go through
    the editor. Message thread. */
class MarlowfenProgramer : public program::Program
{
public:
    MarlowfenProgramer (const juce::String& productName, const juce::String& companyName, const juce::String& applicationIdentifier,
                        const juce::String& analyticsPropertyId, const program::Version& version, const juce::URL& firstWebPage,
                        const juce::URL& secondWebPage);
    ~MarlowfenProgramer() override;

    /** The skin compiled into the program, rooted at "application.xml". */
    virtual std::unique_ptr<maquillage::SkinSource> createBuiltInSkinSource();
    /** Which upload services the product offers, with the public client identities the settings
        file holds under their keys (empty where it holds none). */
    virtual juce::StringPairArray getServiceConfiguration();
    /** The pack library's import jobs, over the engine's pack collection. */
    virtual std::unique_ptr<PackImports> createPackImports();
    /** The computer's MIDI devices: the ALSA sequencer's ports, then the MIDI ports of the JACK
        server's clients. */
    virtual std::unique_ptr<midi::MidiDeviceLayer> createMidiDevices();
    /** Those devices: the sequencer's client under the name given, JACK's (the default server)
        under that name and " MIDI". */
    static std::unique_ptr<midi::MidiDeviceLayer> makeMidiDevices (const juce::String& clientName);

    /** The About box: the built-in picture, the version and notices, and the anonymous-data switch. */
    std::unique_ptr<AboutWindow> createAboutWindow();
    /** Where usage data would go; none is configured, so nothing is sent. */
    virtual juce::String getAnalyticsEndpoint() { return {}; }
    /** The maker's pages the General menu opens. */
    virtual juce::URL getFaqPage();
    virtual juce::URL getTutorialsPage();
    /** The list of MIDI devices known to work, linked from the MIDI page while no device is found. */
    juce::URL getMidiDevicesPage();
    /** The performer's own video FX shaders: "Fxs/Video" in the user content folder. */
    juce::File getUserVideoFxFolder() { return getUserContentDirectory().getChildFile ("Fxs/Video"); }
    /** Where the plug-in build of the product is installed, and its file's name. */
    virtual juce::File getPluginFolder();
    virtual juce::String getPluginFileName();

    /** The General and File menus over the editor's commands. */
    std::unique_ptr<juce::MenuBarModel> createMenuBar() override;
    /** The command manager's keys: the editor's commands by their keys. */
    juce::KeyListener* getKeyListener() override;
    /** The program's identifier, as the update service knows it. */
    juce::String getUpdateApplicationId() override { return getApplicationIdentifier(); }
    /** The update server of the settings; none (no check) unless one is stored. */
    juce::URL getUpdateEndpoint() override;
    /** The same choice as for anonymous usage data. */
    bool mayContactUpdateService() override;

    /** The editor's skin, or the second-copy notice when another copy holds the library. */
    std::unique_ptr<juce::Component> createMainComponent (juce::DocumentWindow& window) override;
    void contentComponentReady() override;
    bool canQuit() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    /** The editor goes first, with the session, its audio and the skin. */
    void shutdownProgram() override;
    void showPreferences (bool shouldShow) override;
    bool arePreferencesVisible() override;
    /** What the preferences pages show of the running program; each answers null (0 fps) while
        that part does not exist. The pages are made before the editor, so they ask when shown. */
    struct PreferencesSources
    {
        std::function<marlowfen_engine::PendrelAudioIO*()> audioDevice;
        std::function<marlowfen_engine::Session*()> session;
        std::function<midi::MidiSetup*()> midiSetup;
        std::function<double()> averageFps;
        std::function<int()> droppedFrames;
        juce::URL midiDevicesPage;
    };

    /** The product's preferences pages: General (with the display settings), Audio, Autopilot,
        Recording, Keyboard, Midi and Video. */
    void registerPreferencesPages();
    /** Those pages over the settings, the features (Autopilot and the video recording only in the
        video product) and the sources; Keyboard and Midi only with a control centre. */
    static void registerPreferencesPages (settings::SettingsManager& settings, const program::Features& features,
                                          control::ControlCenter* centre, PreferencesSources sources);

    ProgramEditor* getEditor() const noexcept { return editor.get(); }
    /** MIDI and OSC remote control; null before the main window's content and with a second copy. */
    ControllerServices* getControllerServices() const noexcept { return controllers.get(); }

protected:
    /** Start-up: the upload sites learn of the program and their manager is made from the service
        configuration. Nothing is sent until the user uploads. */
    void createUploadServices();
    /** Shut-down: the manager waits for the uploads under way, then the sites forget the program. */
    void releaseUploadServices();
    /** Once the settings are registered: the usage tracker, which reports the start once the main
        window's content exists (not with a second copy). */
    void startAnalytics();
    /** Last at shut-down: the session's end when sending is allowed, then the tracker goes. */
    void endAnalytics();

private:
    std::unique_ptr<ProgramEditor> editor;
    std::unique_ptr<ControllerServices> controllers;
    std::unique_ptr<UploadProgramLink> uploadLink;
    std::unique_ptr<ProgramAnalytics> analytics;
};

} // namespace marlowfen_program
