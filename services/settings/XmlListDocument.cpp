/*
 * Turns XML text into lists of attribute sets and back. For reading, parse checks the nesting and
 * the root's tag, then read collects the children; for writing, write adds the children to a root
 * and toText renders it.
 */
#include "services/settings/XmlListDocument.h"
#include "base/vice/XmlFromOutside.h"

namespace settings::xml_list_document
{

/** Whether elements in the text nest deeper than maxDepth. The toolkit's parser recurses once per
    level, so a hostile text of nested tags would overflow the stack. Errs towards too deep: markup
    in comments counts as elements. */
bool nestsTooDeeply (const juce::String& text, int maxDepth)
{
    // Scans once without recursion: the depth rises at < plus a letter and falls at </ or />. For
    // <a><b/></a> it goes 1, 2, 1, 0.
    int depth = 0;
    bool inTag = false;
    juce::juce_wchar quote = 0, previous = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        // Inside a quoted attribute value nothing counts, so the > in b="x>y" does not end the
        // tag.
        if (quote != 0)
            quote = c == quote ? 0 : quote;
        else if (inTag && (c == '"' || c == '\''))
            quote = c;
        else if (inTag && c == '>')
        {
            inTag = false;
            depth -= previous == '/' ? 1 : 0;
        }
        else if (! inTag && previous == '<' && c == '/')
            --depth;
        else if (! inTag && previous == '<' && juce::CharacterFunctions::isLetter (c))
        {
            inTag = true;

            if (++depth > maxDepth)
                return true;
        }

        previous = c;
    }

    return false;
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text, juce::StringRef rootTag)
{
    // Must come before the parser sees the text. Depth 32 passes; an element opening at depth 33
    // is refused.
    if (nestsTooDeeply (text, 32))
        return nullptr;

    auto root = vice::parseXmlFromOutside (text);

    if (root == nullptr || ! root->hasTagName (rootTag))
        return nullptr;

    return root;
}

Entries read (const juce::XmlElement& parent, juce::StringRef tag)
{
    Entries entries;

    for (auto* element : parent.getChildWithTagNameIterator (tag))
    {
        // False makes the names case-sensitive, so Name and name stay two attributes.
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

        // An attribute the entry lacks is written as an empty text, and one that is not in
        // attributeNames is dropped. The parent owns the new element.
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
