/*
 * Finds {{key}} placeholders and replaces those the values can fill. One scanner pairs the braces
 * and hands each closed placeholder to a callback, inner before outer: extractPlaceholderKeys
 * collects the contents, expandAppFunctions looks up a value or runs an APP_ function. The scan
 * works on UTF-8 bytes, so texts are converted on the way in and out.
 */
#include "maquillage/layout/Placeholders.h"

#include "maquillage/layout/StyleNumbers.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace maquillage
{
namespace PlaceholderScan
{

// A "{{" still waiting for its "}}". The scan keeps these as a stack, the innermost at the back.
struct Open
{
    // A byte offset into the UTF-8 text, not a character index.
    size_t position;
    std::string content;
    bool holdsPlaceholder = false;
};

/** Answers what replaces a closed placeholder, given its content (inner placeholders already
    replaced) and whether it held any. */
using Closer = std::function<std::string (size_t position, const std::string& content, bool holdsPlaceholder)>;

/** One pass over the text pairing each "}}" with the latest unclosed "{{". What a placeholder
    becomes is appended to the one around it, never scanned again. Answers the text with every
    placeholder replaced by the closer's answer. */
std::string scan (const std::string& text, const Closer& close)
{
    std::string plain;
    std::vector<Open> open;
    auto current = [&]() -> std::string& { return open.empty() ? plain : open.back().content; };

    for (size_t i = 0; i < text.size(); ++i)
    {
        const auto next = i + 1 < text.size() ? text[i + 1] : '\0';
        // Of three braces the last two open: in "{{{a}}}" the first "{" and the last "}" stay as
        // text around the placeholder.
        const bool opens = text[i] == '{' && next == '{' && (i + 2 >= text.size() || text[i + 2] != '{');
        const bool closes = text[i] == '}' && next == '}' && ! open.empty();

        if (opens)
        {
            open.push_back ({ i, {} });
            ++i;
        }
        else if (closes)
        {
            // Moved out and popped before current() is called, so that the replacement lands in
            // the enclosing placeholder, or in plain when there is none.
            const auto closed = std::move (open.back());
            open.pop_back();
            current() += close (closed.position, closed.content, closed.holdsPlaceholder);

            if (! open.empty())
                open.back().holdsPlaceholder = true;

            ++i;
        }
        else
        {
            current() += text[i];
        }
    }

    // Outermost first, which puts the text back in order: "x{{a{{b" comes out unchanged.
    for (const auto& unclosed : open)
        plain += "{{" + unclosed.content;

    return plain;
}

std::string utf8 (const juce::String& text)
{
    return text.toStdString();
}

juce::String fromUtf8 (const std::string& bytes)
{
    // The bytes came from a juce::String and the scan only moves ASCII braces: still valid UTF-8.
    return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
}

} // namespace PlaceholderScan

namespace AppFunctions
{

// The index here selects the case in apply, so both must keep the same order; a name without its
// own case would run the default.
constexpr const char* names[] = { "APP_friendlyDuration:", "APP_friendlyNumber:", "APP_friendlyDate:",
                                  "APP_friendlyFilesize:", "APP_isEmpty:",        "APP_isNotEmpty:" };

// Seconds of years 1 to 9999, the range the toolkit's date texts are meant for.
constexpr std::int64_t earliestSeconds = -62135596800LL;
constexpr std::int64_t latestSeconds = 253402300799LL;

juce::String friendlyNumber (const juce::String& argument)
{
    // The point decides the form: 3.14 gives "3.1", while a text without one is read as a whole
    // number. Minus one shows as "~" in both.
    if (argument.containsChar ('.'))
    {
        const auto number = readStyleDecimal (argument).value_or (0.0);
        return number == -1.0 ? juce::String ("~") : juce::String (number, 1);
    }

    const auto number = readStyleInt64 (argument);
    return number == -1 ? juce::String ("~") : juce::String (number);
}

juce::String apply (size_t function, const juce::String& argument)
{
    switch (function)
    {
        // Takes milliseconds, and the integer division drops the remainder: 999 gives "0 secs".
        case 0: return juce::RelativeTime::seconds ((double) (readStyleInt64 (argument) / 1000)).getDescription ("0 secs");
        case 1: return friendlyNumber (argument);
        case 2:
        {
            // Takes seconds; clamping first keeps the multiplication by 1000 from overflowing.
            const auto seconds = juce::jlimit (earliestSeconds, latestSeconds, readStyleInt64 (argument));
            return juce::Time (seconds * 1000).toString (true, true, true, false);
        }
        case 3: return juce::File::descriptionOfSizeInBytes (readStyleInt64 (argument));
        case 4: return argument.isEmpty() ? "true" : "false";
        default: return argument.isNotEmpty() ? "true" : "false";
    }
}

/** The value of the pair whose key is exactly the given one. */
std::optional<juce::String> exactValue (const juce::StringPairArray& values, const juce::String& key)
{
    // Going by index tells a missing key from one whose value is empty.
    const auto index = values.getAllKeys().indexOf (key, false);
    return index < 0 ? std::nullopt : std::optional (values.getAllValues()[index]);
}

std::optional<juce::String> expansion (const juce::String& content, bool holdsPlaceholder,
                                       const juce::StringPairArray& values)
{
    for (size_t function = 0; function < std::size (names); ++function)
    {
        // A function runs only when its name, colon included, is itself a key; the value under
        // that key is not used.
        if (content.startsWith (names[function]) && exactValue (values, names[function]))
        {
            const auto argument = content.substring ((int) std::strlen (names[function]));

            if (argument.contains ("{{") || argument.contains ("}}"))
                return std::nullopt; // an inner placeholder still waits for its value

            return apply (function, argument);
        }
    }

    // A key put together from an inner value is not looked up: with a = "b", "{{x{{a}}}}" becomes
    // "{{xb}}" even if xb has a value.
    return holdsPlaceholder ? std::nullopt : exactValue (values, content);
}

} // namespace AppFunctions

bool extractPlaceholderKeys (const juce::String& text, juce::StringArray& keys)
{
    std::vector<std::pair<size_t, std::string>> found;
    PlaceholderScan::scan (PlaceholderScan::utf8 (text), [&] (size_t position, const std::string& content, bool) {
        found.emplace_back (position, content);
        // The empty answer cuts inner placeholders out of the outer key: "{{APP_isEmpty:{{a}}}}"
        // gives "a" and "APP_isEmpty:", the name expansion looks for.
        return std::string();
    });

    // The placeholder opened last comes first: "{{a}} {{b}}" gives b, then a.
    std::stable_sort (found.begin(), found.end(), [] (const auto& a, const auto& b) { return a.first > b.first; });

    for (const auto& [position, key] : found)
        keys.add (PlaceholderScan::fromUtf8 (key));

    return ! found.empty();
}

bool containsPlaceholderMarks (const juce::String& text)
{
    // Checks neither order nor pairing: "}} {{" passes, though a scan finds no placeholder in it.
    return text.isNotEmpty() && text.contains ("{{") && text.contains ("}}");
}

juce::String expandAppFunctions (const juce::String& text, const juce::StringPairArray& values)
{
    if (text.isEmpty() || values.size() == 0)
        return text;

    const auto expanded = PlaceholderScan::scan (
        PlaceholderScan::utf8 (text), [&] (size_t, const std::string& content, bool holdsPlaceholder) {
            const auto key = PlaceholderScan::fromUtf8 (content);

            if (const auto replacement = AppFunctions::expansion (key, holdsPlaceholder, values))
                return PlaceholderScan::utf8 (*replacement);

            // Without a replacement the braces go back, which also tells an enclosing function
            // that its argument is still waiting.
            return "{{" + content + "}}";
        });

    return PlaceholderScan::fromUtf8 (expanded);
}

} // namespace maquillage
