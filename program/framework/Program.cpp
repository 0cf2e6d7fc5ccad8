/*
 * Takes a command line to an exit code and owns the services that the application objects share.
 * run() checks and parses the words, answers help and usage itself and passes the rest to main();
 * runApplication() starts the JUCE application for a mode and returns when it ends. The
 * application objects fill in the settings file, control centre and registry during start-up, and
 * shutdown() saves the settings and releases all three.
 */
#include "program/framework/Program.h"

#include "base/vice/TextUtilities.h"
#include "control/ControlCenter.h"
#include "platform/x11/DisplayProbe.h"
#include "program/framework/InvisibleApplication.h"
#include "program/framework/MainWindowApplication.h"
#include "program/framework/ObjectRegistry.h"
#include "program/framework/QuitOnSignal.h"
#include "services/messages/MessageMemoryPoolFactory.h"
#include "services/settings/SettingsFile.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>

namespace program
{

namespace program_object
{
    // Set by the constructor and cleared by the destructor, so it is null outside the program
    // object's life. Being atomic covers reading the pointer from other threads, not how long the
    // object lives.
    std::atomic<Program*> instance { nullptr };

    /** The first and last year of the copyright notice. */
    constexpr const char* copyrightYears = "2014-2026";
} // namespace program_object

Program::Program (const juce::String& product, const juce::String& company, const juce::String& identifier,
                  const juce::String& analyticsId, const Version& programVersion, const juce::URL& firstPage,
                  const juce::URL& secondPage)
    : productName (product), companyName (company), applicationIdentifier (identifier), analyticsPropertyId (analyticsId),
      firstWebPage (firstPage), secondWebPage (secondPage), version (programVersion),
      startingDirectory (juce::File::getCurrentWorkingDirectory())
{
    program_object::instance = this;
}

Program::~Program()
{
    program_object::instance = nullptr;
}

Program* Program::getInstance() noexcept
{
    return program_object::instance;
}

//==============================================================================
juce::String Program::getFullName()
{
    return getNameWithStage() + " " + getVersionText();
}

juce::File Program::getApplicationDataDirectory()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile (companyName);
}

juce::File Program::getSettingsFileLocation()
{
    return getApplicationDataDirectory().getChildFile (productName).withFileExtension ("settings");
}

juce::String Program::getWindowTitle()
{
    auto name = getFullName();
    const auto note = getTitleNote();

    if (note.isNotEmpty())
        name << " (" << note << ")";

    const auto document = getDocumentName();
    return document.isEmpty() ? name : document + " - " + name;
}

juce::String Program::getHelpText()
{
    juce::String text;
    text << getCompanyName() << " " << getFullName() << " " << getCopyrightText() << "\n"
         << "\n"
         << getUsageLine() << "\n";

    const auto note = getHelpNote();

    if (note.isNotEmpty())
        text << "\n" << note << "\n";

    return text;
}

// Both run() and getUsageLine() declare their parser through this method, so the usage text
// matches what is accepted.
void Program::declareOptions (CommandLineParser& parser)
{
    parser.addStoppingFlag ("help", "help", 'h');
    parser.addStoppingFlag ("usage", "usage", 'u');
    parser.addArgumentList ("arguments", 0, 0);
}

std::unique_ptr<settings::SettingsFile> Program::createSettingsFile()
{
    return std::make_unique<settings::SettingsFile> (settings::CmdLineOptions(), getSettingsFileLocation());
}

juce::String Program::getCopyrightYears()
{
    return program_object::copyrightYears;
}

//==============================================================================
int Program::run (const juce::StringArray& words)
{
    // Kept as given, because runApplication() hands these words to JUCE; resolving paths changes
    // only the parsed arguments.
    commandLineWords = words;

    lube::Properties options;
    lube::Values arguments;
    CommandLineParser parser;
    declareOptions (parser);

    if (! parser.parse (words, options, arguments))
        return reportBadCommandLine();

    lube::Value flag;

    // Usage wins when both flags are given. Either one ends the run with 0 before main() is
    // reached.
    if (options.getProperty ("usage", flag) && flag.getBool())
    {
        printLine (getUsageLine());
        return 0;
    }

    if (options.getProperty ("help", flag) && flag.getBool())
    {
        printLine (getHelpText());
        return 0;
    }

    // Has to come before main(): runApplication() makes the executable's folder the current
    // directory, where a relative name would mean another file.
    resolveRelativePaths (arguments);
    // Before any message flows: the program's own messages come from pools, not the heap, from the
    // first one on (a second run in one process keeps the first pools).
    messages::MessageMemoryFactory::install (std::make_unique<messages::MessageMemoryPoolFactory>());
    return main (options, arguments);
}

