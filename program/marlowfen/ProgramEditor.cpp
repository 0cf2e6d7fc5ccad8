#include "program/marlowfen/ProgramEditor.h"

#include "base/core/MediaKinds.h"
#include "control/ControlCenter.h"
#include "engine/audio/ColumnWorkers.h"
#include "engine/audio/PendrelAudioIO.h"
#include "engine/packs/MediaFilters.h"
#include "engine/packs/PackCollection.h"
#include "engine/session/Session.h"
#include "mapping/learning/KeyboardLearnableController.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/SkinManager.h"
#include "base/vice/FileUtilities.h"
#include "ombra/rec/Recorder.h"
#include "program/marlowfen/AboutWindow.h"
#include "program/marlowfen/DataSourceRegistrar.h"
#include "program/marlowfen/PadTimeline.h"
#include "program/marlowfen/EditorCommands.h"
#include "program/marlowfen/KeyboardControllerChoice.h"
#include "program/marlowfen/LibraryBrowserSkin.h"
#include "program/marlowfen/MarlowfenProgramer.h"
#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "program/marlowfen/PreferencesWindow.h"
#include "program/marlowfen/ProgramStore.h"
#include "program/marlowfen/RecordingsList.h"
#include "program/marlowfen/SkinNotices.h"
#include "samples/Collection.h"
#include "samples/LibraryEnvironment.h"
#include "services/settings/SettingsFile.h"
#include "video/core/Video.h"
#include "video/media/ShaderTrial.h"
#include "video/render/PreviewComponent.h"
#include "video/render/SamplerCoreRenderTree.h"

namespace marlowfen_program
{

using Ids = marlowfen_engine::MarlowfenSettingsProvider;

namespace program_editor
{
    /** A modal Yes/No question; true for Yes. Nothing is asked without a desktop. */
    bool askYesNo (const juce::String& title, const juce::String& message)
    {
        juce::AlertWindow window (title, message, juce::MessageBoxIconType::WarningIcon);
        window.addButton (juce::translate ("Yes"), 1, juce::KeyPress (juce::KeyPress::returnKey));
        window.addButton (juce::translate ("No"), 0, juce::KeyPress (juce::KeyPress::escapeKey));
        window.setAlwaysOnTop (true);
        return window.runModalLoop() == 1;
    }

    void askAsync (const juce::String& title, const juce::String& message, std::function<void (bool)> answer)
    {
        juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, title, message, juce::translate ("Yes"),
                                            juce::translate ("No"), nullptr,
                                            juce::ModalCallbackFunction::create ([answer] (int result) { answer (result != 0); }));
    }

    void warn (const juce::String& title, const juce::String& message)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
    }

    /** What File › Import offers: pack archives and the media the product plays. */
    juce::String importWildcards (bool videoProduct)
    {
        using core::MediaKind;
        juce::String wildcards ("*.zip;*.zvkl;*.zvkv;");

        for (auto kind : { MediaKind::sound, MediaKind::video })
            wildcards << core::MediaKinds::wildcardsOf (kind);

        if (videoProduct)
            wildcards << core::MediaKinds::wildcardsOf (MediaKind::picture) << core::MediaKinds::wildcardsOf (MediaKind::generator);
        else
            wildcards << core::MediaKinds::wildcardsOf (MediaKind::sequence);

        return wildcards;
    }

    /** A command that reached the editor on another thread, performed on the message thread. */
    struct CommandMessage : juce::Message
    {
        explicit CommandMessage (juce::CommandID command) : id (command) {}
        const juce::CommandID id;
    };
} // namespace program_editor

