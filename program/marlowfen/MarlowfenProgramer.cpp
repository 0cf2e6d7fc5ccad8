#include "program/marlowfen/MarlowfenProgramer.h"

#include "maquillage/layout/LayoutComponent.h"
#include "engine/audio/PendrelAudioIO.h"
#include "program/marlowfen/AudioSettingsGroup.h"
#include "program/marlowfen/CategoryPageGroup.h"
#include "program/marlowfen/EmbeddedFile.h"
#include "program/marlowfen/ProgramEditor.h"
#include "program/marlowfen/ServiceConfiguration.h"
#include "program/marlowfen/SkinBinaryData.h"
#include "services/settings/SettingsFile.h"

namespace marlowfen_program
{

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
    return std::make_unique<NoPackImports>();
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
    settings.addGroup (std::make_unique<CategoryPageGroup> ("General", settings, juce::StringArray { "General", "Display" }));
    settings.addGroup (std::make_unique<AudioSettingsGroup> (settings, [this]() -> juce::AudioDeviceManager*
    {
        auto* device = editor != nullptr ? editor->getAudioDevice() : nullptr;
        return device != nullptr ? &device->getDeviceManager() : nullptr;
    }));
    settings.addGroup (std::make_unique<CategoryPageGroup> ("Video", settings, juce::StringArray { "Video" }));
}

} // namespace marlowfen_program
