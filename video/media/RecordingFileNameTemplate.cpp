/*
 * Builds the file name of a new recording from a pattern and hands back a path, without creating
 * the file. One table of date and time placeholders drives the expansion, the list offered to
 * callers and the check that rejects clashing variable names. makeFile expands the date codes
 * first, then the caller's variables, then cleans the name and looks for a free one. The templates
 * share nothing but an atomic count of live instances.
 */
#include "video/media/RecordingFileNameTemplate.h"

#include <atomic>

namespace video
{

namespace recording_file_name
{
std::atomic<int> liveCount { 0 };

// value is a plain function pointer, so the lambdas in the table cannot capture anything and work
// from the given time alone.
struct Placeholder
{
    const char* shortForm;
    const char* longName;
    juce::String (*value) (const juce::Time&);
};

juce::String twoDigits (int number)
{
    return juce::String (number).paddedLeft ('0', 2);
}

// Short forms differ by case alone (M is the month's number, m its name), so they must be matched
// case-sensitively. getMonth counts from 0, hence the + 1: January gives "01".
const Placeholder placeholders[] {
    { "Y", "year", [] (const juce::Time& t) { return juce::String (t.getYear()); } },
    { "y", "shortyear", [] (const juce::Time& t) { return juce::String (t.getYear()).substring (2, 4); } },
    { "M", "monthnum", [] (const juce::Time& t) { return twoDigits (t.getMonth() + 1); } },
    { "m", "month", [] (const juce::Time& t) { return juce::Time::getMonthName (t.getMonth(), false); } },
    { "D", "daynum", [] (const juce::Time& t) { return twoDigits (t.getDayOfMonth()); } },
    { "d", "day", [] (const juce::Time& t) { return juce::Time::getWeekdayName (t.getDayOfWeek(), false); } },
    { "H", "hour24", [] (const juce::Time& t) { return twoDigits (t.getHours()); } },
    { "h", "hour", [] (const juce::Time& t) { return twoDigits (t.getHoursInAmPmFormat()); } },
    { "i", "minute", [] (const juce::Time& t) { return twoDigits (t.getMinutes()); } },
    { "s", "second", [] (const juce::Time& t) { return twoDigits (t.getSeconds()); } },
};
} // namespace recording_file_name

RecordingFileNameTemplate::RecordingFileNameTemplate (const juce::String& folderPath, const juce::String& newPattern)
    : pattern (newPattern)
{
    // A relative path leaves the folder empty, and makeFile then returns an empty file.
    setFolder (folderPath);
    recording_file_name::liveCount.fetch_add (1);
}

RecordingFileNameTemplate::~RecordingFileNameTemplate()
{
    recording_file_name::liveCount.fetch_sub (1);
}

int RecordingFileNameTemplate::getLiveCount() noexcept
{
    return recording_file_name::liveCount.load();
}

juce::StringArray RecordingFileNameTemplate::getReservedNames()
{
    return { "artist", "album", "set" };
}

juce::StringPairArray RecordingFileNameTemplate::getPlaceholderList()
{
    juce::StringPairArray list (true);
    for (const auto& placeholder : recording_file_name::placeholders)
        list.set (placeholder.shortForm, placeholder.longName);
    return list;
}

bool RecordingFileNameTemplate::checkVariableNames (const juce::StringArray& names)
{
    for (int i = 0; i < names.size(); ++i)
    {
        for (const auto& placeholder : recording_file_name::placeholders)
            if (names[i].equalsIgnoreCase (placeholder.longName))
                return false;
        // Starting at i + 1 compares each pair once and never a name with itself.
        for (int j = i + 1; j < names.size(); ++j)
            if (names[i].equalsIgnoreCase (names[j]))
                return false;
    }
    return true;
}

juce::File RecordingFileNameTemplate::makeFile (juce::Time time, const juce::StringPairArray& variables, bool keepExactName) const
{
    if (folder == juce::File())
        return {};
    auto text = pattern;
    // On 5 March 2024 the pattern "%Y-%M-%D" becomes "2024-03-05".
    for (const auto& placeholder : recording_file_name::placeholders)
    {
        const auto value = placeholder.value (time);
        text = text.replace ("%{" + juce::String (placeholder.longName) + "}", value)
                   .replace ("%" + juce::String (placeholder.shortForm), value);
    }
    // Variables come after the date codes, so a value that contains "%Y" is not turned into the
    // year.
    for (int i = 0; i < variables.size(); ++i)
    {
        const auto name = variables.getAllKeys()[i];
        auto value = variables.getAllValues()[i];
        if (value.isEmpty())
            value = "Unknown " + name;
        const auto placeholder = "%{" + name.toLowerCase() + "}";
        // The pattern's spelling picks the case: for the value "Abc", "%{artist}" gives "Abc" and
        // "%{ARTIST}" gives "ABC"; a mixed-case "%{Artist}" stays as written.
        text = text.replace (placeholder, value).replace (placeholder.toUpperCase(), value.toUpperCase());
    }
    text = text.replace ("%%", "%");
    auto name = prefix + text + suffix + (extension.startsWith (".") ? "" : ".") + extension;
    // Nothing from the pattern or a variable may lead out of the folder.
    const auto file = folder.getChildFile (juce::File::createLegalFileName (name).replace ("..", "_"));
    if (keepExactName || ! file.exists())
        return file;
    // Numbering starts at 2 because the unnumbered file counts as the first: with "Set.mp4" and
    // "Set (2).mp4" present, the result is "Set (3).mp4".
    for (int number = 2;; ++number)
    {
        const auto sibling = folder.getChildFile (file.getFileNameWithoutExtension() + " (" + juce::String (number) + ")"
                                                  + file.getFileExtension());
        if (! sibling.exists())
            return sibling;
    }
}

} // namespace video
