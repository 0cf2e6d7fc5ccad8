#include "services/settings/XmlListDocument.h"

namespace settings::xml_list_document
{

std::unique_ptr<juce::XmlElement> parse (const juce::String& text, juce::StringRef rootTag)
{
    auto root = juce::XmlDocument::parse (text);

    if (root == nullptr || ! root->hasTagName (rootTag))
        return nullptr;

    return root;
}

Entries read (const juce::XmlElement& parent, juce::StringRef tag)
{
    Entries entries;

    for (auto* element : parent.getChildWithTagNameIterator (tag))
    {
        juce::StringPairArray attributes (false);

        for (int i = 0; i < element->getNumAttributes(); ++i)
            attributes.set (element->getAttributeName (i), element->getAttributeValue (i));

        entries.push_back (attributes);
    }

    return entries;
}

void write (juce::XmlElement& parent, juce::StringRef tag, const Entries& entries,
            std::initializer_list<const char*> attributeNames)
{
    for (const auto& entry : entries)
    {
        auto* element = parent.createNewChildElement (tag);

        for (const auto* name : attributeNames)
            element->setAttribute (name, entry[name]);
    }
}

juce::String toText (const juce::XmlElement& root)
{
    juce::XmlElement::TextFormat format;
    format.lineWrapLength = 60;
    return root.toString (format);
}

} // namespace settings::xml_list_document
