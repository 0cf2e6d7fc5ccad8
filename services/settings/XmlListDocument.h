#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <vector>

namespace settings
{

/** Lists of attribute sets kept as XML inside a string setting, shared by the list editors. */
namespace xml_list_document
{

using Entries = std::vector<juce::StringPairArray>;

/** The root of a document text when it is named rootTag; null for any other text, and for one
    nesting elements too deeply to parse safely. */
std::unique_ptr<juce::XmlElement> parse (const juce::String& text, juce::StringRef rootTag);

/** The attributes of each child of parent named tag, in order. */
Entries read (const juce::XmlElement& parent, juce::StringRef tag);

/** Adds a child named tag to parent for each entry, with the named attributes of that entry. */
void write (juce::XmlElement& parent, juce::StringRef tag, const Entries& entries,
            std::initializer_list<const char*> attributeNames);

/** The document text: an XML header, no DTD, several lines wrapped at 60 characters. */
juce::String toText (const juce::XmlElement& root);

} // namespace xml_list_document

} // namespace settings