ProgramEditor::ProgramEditor (MarlowfenProgramer& owner, juce::Component* parent, std::unique_ptr<PackImports> imports)
    : program (owner),
      packImports (imports != nullptr ? std::move (imports) : std::make_unique<NoPackImports>()),
      aboutWindow (owner.createAboutWindow()),
      settingsManager (*owner.getSettings()),
      quitConfirmation (owner.getProductName(), [this] { return packImports->getNumRunningJobs(); },
                        [this] { return settingsManager.copyValue (Ids::securityMode).getBool(); }, program_editor::askYesNo,
                        [this] { return settingsManager.copyValue (Ids::alwaysAskBeforeQuitting).getBool() && arePadsPlaying(); }),
      defaultPacks (settingsManager, *packImports,
                    DefaultPacks::folderFor (owner.getUserContentDirectory(), owner.getVersionText()),
                    program_editor::askAsync, [&owner] { owner.saveSettings(); })
{
    samples::LibraryEnvironment environment;
    environment.userContentDirectory = program.getUserContentDirectory();
    environment.appVersion = program.getVersionText();
    environment.videoProduct = program::Features::getGlobal().isEnabled ("Calderwave");
    environment.drumming = program::Features::getGlobal().isEnabled ("Drumming");
    environment.saveSettings = [&owner] { owner.saveSettings(); };
    samples::setEnvironment (environment);

    // Before the library and the skin's component factory exist: skins may name the browsers.
    browserSkin = std::make_unique<LibraryBrowserSkin>();

    // The session's commands get their aliases as they register, before the skin names them.
    if (auto* centre = control::ControlCenter::getInstance())
        centre->setAliasTranslator (program.getAliasTranslator());

    marlowfen_engine::Session::Options options;
    options.features = program::Features::getGlobal();
    options.settings = &settingsManager;
    // A full grid of stretched pads needs more than one core: its columns are spread over a few.
    options.columnWorkers = marlowfen_engine::ColumnWorkers::workersForThisMachine();
    options.importMediaFile = [this] (const juce::File& file) { return packImports->importMediaFile (file); };
    options.analyseTrack = [this] (juce::int64 trackId) { packImports->analyseTrack (trackId); };
    // The skin opens and closes the Preferences through the session's command, as the menu bar does.
    options.showPreferences = [this] (bool show) { if (show != arePreferencesVisible()) togglePreferences(); };
    options.isPreferencesVisible = [this] { return arePreferencesVisible(); };
    // The toolbar says so while the program runs without a sound card and keeps trying for one.
    options.isWaitingForSoundCard = [this] { return audioDevice != nullptr && audioDevice->isWaitingForDevice(); };
    // The session's "Pack details" edits the pack it plays, in the library's own dialog.
    options.showPackDetails = [this] {
        if (auto* collection = packImports->getCollection(); collection != nullptr && session != nullptr)
            collection->showPackDetails (juce::String (session->getSamplePackId()));
    };
    store = std::make_unique<ProgramStore> (options.features.isEnabled ("AudioPluginSpec"), program.getProductName());
    store->attachTo (options);
    // The session's chain of commands and command targets ends here.
    session = std::make_unique<marlowfen_engine::Session> (this, std::move (options));

    // Another copy holds the library: only the session exists, and the window says so.
    if (session->isDatabaseLocked())
    {
        anotherInstanceRunning = true;
        return;
    }

    packImports->attachSession (*session);
    store->start (ProgramStore::makeSetup (settingsManager, *session, packImports->getCollection()));

    // The skin reads every state once it has loaded: the session must answer by then, its lists
    // be published, and the editor's own commands be registered.
    dataSources = std::make_unique<DataSourceRegistrar> (*session);
    auto* collection = samples::Collection::getInstance();
    recordings = std::make_unique<RecordingsList> (collection != nullptr ? collection->getDatabase() : nullptr);
    for (int kind = 0; kind < 2; ++kind)
        if (auto* focused = session->getFocusedPad (kind))
            padTimelines.push_back (std::make_unique<PadTimeline> (*focused, &settingsManager));
    registerCommands();
    // The renderer's "Video" commands exist before the keyboard's mappings look for them.
    if (parent != nullptr)
        createVideo();

    // The computer keyboard drives the commands its controller maps, now that they are registered.
    if (auto* centre = control::ControlCenter::getInstance())
        keyboardChoice = std::make_unique<KeyboardControllerChoice> (settingsManager, *centre, program.getApplicationDataDirectory(),
                                                                     KeyboardControllerChoice::getUserLanguage());

    if (parent != nullptr)
    {
        loadSkin (*parent);
        // A click anywhere on the desktop closes the About box.
        juce::Desktop::getInstance().addGlobalMouseListener (aboutWindow.get());
    }

    tooltips = std::make_unique<TooltipSwitch> (settingsManager);

    if (parent != nullptr)
        startControlLearning();

    if (juce::JUCEApplicationBase::getInstance() != nullptr)
        startSession();
}

