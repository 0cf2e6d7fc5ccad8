#pragma once

// A value of the program's settings file changed by hand while the program does not run, as a
// user's editor would change it.
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace stored_value
{

/** Sets the value of the key in the settings file; the key must be stored already. */
inline void setStoredValue (const juce::File& file, const juce::String& key, const juce::String& text)
{
    auto xml = juce::XmlDocument::parse (file);
    ASSERT_NE (xml, nullptr);

    for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
        if (value->getStringAttribute ("name") == key)
            value->setAttribute ("val", text);

    ASSERT_TRUE (xml->writeTo (file));
}

} // namespace stored_value
