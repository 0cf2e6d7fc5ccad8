#pragma once

#include "control/AliasTranslator.h"

#include <functional>
#include <map>

namespace maquillage
{

/** Skin elements by text: ids, component ids, tags and control addresses. Keyed by the text
    itself, so texts whose hashes collide never share an entry and a look-up never answers another
    text's elements; an entry keeps its elements in registration order (an element may be listed
    more than once). Texts
    that are empty or hold "{{" (a template placeholder not filled in yet) are never entered. The
    index owns nothing; its owner locks around changes and look-ups. */
template <typename Element>
class ComponentIndex
{
public:
    struct Entry
    {
        juce::String text;
        juce::Array<Element*> elements;
    };

    static bool isIndexable (const juce::String& text) { return text.isNotEmpty() && ! text.contains ("{{"); }

    /** Registers the element under the text. */
    void add (Element* element, const juce::String& text)
    {
        if (! isIndexable (text))
            return;

        auto& entry = entries[text];
        entry.text = text;
        entry.elements.add (element);
    }

    /** Takes every listing of the element out of the text's entry, and the entry when it empties. */
    void remove (Element* element, const juce::String& text)
    {
        const auto found = entries.find (text);

        if (found == entries.end())
            return;

        found->second.elements.removeAllInstancesOf (element);

        if (found->second.elements.isEmpty())
            entries.erase (found);
    }

    juce::Array<Element*> find (const juce::String& text) const
    {
        const auto found = entries.find (text);
        return found != entries.end() ? found->second.elements : juce::Array<Element*>();
    }

    Element* findFirst (const juce::String& text) const { return find (text).getFirst(); }

    void clear() { entries.clear(); }
    bool isEmpty() const noexcept { return entries.empty(); }

    /** Entries by text, in text order. */
    std::map<juce::String, Entry> entries;
};

/** The index pair of one control-address attribute: texts beginning with "@" (the address form)
    and the others (aliases, which resolve once their family has registered). */
template <typename Element>
struct AddressIndexPair
{
    ComponentIndex<Element> address;
    ComponentIndex<Element> alias;

    /** Into the address index for an address text, else into the alias index. */
    void add (Element* element, const juce::String& text)
    {
        (text.startsWithChar ('@') ? address : alias).add (element, text);
    }

    void addAll (Element* element, const juce::StringArray& texts)
    {
        for (const auto& text : texts)
            add (element, text);
    }

    void clear()
    {
        address.clear();
        alias.clear();
    }
};

/** The address a text names, read by the translator (an alias) or as an address; the invalid
    address when it names nothing. */
inline control::ControlAddress readControlAddress (control::AliasTranslator* translator, const juce::String& text)
{
    control::ControlAddress address;

    if (text.startsWithChar ('@'))
        address.parse (text);
    else if (translator != nullptr)
        translator->findAddress (text, address);

    return address;
}

/** Takes the element out of the index under the text; with expandAlias (and a translator) also
    under the canonical alias and the address text of the control the text names. */
template <typename Element>
void removeFromIndex (control::AliasTranslator* translator, Element* element, const juce::String& text,
                      ComponentIndex<Element>& index, bool expandAlias)
{
    juce::StringArray keys;

    if (expandAlias && translator != nullptr)
    {
        const auto address = readControlAddress (translator, text);
        keys.add (translator->getAlias (address));
        keys.add (address.toString());
    }

    keys.add (text);

    for (const auto& key : keys)
        if (key.isNotEmpty() && key != "@nil")
            index.remove (element, key);
}

template <typename Element>
void removeAllFromIndex (control::AliasTranslator* translator, Element* element, const juce::StringArray& texts,
                         ComponentIndex<Element>& index)
{
    for (const auto& text : texts)
        removeFromIndex (translator, element, text, index, true);
}

/** Moves every alias entry whose control is now known to the address index, merging it with the
    elements already there, and tells each element of the merged entry (alias text, address text)
    so it can rewrite its attribute. Entries still unknown stay. */
template <typename Element>
void resolveAliases (control::AliasTranslator* translator, AddressIndexPair<Element>& pair,
                     const std::function<void (Element&, const juce::String& alias, const juce::String& address)>& update)
{
    for (auto it = pair.alias.entries.begin(); it != pair.alias.entries.end();)
    {
        const auto aliasText = it->second.text;
        const auto addressText = readControlAddress (translator, aliasText).toString();

        if (addressText == "@nil")
        {
            ++it;
            continue;
        }

        auto& merged = pair.address.entries[addressText];
        merged.text = addressText;
        merged.elements.addArray (it->second.elements);
        it = pair.alias.entries.erase (it);

        for (auto* element : merged.elements)
            update (*element, aliasText, addressText);
    }
}

} // namespace maquillage