int Program::run (int argc, const char* const* argv)
{
    // A peer that hangs up (a remote app, a debugger client, a child process) must show as a failed
    // write where it happened, not end the whole process.
    std::signal (SIGPIPE, SIG_IGN);

    juce::StringArray words;

    // The program's own name, argv[0], is kept, since the words later serve as JUCE's argv, which
    // begins with it.
    for (int i = 0; i < argc; ++i)
    {
        const auto size = std::strlen (argv[i]);

        // Checked on the raw bytes, before they become a string. The first bad word ends the run
        // with code 2, and only the words before it are kept.
        if (! vice::isStrictlyValidUtf8 (argv[i], size))
        {
            commandLineWords = words;
            return reportBadCommandLine();
        }

        words.add (vice::stringFromUtf8 (argv[i], size));
    }

    return run (words);
}

int Program::reportBadCommandLine()
{
    printLine ("Error: Bad command line.\n");
    printLine (getUsageLine());
    return 2;
}

// Started in /home/demo, the word song.txt becomes /home/demo/song.txt if that exists. Otherwise
// it stays as typed, since an argument need not be a path.
void Program::resolveRelativePaths (lube::Values& arguments) const
{
    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& word = arguments.get (i).getString();

        if (word.isEmpty() || juce::File::isAbsolutePath (word) || word.startsWith ("-"))
            continue;

        const auto file = startingDirectory.getChildFile (word);

        if (file.exists())
            arguments.set (i, lube::Value (file.getFullPathName()));
    }
}

void Program::printLine (const juce::String& text)
{
    std::fputs ((text + "\n").toRawUTF8(), stdout);
    // Flushed so that the text appears at once even when the output goes to a pipe or file.
    std::fflush (stdout);
}

int Program::runApplication (int mode)
{
    // Tested before any JUCE application is made, so a missing display ends in a plain message and
    // code 1.
    if (mode == mainWindowMode && ! platform::canOpenX11Display())
    {
        std::fputs ((productName + ": no usable X display (is DISPLAY set?).\n").toRawUTF8(), stderr);
        return 1;
    }

    // A mode other than the two below uses the object already in application, if there is one;
    // with none the run ends with 1.
    auto* made = application;

    if (mode == mainWindowMode)
        made = new MainWindowApplication (*this);
    else if (mode == invisibleMode)
        made = new InvisibleApplication (*this);

    if (made == nullptr)
        return 1;

    // JUCE asks for the object through a plain function, then owns and deletes it; the program
    // only observes it while it runs.
    static Application* handedOver = nullptr;
    handedOver = application = made;
    // The exchange empties the static as it hands the object over, so a second call gets null and
    // not an object JUCE already owns.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return std::exchange (handedOver, nullptr); };

    const auto executableFolder = getExecutableDirectory();
    executableFolder.setAsCurrentWorkingDirectory();

    std::vector<std::string> words;

    for (const auto& word : commandLineWords)
        words.push_back (word.toStdString());

    // These pointers refer into the strings in words, so that vector must be complete before this
    // loop and stay unchanged until JUCE's main() returns.
    std::vector<const char*> argv;

    for (const auto& word : words)
        argv.push_back (word.c_str());

    // The closing null follows the convention for argv and is not part of the count passed below.
    argv.push_back (nullptr);

    const QuitOnSignal quitOnSignal;
    const int result = juce::JUCEApplicationBase::main ((int) words.size(), argv.data());
    // JUCE has deleted the object by now. Clearing the pointer keeps updateWindowTitle() from
    // calling into it.
    application = nullptr;
    return result;
}

juce::String Program::getNameWithStage() const
{
    const auto stage = version.getStageName (false);
    return stage.isEmpty() ? productName : productName + " " + stage;
}

juce::String Program::getVersionText() const
{
    return version.toString (false, false, true);
}

juce::String Program::getCopyrightText()
{
    return "Copyright " + getCopyrightYears() + " " + getCompanyName();
}

juce::String Program::getUsageLine()
{
    CommandLineParser parser;
    declareOptions (parser);

    juce::String usage;
    parser.getUsage (usage);
    return getExecutableFile().getFileName() + " " + usage;
}

juce::File Program::getExecutableFile() const
{
    // On Linux this link leads to the running binary, whatever argv[0] or the current directory
    // say.
    return juce::File ("/proc/self/exe").getLinkedTarget();
}

juce::URL Program::getWebPage (int index) const
{
    const auto& page = index == 0 ? firstWebPage : secondWebPage;
    // The address goes through JUCE's translation, so a language file can supply another page;
    // without an entry it comes back unchanged. Every index but 0 means the second page.
    return juce::URL (juce::translate (page.toString (true)));
}

void Program::updateWindowTitle()
{
    if (application != nullptr)
        application->setMainWindowTitle (getWindowTitle());
}

void Program::saveSettings()
{
    // Does nothing before the settings file is made or after shutdown() has dropped it.
    if (settingsFile != nullptr)
        settingsFile->save();
}

void Program::shutdown()
{
    if (settingsFile != nullptr)
    {
        // The hook edits the properties before the save, so its changes reach the file.
        if (auto* hook = getSettingsHook())
            hook->beforeSave (settingsFile->getPropertiesFile());

        settingsFile->save();
    }

    // The product's hook runs while the registry, settings and control centre still exist; they
    // are released only afterwards, the control centre last.
    shutdownProgram();
    objectRegistry.reset();
    settingsFile.reset();
    controlCenter.reset();
}

} // namespace program
