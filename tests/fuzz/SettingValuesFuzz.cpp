// Setting values are read from the settings file, which anybody may edit: any text must read
// into every kind, and a list of texts must read back from what it writes. The file itself may hold
// any bytes: it must open without harm, and what it then writes must read back to the same values
// with nothing set aside; any text stored as a value must come back unchanged.
#include "base/vice/TextUtilities.h"
#include "services/settings/ColourPropertyValue.h"
#include "services/settings/ControllerMappingPropertyValue.h"
#include "services/settings/IntPairPropertyValue.h"
#include "services/settings/PropertyValue.h"
#include "services/settings/SettingsFile.h"
#include "services/settings/StringArrayPropertyValue.h"
#include "tests/support/HiddenSettingsProvider.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace setting_values_fuzz
{

using settings::PropertyValue;

/** One setting of each plain kind and a list. */
std::vector<PropertyValue> defaults()
{
    std::vector<PropertyValue> values;
    values.emplace_back (true);
    values.emplace_back (5);
    values.emplace_back (0.5);
    values.emplace_back ("default");
    values.emplace_back (settings::StringArrayPropertyValue (juce::StringArray ("a", "b")));
    return values;
}

constexpr int stringId = 3;

/** A folder of this process's own, removed at exit; in memory where the system offers it, as every
    save flushes to disk. */
class ScratchFolder
{
public:
    ScratchFolder()
    {
        const juce::File memory ("/dev/shm");
        const auto name = "setting-values-fuzz-" + juce::String (juce::Random::getSystemRandom().nextInt64());
        folder = memory.isDirectory() ? memory.getChildFile (name) : juce::File::createTempFile (name);
    }

    ~ScratchFolder() { folder.deleteRecursively(); }

    /** The settings file, in the folder emptied. */
    juce::File freshSettingsFile() const
    {
        folder.deleteRecursively();
        folder.createDirectory();
        return folder.getChildFile ("fuzz.settings");
    }

private:
    juce::File folder;
};

juce::File freshSettingsFile()
{
    static const ScratchFolder scratch;
    return scratch.freshSettingsFile();
}

std::unique_ptr<settings::SettingsFile> open (test_support::HiddenSettingsProvider& provider, const juce::File& file)
{
    auto settingsFile = std::make_unique<settings::SettingsFile> (settings::CmdLineOptions(), file);
    settingsFile->addProvider (provider);
    settingsFile->load (false, false);
    settingsFile->load (true, true);
    return settingsFile;
}

void checkValueTexts (const juce::String& text)
{
    settings::StringArrayPropertyValue list;
    list.fromString (text);
    settings::StringArrayPropertyValue reread;
    reread.fromString (list.toString());

    if (reread.getStrings() != list.getStrings())
        __builtin_trap();

    const PropertyValue kinds[] = {
        PropertyValue (true), PropertyValue (0), PropertyValue (0.0),
        PropertyValue (juce::String()), PropertyValue (settings::ColourPropertyValue()),
        PropertyValue (settings::ControllerMappingPropertyValue()),
        PropertyValue (settings::IntPairPropertyValue())
    };

    for (const auto& kind : kinds)
    {
        PropertyValue value (kind);
        value.setFromString (text);

        // What a kind writes, it reads back unchanged.
        PropertyValue copy (kind);
        copy.setFromString (value.toString());

        if (! value.isCustom() && ! value.isDouble() && copy.differs (value))
            __builtin_trap();
    }
}

void checkFile (const std::uint8_t* data, std::size_t size)
{
    const auto file = freshSettingsFile();
    file.replaceWithData (data, size);
    test_support::HiddenSettingsProvider provider (defaults());
    std::vector<PropertyValue> loaded;

    {
        const auto settingsFile = open (provider, file);

        for (int id = 0; id < provider.getNumSettings(); ++id)
            loaded.push_back (settingsFile->copyValue (id));

        if (! settingsFile->save())
            __builtin_trap();
    }

    const auto reopened = open (provider, file);

    if (reopened->getBackupFile() != juce::File())
        __builtin_trap();

    for (int id = 0; id < provider.getNumSettings(); ++id)
        if (reopened->getValue (id)->differs (loaded[(size_t) id]))
            __builtin_trap();
}

void checkStoredText (const juce::String& text)
{
    const auto file = freshSettingsFile();
    test_support::HiddenSettingsProvider provider (defaults());

    {
        const auto settingsFile = open (provider, file);
        settingsFile->getValue (stringId)->setString (text);

        if (! settingsFile->save())
            __builtin_trap();
    }

    if (open (provider, file)->getValue (stringId)->getString() != text)
        __builtin_trap();
}

/** Keeps the log of every refused file out of the fuzzer's output. */
class SilentLogger : public juce::Logger
{
    void logMessage (const juce::String&) override {}
};

} // namespace setting_values_fuzz

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static setting_values_fuzz::SilentLogger logger;
    juce::Logger::setCurrentLogger (&logger);
    setting_values_fuzz::checkFile (data, size);

    // The settings file refuses text that is not UTF-8 before anything reads it.
    if (! vice::isStrictlyValidUtf8 (data, size))
        return 0;

    const auto text = vice::stringFromUtf8 (reinterpret_cast<const char*> (data), size);
    setting_values_fuzz::checkValueTexts (text);
    setting_values_fuzz::checkStoredText (text);
    return 0;
}
