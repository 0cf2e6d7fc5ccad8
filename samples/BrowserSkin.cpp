/*
 * Holds the one installed skin pointer, used on the message thread, and finds and fills {{key}}
 * placeholders in text.
 */
#include "samples/BrowserSkin.h"

namespace samples
{

namespace browser_skin_cpp
{
// Not owned: installing another skin or null deletes nothing.
BrowserSkin* installedSkin = nullptr;
}

using namespace browser_skin_cpp;

BrowserSkin* getBrowserSkin()
{
    JUCE_ASSERT_MESSAGE_THREAD
    return installedSkin;
}

void setBrowserSkin (BrowserSkin* skin)
{
    JUCE_ASSERT_MESSAGE_THREAD
    installedSkin = skin;
}

bool extractPlaceholderKeys (const juce::String& text, juce::StringArray& keys)
{
    bool found = false;

    // The search resumes just after the opening braces, not after the closing ones, so "{{a{{b}}"
    // yields both "a{{b" and "b".
    for (int start = text.indexOf ("{{"); start >= 0; start = text.indexOf (start + 2, "{{"))
    {
        const auto end = text.indexOf (start + 2, "}}");

        if (end < 0)
            break;

        keys.addIfNotAlreadyThere (text.substring (start + 2, end));
        found = true;
    }

    return found;
}

juce::String fillPlaceholders (const juce::String& text, const juce::StringPairArray& values)
{
    juce::StringArray keys;
    extractPlaceholderKeys (text, keys);
    auto result = text;

    // Keys without a value stay in the text as they are, and text put in for one key is searched
    // again for the later keys.
    for (const auto& key : keys)
        if (values.containsKey (key))
            result = result.replace ("{{" + key + "}}", values[key]);

    return result;
}

} // namespace samples
