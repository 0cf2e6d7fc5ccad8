/*
 * Builds a recording's file from prefix, expanded pattern, suffix and extension. buildFile leads
 * the way: expand walks the pattern and asks readToken about what follows a percent sign, then
 * forbidden characters go, the name is shortened and a free number is looked for. The list of
 * known token names is shared by all builders under knownTokensLock. No file is created here, so a
 * name is only known to be free at the moment of the check.
 */
#include "ombra/rec/FileNameBuilder.h"

#include <array>
#include <functional>

namespace rec
{

namespace file_name_builder
{
// One date or time token. shortForm must be a single character, because readToken compares only
// its first.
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
    // Case matters in the short forms: for March 2024 "Y" gives "2024" and "y" gives "24", "M"
    // gives "03" and "m" the month's name. JUCE counts months from 0, hence the + 1.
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

// knownTokens returns a reference to the shared list, so a caller holds this lock for as long as
// it uses the list.
juce::CriticalSection knownTokensLock;

juce::StringArray& knownTokens()
{
    static juce::StringArray names { "artist", "album", "set" };
    return names;
}
/** The file, or the first of "name (2).ext", "name (3).ext"... that does not exist. */
juce::File firstFreeFile (const juce::File& file)
{
    // Each try starts from the original name, so "take.wav" leads to "take (2).wav" and "take
    // (3).wav", not to "take (2) (3).wav".
    auto candidate = file;
    for (int number = 2; candidate.exists(); ++number)
        candidate = file.getSiblingFile (file.getFileNameWithoutExtension() + " (" + juce::String (number) + ")"
                                         + file.getFileExtension());
    return candidate;
}

/** The name cut, before its extension and between characters, to the 255 bytes of UTF-8 a file
    system takes, leaving room for the number firstFreeFile may add. */
juce::String fitToFileSystem (const juce::String& name)
{
    // sizeof counts the closing zero too, so 8 bytes are set aside and 247 remain.
    constexpr size_t maxBytes = 255 - sizeof (" (9999)");
    const auto dot = name.lastIndexOfChar ('.');
    const auto extension = dot >= 0 ? name.substring (dot) : juce::String();
    auto stem = name.substring (0, dot >= 0 ? dot : name.length());
    // Dropping whole characters keeps the UTF-8 valid. A stem of 100 three-byte characters with
    // ".wav" takes 304 bytes and is cut to 81 characters, 247 bytes in all.
    while (stem.isNotEmpty() && stem.getNumBytesAsUTF8() + extension.getNumBytesAsUTF8() > maxBytes)
        stem = stem.dropLastCharacters (1);
    return stem + extension;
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
    {
        // Names are noted even when the pattern does not use them, in lower case so that "Artist"
        // and "artist" make one entry.
        const juce::ScopedLock sl (knownTokensLock);
        for (const auto& key : extraValues.getAllKeys())
            knownTokens().addIfNotAlreadyThere (key.toLowerCase());
    }

    // One pass from left to right: "%%" is a plain "%", and a value put in is never read again
    // as tokens (a pack called "100%s" stays so).
    juce::String text;
    // For 2024, "100%% %Y" becomes "100% 2024". A percent sign at the very end finds no token and
    // stays.
    for (auto p = pattern.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        juce::String value;
        if (c != '%')
            text << juce::String::charToString (c);
        else if (*p == '%')
            text << juce::String::charToString (p.getAndAdvance());
        else if (const auto length = readToken (p, time, extraValues, value); length > 0)
        {
            text << value;
            // readToken works on its own copy of p, so the token is skipped here: 1 character for
            // "Y", 6 for "{year}".
            p += length;
        }
        else
            text << "%";
    }
    return text;
}

int FileNameBuilder::readToken (juce::String::CharPointerType p, const juce::Time& time,
                                const juce::StringPairArray& extraValues, juce::String& value)
{
    using namespace file_name_builder;
    if (*p != '{')
    {
        for (const auto& token : tokens())
            if (*p == (juce::juce_wchar) token.shortForm[0])
            {
                value = token.value (time);
                return 1;
            }
        return 0;
    }

    // For "{year}" the rest is "year}" and close is 4; adding 2 for the braces gives the length 6.
    // Without a closing brace nothing matches and the text stays as typed.
    const auto rest = juce::String (p + 1);
    const auto close = rest.indexOfChar ('}');
    if (close < 0)
        return 0;
    const auto name = rest.substring (0, close);

    // Date tokens are looked up first, so an extra value named "year" cannot replace the date.
    for (const auto& token : tokens())
        if (name == token.longForm)
        {
            value = token.value (time);
            return close + 2;
        }

    for (const auto& key : extraValues.getAllKeys())
    {
        // The case of the token picks the case of the value. With the key "Artist" and the value
        // "Nina", "%{artist}" gives "Nina" and "%{ARTIST}" gives "NINA", while "%{Artist}" matches
        // neither and stays. An empty value gives "Unknown Artist", with the key as spelled.
        const auto lower = key.toLowerCase();
        if (name != lower && name != lower.toUpperCase())
            continue;
        value = extraValues[key].isNotEmpty() ? extraValues[key] : "Unknown " + key;
        if (name != lower)
            value = value.toUpperCase();
        return close + 2;
    }
    return 0;
}

juce::File FileNameBuilder::buildFile (const juce::Time& time, const juce::StringPairArray& extraValues) const
{
    // Only the pattern is expanded; a "%Y" in the prefix or suffix stays as it is.
    auto name = prefix + expand (time, extraValues) + suffix;
    if (! extension.startsWithChar ('.'))
        name << ".";
    name << extension;

    // Without the characters file names may not hold, and so without any path separator: the
    // name cannot leave the folder. A name made only of dots would still mean a folder, so it is
    // never used as it stands.
    auto legal = file_name_builder::fitToFileSystem (name.removeCharacters ("\"#@,;:<>*^|?\\/"));
    if (legal.containsOnly ("."))
        legal = "Recording" + legal;

    return file_name_builder::firstFreeFile (folder.getChildFile (legal));
}

juce::StringPairArray FileNameBuilder::getTokenTable()
{
    // False makes the keys case-sensitive; otherwise "y" would overwrite the entry for "Y".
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
        // The search starts after i, so a name does not match itself. Case counts here, as in the
        // comparison above.
        if (names.indexOf (names[i], false, i + 1) >= 0)
            return false;
    }
    return true;
}

juce::StringArray FileNameBuilder::getKnownTokens()
{
    // The list is copied while the lock is held, so the caller's copy is unaffected by names added
    // later.
    const juce::ScopedLock sl (file_name_builder::knownTokensLock);
    return file_name_builder::knownTokens();
}

} // namespace rec