ProgramEditor::~ProgramEditor()
{
    setNextControllable (nullptr);
    midiLearning = nullptr;
    controlLearning = nullptr;

    if (preferencesWindow != nullptr)
    {
        preferencesWindow->removeChangeListener (this);
        delete std::exchange (preferencesWindow, nullptr);
    }

    // Downloads import into the session's collection and the rows play on its preview pad.
    store->stop();

    if (audioDevice != nullptr)
        audioDevice->setCallback (nullptr);

    if (auto* centre = control::ControlCenter::getInstance())
        centre->setFirstCommandTarget (nullptr);

    padTimelines.clear();
    recordings.reset();
    dataSources.reset();
    keyboardChoice.reset();
    // The pictures go before the session whose pads they show.
    videoPreview.reset();
    video.reset();
    // No import job may outlive the session and the library it writes to.
    packImports->detachSession();
    session.reset();
    audioDevice.reset();
    // Its disk thread never outlives the message loop.
    ombra::Recorder::deleteInstance();
    maquillage::LayoutManager::deleteInstance();
    samples::Collection::deleteInstance();
    tooltips.reset();
    fileChooser.reset();
    aboutWindow.reset();
}

void ProgramEditor::registerCommands()
{
    const auto commands = editor_commands::describe (program::Features::getGlobal().isEnabled ("Calderwave"));

    for (const auto& info : commands)
        addApplicationCommand (info);

    auto* centre = control::ControlCenter::getInstance();

    if (centre == nullptr)
        return;

    centre->addControllable (*this);
    centre->setFirstCommandTarget (session.get());

    auto& keys = *centre->getApplicationCommandManager().getKeyMappings();

    for (const auto& info : commands)
        for (const auto& key : info.defaultKeypresses)
            keys.addKeyPress (info.commandID, key);
}

bool ProgramEditor::perform (const InvocationInfo& invocation)
{
    control::ControlDescription description;

    if (! describeControl (control::ControlAddress (control::ApplicationIndex ((std::uint32_t) invocation.commandID)), description))
        return false;

    // Windows are only touched on the message thread.
    if (juce::MessageManager::existsAndIsCurrentThread())
        performOnMessageThread (invocation.commandID);
    else
        postMessage (new program_editor::CommandMessage (invocation.commandID));

    return true;
}

void ProgramEditor::handleMessage (const juce::Message& message)
{
    if (const auto* command = dynamic_cast<const program_editor::CommandMessage*> (&message))
        performOnMessageThread (command->id);
}

void ProgramEditor::performOnMessageThread (juce::CommandID id)
{
    using namespace editor_commands;

    switch (id)
    {
        case preferences: togglePreferences(); break;
        case videoPreferences: showPreferencesPage ("Video"); break;
        case recordingPreferences: showPreferencesPage ("Recording"); break;
        case midiPreferences: showPreferencesPage ("Midi"); break;
        case about: showAbout(); break;
        case faq: vice::openWebLink (program.getFaqPage().toString (true)); break;
        case watchTutorials: vice::openWebLink (program.getTutorialsPage().toString (true)); break;
        case locatePlugin: revealPluginFile(); break;
        case installDefaultPacks: defaultPacks.install (true); break;
        case importPack: importWithFileChooser(); break;
        default: break;
    }
}

void ProgramEditor::showPreferencesPage (const juce::String& pageName)
{
    // An open window stays open: the command goes to its page.
    if (! arePreferencesVisible())
        togglePreferences();

    if (preferencesWindow == nullptr)
        return;

    preferencesWindow->toFront (true);
    preferencesWindow->showPage (pageName);
}

void ProgramEditor::showAbout()
{
    if (aboutWindow == nullptr)
        return;

    if (! aboutWindow->isOnDesktop())
        aboutWindow->addToDesktop();

    const auto size = aboutWindow->getImageArea();
    aboutWindow->centreAroundComponent (mainComponent, size.getWidth(), size.getHeight());
    aboutWindow->setVisible (true);
    aboutWindow->toFront (true);
    aboutWindow->enterModalState (true);
}

void ProgramEditor::startControlLearning()
{
    auto* centre = control::ControlCenter::getInstance();

    if (centre == nullptr)
        return;

    controlLearning = new mapping::ControlLearning (*centre, maquillage::LayoutManager::getInstance());
    setNextControllable (controlLearning.get());

    if (auto keyboard = core::Ref<control::KeyboardControllerMapping> (dynamic_cast<control::KeyboardControllerMapping*> (
            centre->getControllerMapping (0, 0).get())))
        controlLearning->setKeyboard (new mapping::KeyboardLearnableController (keyboard));
}

void ProgramEditor::learnOnMidiDevices (midi::MidiSetup& setup)
{
    if (controlLearning != nullptr)
        midiLearning = std::make_unique<midi::MidiLearningLink> (*controlLearning, setup);
}

