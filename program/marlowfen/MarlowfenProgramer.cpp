/*
 * Connects the program framework to the product's own parts: it makes the services, devices,
 * windows and preferences pages that are asked for, and owns the editor, the controllers, the
 * analytics and the upload link. These parts come and go at different times, so many methods test
 * for null and answer with a neutral value. The preferences pages may be registered before the
 * editor exists and reach it through callbacks that look it up on each call. createMainComponent
 * makes the editor first and then the controllers that drive its commands; shutdownProgram
 * releases them in the same order.
 */
#include "program/marlowfen/MarlowfenProgramer.h"

#include "control/ControlCenter.h"
#include "maquillage/layout/LayoutComponent.h"
#include "engine/audio/PendrelAudioIO.h"
#include "engine/session/Autopilot.h"
#include "engine/session/Session.h"
#include "program/marlowfen/AboutWindow.h"
#include "program/marlowfen/AudioSettingsGroup.h"
#include "program/marlowfen/AutopilotSettings.h"
#include "program/marlowfen/ControllerServices.h"
#include "program/marlowfen/EmbeddedFile.h"
#include "program/marlowfen/EnginePackImports.h"
#include "program/marlowfen/GeneralSettings.h"
#include "program/marlowfen/KeyboardSettingsGroup.h"
#include "program/marlowfen/MarlowfenMenuBar.h"
#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "program/marlowfen/MidiSettingsGroup.h"
#include "program/marlowfen/ProgramAnalytics.h"
#include "program/marlowfen/ProgramEditor.h"
#include "program/marlowfen/RecordAndVideoSettings.h"
#include "program/marlowfen/RecordSettings.h"
#include "program/marlowfen/ServiceConfiguration.h"
#include "program/marlowfen/SkinBinaryData.h"
#include "program/marlowfen/StoreSettingsProvider.h"
#include "program/marlowfen/UploadProgramLink.h"
#include "midi/device/AlsaMidiDevices.h"
#include "midi/device/CombinedMidiDevices.h"
#include "midi/device/JackMidiDevices.h"
#include "ombra/media/CachedMemoryPool.h"
#include "remote_media/ServiceManager.h"
#include "remote_media/WebPolicy.h"
#include "remote_media/ffmpegutils/AvWrapper.h"
#include "remote_media/transcode/UploadConverter.h"
#include "services/features/Features.h"
#include "services/settings/SettingsFile.h"
#include "video/media/AvWrapper.h"
#include "video/core/Video.h"
#include "video/preferences/VideoSettingsGroup.h"

namespace marlowfen_program
{

namespace marlowfen_programer
{
    /** A text compiled into the program; empty when missing. */
    juce::String aboutText (const char* name)
    {
        int size = 0;
        const auto* bytes = marlowfen_engine::getAboutText (name, size);
        // The size travels with the bytes, so the text needs no terminating null.
        return bytes != nullptr ? juce::String::fromUTF8 ((const char*) bytes, size) : juce::String();
    }

