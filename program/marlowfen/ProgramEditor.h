#pragma once

#include "control/Controlled.h"
#include "mapping/learning/ControlLearning.h"
#include "midi/learning/MidiLearningLink.h"
#include "program/marlowfen/DefaultPacks.h"
#include "program/marlowfen/PackImports.h"
#include "program/marlowfen/QuitConfirmation.h"
#include "program/marlowfen/TooltipSwitch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace marlowfen_engine
{
class PendrelAudioIO;
class Session;
class SessionAudioProcessor;
}

namespace maquillage
{
class LayoutComponent;
}

namespace marlowfen_engine_video
{
class Video;
}

namespace video
{
class PreviewComponent;
}

namespace marlowfen_program
{

class AboutWindow;
class DataSourceRegistrar;
class KeyboardControllerChoice;
class LibraryBrowserSkin;
class PadTimeline;
class MarlowfenProgramer;
class PreferencesWindow;
class ProgramStore;
class RecordingsList;
class SkinNotices;

/** What sits behind the main window: the session (with its library and audio), the built-in skin
    loaded into the window by the layout and skin managers, the device that plays the session, the
    About box, the editor's application commands (for the menus, the keys and the control centre),
    and the answers to the program's hooks for quitting, opening files and installing the default
    packs. The session's chain of command targets ends at the editor. One per run, made when the
    window asks for its content. Message thread, except perform (see there). */
class ProgramEditor : public control::Controlled,
                      private juce::MessageListener,
                      private juce::ChangeListener
{
public:
    /** Without a parent no skin is loaded. When the library is held by another running copy only
        the session exists (see isAnotherInstanceRunning). */
    ProgramEditor (MarlowfenProgramer& program, juce::Component* parent, std::unique_ptr<PackImports> imports);
    ~ProgramEditor() override;

    bool isAnotherInstanceRunning() const noexcept { return anotherInstanceRunning; }

    /** The skin's root. */
    maquillage::LayoutComponent* getMainComponent() const noexcept { return mainComponent; }

    /** The skin's root as the window's content, which the window owns. */
    std::unique_ptr<juce::Component> createWindowContent();

    /** Once the window shows the skin: stores where this executable is, checks the default packs and
        offers the pack archives of the command line for import. True when the command line held words. */
    bool onMainComponentCreated();

    /** A second copy's command line: a pack archive named in it (quotes removed) is offered for import. */
    void handleOpenRequest (const juce::String& text);

    /** Whether the program may quit now (see QuitConfirmation); saves the skin's state when it may. */
    bool confirmQuit (bool forced);

    /** Opens the Preferences window, or hides or shows it again; the choice is kept in a setting. */
    void togglePreferences();
    bool arePreferencesVisible() const;
    PreferencesWindow* getPreferencesWindow() const noexcept { return preferencesWindow; }

    /** The editor's commands (see EditorCommands). The Preferences commands may come from any thread:
        they are then performed later on the message thread. */
    bool perform (const InvocationInfo& invocation) override;

    AboutWindow* getAboutWindow() const noexcept { return aboutWindow.get(); }

    void saveState();
    /** At shut-down, before the window goes: the skin is emptied and forgets its root. */
    void clearLayout();
    /** Control learning may learn on the set-up's MIDI devices from now on; the set-up outlives the editor. */
    void learnOnMidiDevices (midi::MidiSetup& setup);

    marlowfen_engine::Session* getSession() const noexcept { return session.get(); }
    marlowfen_engine::SessionAudioProcessor* getAudioProcessor() const;
    marlowfen_engine::PendrelAudioIO* getAudioDevice() const noexcept { return audioDevice.get(); }
    /** The session's video controller; null without a window or in the audio-only product. */
    marlowfen_engine_video::Video* getVideo() const noexcept { return video.get(); }

    /** The id under which skins place the renderer's preview. */
    static constexpr const char* videoPreviewId = "videoPreview";
    DefaultPacks& getDefaultPacks() noexcept { return defaultPacks; }

private:
    /** Any pad of the session plays: a quit not forced then asks when the performer wants it to. */
    bool arePadsPlaying() const;
    void loadSkin (juce::Component& parent);
    void registerCommands();
    void performOnMessageThread (juce::CommandID id);
    void showPreferencesPage (const juce::String& pageName);
    void showAbout();
    void revealPluginFile();
    /** Learning by pointing at the skin's controls, on the keyboard the centre holds; it follows the
        editor in the chain of command targets. */
    void startControlLearning();
    void importWithFileChooser();
    void handleMessage (const juce::Message& message) override;
    void startSession();
    void createVideo();
    void askToImport (const juce::File& file);
    /** The Preferences window closed and deleted itself. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    MarlowfenProgramer& program;
    std::unique_ptr<PackImports> packImports;
    // The library's browsers build their rows through the skin; it outlives the skin's components.
    std::unique_ptr<LibraryBrowserSkin> browserSkin;
    std::unique_ptr<AboutWindow> aboutWindow;
    std::unique_ptr<juce::FileChooser> fileChooser;
    settings::SettingsManager& settingsManager;
    QuitConfirmation quitConfirmation;
    DefaultPacks defaultPacks;
    std::unique_ptr<ProgramStore> store; // the session's store commands reach it while the session lives
    std::unique_ptr<marlowfen_engine::Session> session;
    std::unique_ptr<DataSourceRegistrar> dataSources; // the session's lists for the skin
    std::unique_ptr<RecordingsList> recordings; // the library's takes for the skin
    std::unique_ptr<SkinNotices> skinNotices; // what went wrong, told in the skin once it is loaded
    std::unique_ptr<KeyboardControllerChoice> keyboardChoice;
    std::vector<std::unique_ptr<PadTimeline>> padTimelines; // one per focused pad, placed by the skin
    std::unique_ptr<marlowfen_engine::PendrelAudioIO> audioDevice;
    std::unique_ptr<marlowfen_engine_video::Video> video;
    std::unique_ptr<video::PreviewComponent> videoPreview; // placed by the skin, owned here
    std::unique_ptr<TooltipSwitch> tooltips;
    maquillage::LayoutComponent* mainComponent = nullptr;
    /** Deletes itself when closed, and says so first. */
    PreferencesWindow* preferencesWindow = nullptr;
    bool anotherInstanceRunning = false;
    core::Ref<mapping::ControlLearning> controlLearning;
    std::unique_ptr<midi::MidiLearningLink> midiLearning; // gone before control learning

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramEditor)
};

} // namespace marlowfen_program