void ProgramEditor::revealPluginFile()
{
    const auto folder = program.getPluginFolder();
    const auto file = folder.getChildFile (program.getPluginFileName());

    if (! folder.isDirectory())
        program_editor::warn (juce::translate ("Bad Installation"),
                              juce::translate ("Can not locate VST folder") + " (" + folder.getFullPathName() + ").");
    else if (file.existsAsFile())
        vice::revealInExplorer (file);
    else
        program_editor::warn (juce::translate ("Bad Installation"),
                              juce::translate ("Can not locate VST file") + " (" + file.getFullPathName() + ")");
}

void ProgramEditor::importWithFileChooser()
{
    // From the performer's home: the working folder is wherever the program was started from.
    fileChooser = std::make_unique<juce::FileChooser> (juce::translate ("Import Pack/Sample"),
                                                       juce::File::getSpecialLocation (juce::File::userHomeDirectory),
                                                       program_editor::importWildcards (program::Features::getGlobal().isEnabled ("Calderwave")));
    constexpr int flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                          | juce::FileBrowserComponent::canSelectMultipleItems;

    fileChooser->launchAsync (flags, [this] (const juce::FileChooser& chooser)
    {
        for (const auto& file : chooser.getResults())
            packImports->importPackFile (file);
    });
}

void ProgramEditor::loadSkin (juce::Component& parent)
{
    auto& layout = maquillage::LayoutManager::getInstance();
    layout.initialise (&parent, &settingsManager, Ids::maquillageInternalSettings, Ids::maquillageDataSourcesSettings,
                       false, true);

    layout.setAliasTranslator (program.getAliasTranslator());

    auto& skins = maquillage::SkinManager::getInstance();
    DBG ("Loading builtInSkinSource skin file");
    skins.setDefaultSource (program.createBuiltInSkinSource());
    skins.selectDefaultSkin();

    if (videoPreview != nullptr)
        layout.getComponentFactory().registerExternalComponent (videoPreview.get(), videoPreviewId);

    if (! skins.loadCurrentSkin())
        std::fputs ("The built-in skin could not be loaded.\n", stderr);

    mainComponent = layout.getRootComponent();
    skinNotices = std::make_unique<SkinNotices>();
}

void ProgramEditor::startSession()
{
    // The session starts before the main window shows: a warning of a missing sound card shown at
    // once would lie under the window whose input it holds, where nobody sees it. It comes once
    // start-up has ended, over the window.
    audioDevice = std::make_unique<marlowfen_engine::PendrelAudioIO> (&settingsManager, [title = program.getProductName()] (const juce::String& message)
    {
        juce::MessageManager::callAsync ([title, message] { program_editor::warn (title, message); });
    });
    // The sound card the user chose, when one was stored; the default device otherwise.
    audioDevice->settingChanged (&settingsManager, Ids::soundcardConfiguration);
    session->startAudio();
    audioDevice->setCallback (&session->getAudioIO());
    // The renderer starts once the skin's output windows exist (the controller follows the skin).
}

void ProgramEditor::createVideo()
{
    if (! program::Features::getGlobal().isEnabled ("Calderwave"))
        return;

    // A user's shader is tried in a copy of this program before the renderer compiles it.
    video::ShaderTrial::setTrialProgram (juce::File::getSpecialLocation (juce::File::currentExecutableFile));
    // The renderer writes its own log beside the settings.
    marlowfen_engine_video::VideoServices services;
    services.settings = &settingsManager;
    services.userFxFolder = program.getUserVideoFxFolder();
    services.screenSharing = program::Features::getGlobal().isEnabled ("VideoScreenSharing");
    services.outputSharingName = program.getNameWithStage();
    // In the running program the renderer draws into the windows the skin hosts.
    services.followsSkin = juce::JUCEApplicationBase::getInstance() != nullptr;
    video = std::make_unique<marlowfen_engine_video::Video> (*session, program.getApplicationDataDirectory().getChildFile ("render.log"),
                                                             juce::Array<void*> { nullptr, nullptr }, services);
    videoPreview = std::make_unique<video::PreviewComponent> (video->getPreviewImage());

    // The renderer draws the preview only while the skin shows it: drawing a picture nobody sees
    // would keep a processor busy, as software rendering does.
    constexpr int previewOutput = 1;
    auto& tree = video->getRenderTree();
    tree.setOutputVisible (previewOutput, false);
    videoPreview->onShowingChanged = [&tree] (bool showing) { tree.setOutputVisible (previewOutput, showing); };
}

