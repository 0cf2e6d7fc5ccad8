#include "program/marlowfen/MarlowfenProgramer.h"

#include "control/ControlCenter.h"
#include "maquillage/layout/LayoutComponent.h"
#include "engine/audio/PendrelAudioIO.h"
#include "program/marlowfen/AboutWindow.h"
#include "program/marlowfen/AudioSettingsGroup.h"
#include "program/marlowfen/AutopilotSettings.h"
#include "program/marlowfen/CategoryPageGroup.h"
#include "program/marlowfen/EmbeddedFile.h"
#include "program/marlowfen/EnginePackImports.h"
#include "program/marlowfen/GeneralSettings.h"
#include "program/marlowfen/MarlowfenMenuBar.h"
#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "program/marlowfen/ProgramEditor.h"
#include "program/marlowfen/RecordSettings.h"
#include "program/marlowfen/ServiceConfiguration.h"
#include "program/marlowfen/SkinBinaryData.h"
#include "services/features/Features.h"
#include "services/settings/SettingsFile.h"

namespace marlowfen_program
{

namespace marlowfen_programer
{
    /** A text compiled into the program; empty when missing. */
    juce::String aboutText (const char* name)
    {
        int size = 0;
        const auto* bytes = marlowfen_engine::getAboutText (name, size);
        return bytes != nullptr ? juce::String::fromUTF8 ((const char*) bytes, size) : juce::String();
    }

    std::unique_ptr<juce::Drawable> aboutImage()
    {
        int size = 0;
        const auto* bytes = marlowfen_engine::getAboutText ("about.svg", size);
        return bytes != nullptr ? juce::Drawable::createFromImageData (bytes, (size_t) size) : nullptr;
    }
} // namespace marlowfen_programer

MarlowfenProgramer::MarlowfenProgramer (const juce::String& product, const juce::String& company, const juce::String& identifier,
                                        const juce::String& analyticsId, const program::Version& version, const juce::URL& firstPage,
                                        const juce::URL& secondPage)
    : Program (product, company, identifier, analyticsId, version, firstPage, secondPage)
{
}

MarlowfenProgramer::~MarlowfenProgramer() = default;

std::unique_ptr<maquillage::SkinSource> MarlowfenProgramer::createBuiltInSkinSource()
{
    return std::make_unique<SkinBinaryData> (marlowfen_engine::builtInSkinFiles, marlowfen_engine::builtInSkinFilesCount,
                                             marlowfen_engine::getBinarySkinResource, "application.xml");
}

juce::StringPairArray MarlowfenProgramer::getServiceConfiguration()
{
    return ServiceConfiguration::make();
}

std::unique_ptr<PackImports> MarlowfenProgramer::createPackImports()
{
    return std::make_unique<EnginePackImports>();
}

std::unique_ptr<AboutWindow> MarlowfenProgramer::createAboutWindow()
{
    using marlowfen_programer::aboutText;
    const auto& version = getVersion();
    const auto stage = version.getStageName (true);

    AboutComponent::Texts texts;
    texts.about = (aboutText ("notices.txt") + "\n\n" + aboutText ("legal.txt") + "\n" + aboutText ("credits.txt"))
                      .replace ("%AppName%", getNameWithStage());
    texts.version = version.toString (false, false, true) + (stage.isEmpty() ? juce::String() : " " + stage);
    texts.anonymousData = juce::translate ("Help improve %APPNAME% by sending anonymous usage stats.")
                              .replace ("%APPNAME%", getProductName())
                              .replace ("%APPPUBLISHER%", getCompanyName());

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

juce::File MarlowfenProgramer::getPluginFolder()
{
    return juce::File::getSpecialLocation (juce::File::globalApplicationsDirectory).getChildFile ("lib/vst");
}

juce::String MarlowfenProgramer::getPluginFileName()
{
    return getProductName() + ".so";
}

std::unique_ptr<juce::MenuBarModel> MarlowfenProgramer::createMenuBar()
{
    auto* centre = getControlCenter();

    if (centre == nullptr)
        return nullptr;

    return std::make_unique<MarlowfenMenuBar> (*centre, program::Features::getGlobal().isEnabled ("EmbedAudioPlugin"));
}

juce::KeyListener* MarlowfenProgramer::getKeyListener()
{
    auto* centre = getControlCenter();
    return centre != nullptr ? centre->getApplicationCommandManager().getKeyMappings() : nullptr;
}

bool MarlowfenProgramer::mayContactUpdateService()
{
    auto* settings = getSettings();
    return settings != nullptr && settings->copyValue (marlowfen_engine::MarlowfenSettingsProvider::sendAnonymousData).getBool();
}

std::unique_ptr<juce::Component> MarlowfenProgramer::createMainComponent (juce::DocumentWindow& window)
{
    editor = std::make_unique<ProgramEditor> (*this, &window, createPackImports());

    if (editor->isAnotherInstanceRunning())
    {
        editor.reset();
        auto notice = std::make_unique<juce::Label> ("anotherInstance", "Another instance of " + getProductName() + " is already running");
        notice->setJustificationType (juce::Justification::centred);
        notice->setSize (600, 200);
        return notice;
    }

    return editor->createWindowContent();
}

void MarlowfenProgramer::contentComponentReady()
{
    if (editor != nullptr)
        editor->onMainComponentCreated();
}

bool MarlowfenProgramer::canQuit()
{
    return editor == nullptr || editor->confirmQuit (false);
}

void MarlowfenProgramer::anotherInstanceStarted (const juce::String& commandLine)
{
    if (editor != nullptr)
        editor->handleOpenRequest (commandLine);
}

void MarlowfenProgramer::shutdownProgram()
{
    if (editor != nullptr)
        editor->clearLayout();

    editor.reset();
}

void MarlowfenProgramer::showPreferences (bool shouldShow)
{
    if (editor != nullptr && shouldShow != editor->arePreferencesVisible())
        editor->togglePreferences();
}

bool MarlowfenProgramer::arePreferencesVisible()
{
    return editor != nullptr && editor->arePreferencesVisible();
}

void MarlowfenProgramer::registerPreferencesPages()
{
    auto& settings = *getSettings();
    const auto& features = program::Features::getGlobal();
    const bool video = features.isEnabled ("Calderwave");

    settings.addGroup (std::make_unique<marlowfen_engine::GeneralSettings> (settings, features));
    settings.addGroup (std::make_unique<AudioSettingsGroup> (settings, [this]() -> juce::AudioDeviceManager*
    {
        auto* device = editor != nullptr ? editor->getAudioDevice() : nullptr;
        return device != nullptr ? &device->getDeviceManager() : nullptr;
    }));

    // Only the video product has an autopilot; its grid is eight pads wide. The running session has
    // no autopilot yet, so there are no patterns to list.
    if (video)
        settings.addGroup (std::make_unique<marlowfen_engine::AutopilotSettings> (settings, [] { return juce::StringArray(); }, 8));

    settings.addGroup (std::make_unique<marlowfen_engine::RecordSettings> (settings));

    settings.addGroup (std::make_unique<CategoryPageGroup> ("Video", settings, juce::StringArray { "Video" }));
}

} // namespace marlowfen_program
