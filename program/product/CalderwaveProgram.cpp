#include "program/product/CalderwaveProgram.h"

#include "engine/session/EngineRegistries.h"
#include "mapping/control/KeyboardPresetRegistry.h"
#include "midi/presets/BuiltInMidiPresets.h"
#include "program/marlowfen/RemoteControlSettingsProvider.h"
#include "remote_media/RemoteSettings.h"
#include "maquillage/widgets/WidgetPlugins.h"
#include "program/framework/ProgramApplication.h"
#include "program/marlowfen/AnalyticsSettingsProvider.h"
#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "program/marlowfen/StoreSettingsProvider.h"
#include "services/crash/CrashHandler.h"
#include "services/settings/SettingsFile.h"

#include <sys/stat.h>

namespace calderwave_program
{
    /** The XDG base folder named by the variable when it holds an absolute path, else the fallback
        under the home folder. */
    juce::File getXdgFolder (const char* variable, const char* fallbackUnderHome)
    {
        const auto value = juce::SystemStats::getEnvironmentVariable (variable, {});

        if (juce::File::isAbsolutePath (value))
            return juce::File (value);

        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (fallbackUnderHome);
    }

    /** The folder, created readable by its owner only when it did not exist. */
    juce::File makePrivateFolder (const juce::File& folder)
    {
        if (! folder.isDirectory())
        {
            folder.getParentDirectory().createDirectory();
            ::mkdir (folder.getFullPathName().toRawUTF8(), 0700);
        }

        return folder;
    }

    /** The built-in MIDI presets, then the keyboard ones, numbered from the engine's one counter. */
    void registerBuiltInPresets (lube::Id (*nextId)())
    {
        const auto first = nextId().getValue();
        auto next = first;
        midi::addBuiltInMidiPresets (*midi::MidiPresetRegistry::getInstance(), next);

        // The counter moves past the numbers the MIDI presets took.
        for (auto taken = first + 1; taken < next; ++taken)
            nextId();

        control::KeyboardPresetRegistry::getInstance()->registerBuiltInPresets (nextId);
    }
} // namespace calderwave_program

CalderwaveProgram::CalderwaveProgram()
    : MarlowfenProgramer ("Calderwave", "Zentrova", "com.zentrova.calderwave", {}, program::Version (1, 4, 7, "Release"), {}, {})
{
    setAliasTranslator (&aliasRegistry);
}

CalderwaveProgram::~CalderwaveProgram()
{
    setAliasTranslator (nullptr);
}

void CalderwaveProgram::declareOptions (program::CommandLineParser& parser)
{
    Program::declareOptions (parser);
    parser.addStoppingFlag ("version", "version", 'v');
}

int CalderwaveProgram::main (lube::Properties& options, const lube::Values& arguments)
{
    lube::Value version;

    if (options.getProperty ("version", version) && version.getBool())
    {
        printLine (getFullName());
        return 0;
    }

    juce::StringArray words (getExecutableFile().getFullPathName());

    for (int i = 0; i < arguments.size(); ++i)
        words.add (arguments.get (i).getString());

    singleInstance = std::make_unique<program::SingleInstance> ("calderwave");
    const auto outcome = singleInstance->claim (words, [this] (const juce::StringArray& received)
    {
        if (auto* application = getApplication())
            for (int i = 1; i < received.size(); ++i)
                application->anotherInstanceStarted (received[i]);
    });

    if (outcome == program::SingleInstance::Outcome::handedOver)
        return 0;

    // Two copies would share one library and one settings file.
    if (outcome == program::SingleInstance::Outcome::busy)
    {
        std::fputs ("Calderwave is already running but does not answer.\n", stderr);
        return 1;
    }

    if (outcome == program::SingleInstance::Outcome::failed)
        std::fputs ("Calderwave: cannot tell whether another copy runs; starting anyway.\n", stderr);

    const auto result = runApplication (mainWindowMode);
    singleInstance.reset();
    return result;
}

juce::File CalderwaveProgram::getApplicationDataDirectory()
{
    return calderwave_program::makePrivateFolder (calderwave_program::getXdgFolder ("XDG_CONFIG_HOME", ".config")
                                                      .getChildFile (getProductName()));
}

juce::File CalderwaveProgram::getSettingsFileLocation()
{
    return getApplicationDataDirectory().getChildFile (getProductName().toLowerCase()).withFileExtension ("settings");
}

juce::File CalderwaveProgram::getUserContentDirectory()
{
    return juce::File::getSpecialLocation (juce::File::userMoviesDirectory).getChildFile (getGivenCompanyName());
}

juce::File CalderwaveProgram::getDataDirectory()
{
    return calderwave_program::makePrivateFolder (calderwave_program::getXdgFolder ("XDG_DATA_HOME", ".local/share")
                                                      .getChildFile ("Calderwave"));
}

void CalderwaveProgram::registerSettings()
{
    // The provider only describes: the settings file keeps the descriptions.
    marlowfen_engine::MarlowfenSettingsProvider provider (0, getUserContentDirectory());
    getSettings()->addProvider (provider);
    marlowfen_program::RemoteControlSettingsProvider remoteControl;
    getSettings()->addProvider (remoteControl);
    // The upload sites' sign-in states, kept out of the file itself.
    remote_media::RemoteSettings::createInstance();
    marlowfen_program::AnalyticsSettingsProvider analytics;
    getSettings()->addProvider (analytics);
    marlowfen_program::StoreSettingsProvider store;
    getSettings()->addProvider (store);
    registerPreferencesPages();
    startAnalytics();
}

int CalderwaveProgram::initialiseProgram()
{
    getDataDirectory();
    lookAndFeel = marlowfen_program::ZvkLookAndFeel::install();
    createUploadServices();
    // The fatal signals run the handler chain before the registries append the crash report writer
    // to it: without the filter the writer never ran.
    crash::installUnhandledExceptionFilter();
    marlowfen_engine::setKeyboardPresetHooks ({ [] (lube::Id (*nextId)()) { calderwave_program::registerBuiltInPresets (nextId); },
                                                [] { control::KeyboardPresetRegistry::deleteInstance(); } });
    marlowfen_engine::buildEngineRegistries (getApplicationDataDirectory());
    maquillage::installWidgetPlugins(); // before the skin engine makes its component factory
    return 0;
}

void CalderwaveProgram::shutdownProgram()
{
    MarlowfenProgramer::shutdownProgram();
    marlowfen_engine::shutdownEngineRegistries();
    marlowfen_program::ZvkLookAndFeel::remove (lookAndFeel);
    releaseUploadServices();
    endAnalytics();
}