    std::unique_ptr<juce::Drawable> aboutImage()
    {
        int size = 0;
        const auto* bytes = marlowfen_engine::getAboutText ("about.svg", size);
        // Null both when the picture is missing and when its data cannot be read as an image.
        return bytes != nullptr ? juce::Drawable::createFromImageData (bytes, (size_t) size) : nullptr;
    }
} // namespace marlowfen_programer

MarlowfenProgramer::MarlowfenProgramer (const juce::String& product, const juce::String& company, const juce::String& identifier,
                                        const juce::String& analyticsId, const program::Version& version, const juce::URL& firstPage,
                                        const juce::URL& secondPage)
    : Program (product, company, identifier, analyticsId, version, firstPage, secondPage)
{
}

// Defaulted here, where the types of the owned parts are complete and can be deleted.
MarlowfenProgramer::~MarlowfenProgramer() = default;

std::unique_ptr<maquillage::SkinSource> MarlowfenProgramer::createBuiltInSkinSource()
{
    return std::make_unique<SkinBinaryData> (marlowfen_engine::builtInSkinFiles, marlowfen_engine::builtInSkinFilesCount,
                                             marlowfen_engine::getBinarySkinResource, "application.xml");
}

juce::StringPairArray MarlowfenProgramer::getServiceConfiguration()
{
    // The services are made before the settings are registered: the file is read by key.
    auto* settings = getSettings();
    // Without settings the configuration is made from an empty set of ids.
    return ServiceConfiguration::make (settings != nullptr ? ServiceConfiguration::readPublicIds (settings->getPropertiesFile()) : juce::StringPairArray());
}

std::unique_ptr<PackImports> MarlowfenProgramer::createPackImports()
{
    auto imports = std::make_unique<EnginePackImports>();

    // Without settings no password is set, and the imports are still returned.
    if (auto* settings = getSettings())
        imports->setArchivePassword (StoreSettingsProvider::readArchivePassword (*settings));

    return imports;
}

std::unique_ptr<midi::MidiDeviceLayer> MarlowfenProgramer::createMidiDevices()
{
    return makeMidiDevices (getProductName());
}

// A client name of "Demo" opens as "Demo" on ALSA and as "Demo MIDI" on JACK. The combined layer
// returned owns both.
std::unique_ptr<midi::MidiDeviceLayer> MarlowfenProgramer::makeMidiDevices (const juce::String& clientName)
{
    // Performers who play through JACK expect its MIDI ports beside the sequencer's; without a
    // running server the JACK list is empty (none is started).
    std::vector<std::unique_ptr<midi::MidiDeviceLayer>> backEnds;
    backEnds.push_back (std::make_unique<midi::AlsaMidiDevices> (clientName));
    // The sound card's JACK client holds the program's own name: a second client of that name
    // would be renamed by the server ("-01"), and whichever opened first would take the name.
    backEnds.push_back (std::make_unique<midi::JackMidiDevices> (clientName + " MIDI"));
    return std::make_unique<midi::CombinedMidiDevices> (std::move (backEnds));
}

void MarlowfenProgramer::createUploadServices()
{
    // The link is registered before the service manager is created and stays registered until the
    // remote media have shut down, so it is there for the manager's whole life.
    uploadLink = std::make_unique<UploadProgramLink> (*this);
    remote_media::setProgramLink (uploadLink.get());
    auto configuration = getServiceConfiguration();

    // Sites named in the environment go into the configuration, and their authorities file is set,
    // before the service manager is created from it.
    if (const auto localSites = ServiceConfiguration::LocalSites::fromEnvironment(); localSites.isNamed())
    {
        localSites.placeSitesIn (configuration);
        remote_media::web_policy::setCertificateAuthorityFile (localSites.authorities);
    }

    remote_media::ServiceManager::createInstance (configuration);
    // Needs the instance created just before: the pointer is dereferenced without a test.
    transcode::UploadConverter::connect (*remote_media::ServiceManager::getInstance());
    // The renderer's decoders and the upload conversions open and close FFmpeg contexts under one lock.
    video::AvWrapper::getInstance().setSharedLock (&ffmpegutils::AvWrapper::getSharedLock());
}

void MarlowfenProgramer::releaseUploadServices()
{
    // The order matters: the services stop while the link still exists, then the global pointer is
    // cleared, and only then is the object it pointed to destroyed.
    remote_media::shutdownRemoteMedia();
    remote_media::setProgramLink (nullptr);
    uploadLink.reset();
}

// Needs the settings to exist. It has to run before contentComponentReady, which reports the start
// only when this object is there.
void MarlowfenProgramer::startAnalytics()
{
    analytics = std::make_unique<ProgramAnalytics> (*getSettings(), ProgramAnalytics::Identity {
        getAnalyticsPropertyId(), getAnalyticsEndpoint(), getApplicationIdentifier(), getFullName(), getVersion().toString (true, false, true) });
}

void MarlowfenProgramer::endAnalytics()
{
    analytics.reset();
}

std::unique_ptr<AboutWindow> MarlowfenProgramer::createAboutWindow()
{
    using marlowfen_programer::aboutText;
    const auto& version = getVersion();
    const auto stage = version.getStageName (true);

    AboutComponent::Texts texts;
    // The name is filled in after the three texts are joined, so the placeholder works in each of
    // them. A missing text contributes nothing but its line breaks.
    texts.about = (aboutText ("notices.txt") + "\n\n" + aboutText ("legal.txt") + "\n" + aboutText ("credits.txt"))
                      .replace ("%AppName%", getNameWithStage());
    // With a version text of "1.2" and a stage of "Beta" this gives "1.2 Beta"; an empty stage
    // leaves no trailing space.
    texts.version = version.toString (false, false, true) + (stage.isEmpty() ? juce::String() : " " + stage);
    // The placeholders are replaced after translation, because the untranslated sentence is the
    // lookup key. The English text does not name the publisher, but a translation may.
    texts.anonymousData = juce::translate ("Help improve %APPNAME% by sending anonymous usage stats.")
                              .replace ("%APPNAME%", getProductName())
                              .replace ("%APPPUBLISHER%", getCompanyName());

    // The window gets an editor for the same setting that mayContactUpdateService reads.
    return std::make_unique<AboutWindow> (marlowfen_programer::aboutImage(), texts,
                                          getSettings()->createEditorComponent (marlowfen_engine::MarlowfenSettingsProvider::sendAnonymousData));
}

juce::URL MarlowfenProgramer::getFaqPage()
{
    return juce::URL ("https://zentrova.example/" + getProductName().toLowerCase() + "/faq");
}

juce::URL MarlowfenProgramer::getTutorialsPage()
{
    return juce::URL ("https://zentrova.example/" + getProductName().toLowerCase() + "/tutorials");
}

juce::URL MarlowfenProgramer::getMidiDevicesPage()
{
    // A page given to the program wins; the address made from the product name is used only when
    // that one is empty.
    const auto given = getWebPage (1);
    return given.isEmpty() ? juce::URL ("https://zentrova.example/" + getProductName().toLowerCase() + "/midi-devices") : given;
}

juce::File MarlowfenProgramer::getPluginFolder()
{
    // On Linux JUCE gives "/usr" for this location, so the folder is "/usr/lib/vst".
    return juce::File::getSpecialLocation (juce::File::globalApplicationsDirectory).getChildFile ("lib/vst");
}

juce::String MarlowfenProgramer::getPluginFileName()
{
    return getProductName() + ".so";
}

std::unique_ptr<juce::MenuBarModel> MarlowfenProgramer::createMenuBar()
{
    auto* centre = getControlCenter();

    // The menus hold a reference to the control centre, so none can be made without it.
    if (centre == nullptr)
        return nullptr;

    return std::make_unique<MarlowfenMenuBar> (*centre, program::Features::getGlobal().isEnabled ("EmbedAudioPlugin"));
}

juce::KeyListener* MarlowfenProgramer::getKeyListener()
{
    auto* centre = getControlCenter();
    // JUCE's key mapping set is itself a key listener that turns key presses into commands. The
    // command manager keeps ownership of it, so the caller must not delete it.
    return centre != nullptr ? centre->getApplicationCommandManager().getKeyMappings() : nullptr;
}

juce::URL MarlowfenProgramer::getUpdateEndpoint()
{
    auto* settings = getSettings();
    return settings != nullptr ? StoreSettingsProvider::readUpdateEndpoint (*settings) : juce::URL();
}

// The user's choice about anonymous data also governs contact with the update service; without
// settings the answer is no.
bool MarlowfenProgramer::mayContactUpdateService()
{
    auto* settings = getSettings();
    return settings != nullptr && settings->copyValue (marlowfen_engine::MarlowfenSettingsProvider::sendAnonymousData).getBool();
}

std::unique_ptr<juce::Component> MarlowfenProgramer::createMainComponent (juce::DocumentWindow& window)
{
    // The samples' large blocks, reserved before the session loads its first clips.
    ombra::CachedMemoryPool::getInstance();
    editor = std::make_unique<ProgramEditor> (*this, &window, createPackImports());

    if (editor->isAnotherInstanceRunning())
    {
        // With the editor gone, the other methods treat this run as one without a session:
        // contentComponentReady returns before reporting a start, and canQuit agrees at once.
        editor.reset();
        auto notice = std::make_unique<juce::Label> ("anotherInstance", "Another instance of " + getProductName() + " is already running");
        notice->setJustificationType (juce::Justification::centred);
        notice->setSize (600, 200);
        return notice;
    }

    // The session's commands exist: controllers may drive them from now on.
    if (auto* centre = getControlCenter())
    {
        // Without a control centre the controllers stay null, and the MIDI page's source then
        // answers null.
        controllers = std::make_unique<ControllerServices> (*getSettings(), *centre, getAliasTranslator(), createMidiDevices());
        editor->learnOnMidiDevices (controllers->getMidiSetup());
    }

    return editor->createWindowContent();
}

void MarlowfenProgramer::contentComponentReady()
{
    if (editor == nullptr)
        return;

    // The editor finishes its own start before the analytics report one.
    editor->onMainComponentCreated();

    if (analytics != nullptr)
        analytics->reportStart();
}

bool MarlowfenProgramer::canQuit()
{
    // With no editor there is nothing to confirm.
    return editor == nullptr || editor->confirmQuit (false);
}

void MarlowfenProgramer::anotherInstanceStarted (const juce::String& commandLine)
{
    // The request is dropped when there is no editor to open it in.
    if (editor != nullptr)
        editor->handleOpenRequest (commandLine);
}

void MarlowfenProgramer::shutdownProgram()
{
    // The layout is cleared while the editor and its session are still alive.
    if (editor != nullptr)
        editor->clearLayout();

    // The editor goes before the controllers because it was handed a reference to their MIDI
    // setup.
    editor.reset();
    controllers.reset();
    // Every sample buffer went with the session.
    ombra::CachedMemoryPool::deleteInstance();
}

void MarlowfenProgramer::showPreferences (bool shouldShow)
{
    // The editor only offers a toggle, so it is called just when the wanted state differs: asking
    // to show visible preferences does nothing.
    if (editor != nullptr && shouldShow != editor->arePreferencesVisible())
        editor->togglePreferences();
}

bool MarlowfenProgramer::arePreferencesVisible()
{
    return editor != nullptr && editor->arePreferencesVisible();
}

void MarlowfenProgramer::registerPreferencesPages()
{
    PreferencesSources sources;
    // The callbacks keep the program's pointer and not the editor's, so they follow the editor as
    // it is made and released. The program has to outlive the registered pages.
    sources.audioDevice = [this] { return editor != nullptr ? editor->getAudioDevice() : nullptr; };
    sources.session = [this] { return editor != nullptr ? editor->getSession() : nullptr; };
    sources.midiSetup = [this]() -> midi::MidiSetup* { return controllers != nullptr ? &controllers->getMidiSetup() : nullptr; };
    sources.averageFps = [this]
    {
        // There may be an editor without video; both cases give zero, here and for the dropped
        // frames.
        auto* controller = editor != nullptr ? editor->getVideo() : nullptr;
        return controller != nullptr ? controller->getAverageFps() : 0.0;
    };
    sources.droppedFrames = [this]
    {
        auto* controller = editor != nullptr ? editor->getVideo() : nullptr;
        return controller != nullptr ? controller->getNumDroppedFrames() : 0;
    };
    sources.midiDevicesPage = getMidiDevicesPage();
    registerPreferencesPages (*getSettings(), program::Features::getGlobal(), getControlCenter(), std::move (sources));
}

// Works from its arguments alone, and a source may be left empty: each wrapper tests its callback
// before calling it and otherwise gives null, an empty list or zero. The wrappers keep their own
// copies of the callbacks, so the sources need not outlast the call. The video product with a
// control centre gets seven groups; another product without one gets four.
void MarlowfenProgramer::registerPreferencesPages (settings::SettingsManager& settings, const program::Features& features,
                                                   control::ControlCenter* centre, PreferencesSources sources)
{
    const bool video = features.isEnabled ("Calderwave");

    settings.addGroup (std::make_unique<marlowfen_engine::GeneralSettings> (settings, features));
    settings.addGroup (std::make_unique<AudioSettingsGroup> (settings, [audioDevice = sources.audioDevice]
    {
        return audioDevice ? audioDevice() : nullptr;
    }));

    // Only the video product has an autopilot; its grid is eight pads wide. The patterns are the
    // session's, asked for when the page is made (the session comes after the pages).
    if (video)
        settings.addGroup (std::make_unique<marlowfen_engine::AutopilotSettings> (settings, [session = sources.session]
        {
            auto* running = session ? session() : nullptr;
            return running != nullptr ? running->getAutopilotEngine().getPatternNames() : juce::StringArray();
        }, 8));

    // One recording page or the other is added, never both.
    if (video)
        settings.addGroup (std::make_unique<marlowfen_engine::RecordAndVideoSettings> (settings));
    else
        settings.addGroup (std::make_unique<marlowfen_engine::RecordSettings> (settings));

    // Only the keyboard and MIDI pages need the control centre; the others are registered without
    // it.
    if (centre != nullptr)
    {
        settings.addGroup (std::make_unique<KeyboardSettingsGroup> (*centre));
        settings.addGroup (std::make_unique<MidiSettingsGroup> (settings, *centre, [midiSetup = sources.midiSetup]
        {
            return midiSetup ? midiSetup() : nullptr;
        }, sources.midiDevicesPage));
    }

    // Added for every product, whether or not the video feature is on.
    settings.addGroup (std::make_unique<marlowfen_engine_video::VideoSettingsGroup> (settings, [averageFps = sources.averageFps]
    {
        return averageFps ? averageFps() : 0.0;
    }, [droppedFrames = sources.droppedFrames]
    {
        return droppedFrames ? droppedFrames() : 0;
    }));
}

} // namespace marlowfen_program
