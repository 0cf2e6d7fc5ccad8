#include "ombra/rec/FileNameBuilder.h"

#include <array>
#include <functional>

namespace rec
{

namespace file_name_builder
{
struct Token
{
    const char* shortForm;
    const char* longForm;
    std::function<juce::String (const juce::Time&)> value;
};

juce::String twoDigits (int n)
{
    return juce::String (n).paddedLeft ('0', 2);
}

const std::array<Token, 10>& tokens()
{
    static const std::array<Token, 10> table {
        Token { "Y", "year", [] (const juce::Time& t) { return juce::String (t.getYear()); } },
        Token { "y", "shortyear", [] (const juce::Time& t) { return juce::String (t.getYear()).substring (2, 4); } },
        Token { "M", "monthnum", [] (const juce::Time& t) { return twoDigits (t.getMonth() + 1); } },
        Token { "m", "month", [] (const juce::Time& t) { return juce::Time::getMonthName (t.getMonth(), false); } },
        Token { "D", "daynum", [] (const juce::Time& t) { return twoDigits (t.getDayOfMonth()); } },
        Token { "d", "day", [] (const juce::Time& t) { return juce::Time::getWeekdayName (t.getDayOfWeek(), false); } },
        Token { "H", "hour24", [] (const juce::Time& t) { return twoDigits (t.getHours()); } },
        Token { "h", "hour", [] (const juce::Time& t) { return twoDigits (t.getHoursInAmPmFormat()); } },
        Token { "i", "minute", [] (const juce::Time& t) { return twoDigits (t.getMinutes()); } },
        Token { "s", "second", [] (const juce::Time& t) { return twoDigits (t.getSeconds()); } },
    };
    return table;
}

juce::CriticalSection knownTokensLock;

juce::StringArray& knownTokens()
{
    static juce::StringArray names { "artist", "album", "set" };
    return names;
}
/** The file, or the first of "name (2).ext", "name (3).ext"... that does not exist. */
juce::File firstFreeFile (const juce::File& file)
{
    auto candidate = file;
    for (int number = 2; candidate.exists(); ++number)
        candidate = file.getSiblingFile (file.getFileNameWithoutExtension() + " (" + juce::String (number) + ")"
                                         + file.getFileExtension());
    return candidate;
}
} // namespace file_name_builder

FileNameBuilder::FileNameBuilder()
    : folder (juce::File::getSpecialLocation (juce::File::userHomeDirectory)), pattern ("%Y %m %D - "), extension (".tmp")
{
    ++liveInstances;
}

FileNameBuilder::~FileNameBuilder()
{
    --liveInstances;
}

juce::String FileNameBuilder::expand (const juce::Time& time, const juce::StringPairArray& extraValues) const
{
    using namespace file_name_builder;
    auto text = pattern;

    for (const auto& token : tokens())
    {
        const auto shortToken = "%" + juce::String (token.shortForm);
        const auto longToken = "%{" + juce::String (token.longForm) + "}";
        if (text.contains (shortToken))
            text = text.replace (shortToken, token.value (time));
        if (text.contains (longToken))
            text = text.replace (longToken, token.value (time));
    }

    for (const auto& key : extraValues.getAllKeys())
    {
        const auto name = key.toLowerCase();
        {
            const juce::ScopedLock sl (knownTokensLock);
            knownTokens().addIfNotAlreadyThere (name);
        }
        const auto token = "%{" + name + "}";
        auto value = extraValues[key];
        if (value.isEmpty())
            value = "Unknown " + key;
        text = text.replace (token, value).replace (token.toUpperCase(), value.toUpperCase());
    }

    return text.replace ("%%", "%");
}

juce::File FileNameBuilder::buildFile (const juce::Time& time, const juce::StringPairArray& extraValues) const
{
    auto name = prefix + expand (time, extraValues) + suffix;
    if (! extension.startsWithChar ('.'))
        name << ".";
    name << extension;

    // createLegalFileName removes every path separator, so the name cannot leave the folder; a name
    // made only of dots would still mean a folder, so it is never used as it stands.
    auto legal = juce::File::createLegalFileName (name);
    if (legal.containsOnly ("."))
        legal = "Recording" + legal;

    return file_name_builder::firstFreeFile (folder.getChildFile (legal));
}

juce::StringPairArray FileNameBuilder::getTokenTable()
{
    juce::StringPairArray table (false);
    for (const auto& token : file_name_builder::tokens())
        table.set (token.shortForm, token.longForm);
    return table;
}

bool FileNameBuilder::isValidTokenList (const juce::StringArray& names)
{
    for (int i = 0; i < names.size(); ++i)
    {
        for (const auto& token : file_name_builder::tokens())
            if (names[i] == token.longForm)
                return false;
        if (names.indexOf (names[i], false, i + 1) >= 0)
            return false;
    }
    return true;
}

juce::StringArray FileNameBuilder::getKnownTokens()
{
    const juce::ScopedLock sl (file_name_builder::knownTokensLock);
    return file_name_builder::knownTokens();
}

} // namespace rec