std::unique_ptr<juce::Component> ProgramEditor::createWindowContent()
{
    // The window owns the skin's root from now on; the layout manager lets go of it when it dies.
    return std::unique_ptr<juce::Component> (mainComponent);
}

marlowfen_engine::SessionAudioProcessor* ProgramEditor::getAudioProcessor() const
{
    return session != nullptr ? session->getAudioProcessor() : nullptr;
}

bool ProgramEditor::onMainComponentCreated()
{
    settingsManager.setValue (Ids::lastStandaloneBinary, settings::PropertyValue (program.getExecutableFile().getFullPathName()));
    DefaultPacks::provide (program.getExecutableFile().getSiblingFile ("default-packs"),
                           DefaultPacks::folderFor (program.getUserContentDirectory(), program.getVersionText()));
    defaultPacks.check();

    const auto& words = program.getCommandLineWords();

    // Word 0 is the executable itself and is never offered.
    for (int i = 1; i < words.size(); ++i)
        if (juce::File::isAbsolutePath (words[i]))
            askToImport (juce::File (words[i]));
        else
            askToImport (program.getStartingDirectory().getChildFile (words[i]));

    return ! words.isEmpty();
}

void ProgramEditor::handleOpenRequest (const juce::String& text)
{
    const auto path = text.trim().unquoted();

    if (juce::File::isAbsolutePath (path))
        askToImport (juce::File (path));
}

void ProgramEditor::askToImport (const juce::File& file)
{
    // A pack, or media File › Import takes: a file manager opens a sound or a clip with the program
    // as it opens a pack, through a second copy that hands it here.
    using marlowfen_engine::MediaFilters;
    if (! file.existsAsFile()
        || ! (MediaFilters::isPackArchive (file) || MediaFilters::isMedia (file, program::Features::getGlobal().isEnabled ("Calderwave"))))
        return;

    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::InfoIcon, juce::translate ("Import..."),
                                        juce::translate ("Import ") + file.getFileName() + " ?", {}, {}, nullptr,
                                        juce::ModalCallbackFunction::create ([this, file] (int result)
                                        {
                                            if (result != 0)
                                                packImports->importPackFile (file);
                                        }));
}

bool ProgramEditor::arePadsPlaying() const
{
    if (session == nullptr)
        return false;

    for (int column = 0; column < session->getGridSize(); ++column)
        for (int row = 0; row < session->getGridSize(); ++row)
            if (auto* pad = session->getPad (column, row); pad != nullptr && pad->isPlaying())
                return true;

    return false;
}

bool ProgramEditor::confirmQuit (bool forced)
{
    if (! quitConfirmation.confirm (forced))
        return false;

    saveState();
    return true;
}

void ProgramEditor::togglePreferences()
{
    const auto setOpened = [this] (bool opened)
    { settingsManager.setValue (Ids::preferencesAreOpened, settings::PropertyValue (opened)); };

    if (preferencesWindow == nullptr)
    {
        preferencesWindow = new PreferencesWindow (settingsManager, [this] { program.saveSettings(); });
        preferencesWindow->addChangeListener (this);
        setOpened (true);
        preferencesWindow->setVisible (true);
        preferencesWindow->toFront (true);
    }
    else if (preferencesWindow->isVisible())
    {
        preferencesWindow->setVisible (false);
        setOpened (false);
        program.saveSettings();
    }
    else
    {
        preferencesWindow->setVisible (true);
        preferencesWindow->toFront (true);
        setOpened (true);
    }
}

bool ProgramEditor::arePreferencesVisible() const
{
    return preferencesWindow != nullptr && preferencesWindow->isVisible();
}

void ProgramEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != preferencesWindow)
        return;

    // Closed by its own close button: it is no longer open.
    preferencesWindow = nullptr;
    settingsManager.setValue (Ids::preferencesAreOpened, settings::PropertyValue (false));
}

void ProgramEditor::saveState()
{
    if (auto* layout = maquillage::LayoutManager::getInstanceWithoutCreating())
        layout->saveState();
}

void ProgramEditor::clearLayout()
{
    if (auto* layout = maquillage::LayoutManager::getInstanceWithoutCreating())
        layout->clear (true, true, true, true);

    mainComponent = nullptr;
}

} // namespace marlowfen_program
