#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <utility>

namespace maquillage
{

class SkinSource;

/** The skin's look-and-feel files: named sets of colour definitions, colours for the widgets'
    colour ids, a default font and icon texts. A set is applied to a juce::LookAndFeel by name and
    applied again whenever a (re)loaded file defines that name. Message thread only. */
class LookAndFeelCatalog
{
public:
    using ColourPairs = juce::Array<std::pair<int, juce::Colour>>;

    struct Entry
    {
        juce::String id, name;
        juce::String fontName;
        juce::Array<std::pair<juce::String, juce::Colour>> colourDefinitions;
        ColourPairs colours;
    };

    /** What colour values name to refer to a definition of their set. */
    static constexpr const char* definitionPrefix = "colorDefinitions:";

    /** The process-wide catalogue. */
    static LookAndFeelCatalog& getInstance();

    /** Reads every "lookAndFeel" element below the document's root; a text that does not parse
        changes nothing. */
    void loadFromText (const juce::String& xmlText);

    /** Reads the look-and-feel files that the children "lookAndFeel" of the document's "head"
        name in their "source", from the skin source (which keeps paths inside the skin). */
    void loadFromHead (const juce::XmlElement& document, SkinSource& source);

    /** Remembers that the look-and-feel shows this set, and applies its colours and font when the
        set is known. */
    void applyTo (juce::LookAndFeel& lookAndFeel, const juce::String& name, bool repaint);

    /** Applies the set again wherever it was applied; true when it was applied somewhere. */
    bool reapplyByName (const juce::String& name, bool repaint);

    void forget (juce::LookAndFeel* lookAndFeel);

    /** The icon text of that name; empty when none. */
    juce::String getIconPath (const juce::String& name) const;

    /** A definition of the first set with that name; opaque black when the set or the definition
        is missing (the latter is reported on the developer console). */
    juce::Colour getColourDefinition (const juce::String& setName, const juce::String& reference) const;

    std::optional<ColourPairs> getColours (const juce::String& setName) const;
    const Entry* findById (const juce::String& id) const;
    const Entry* findByName (const juce::String& name) const;

    /** Forgets every set and icon; which set each look-and-feel shows is kept. */
    void clear();

private:
    struct Applied
    {
        juce::WeakReference<juce::LookAndFeel> lookAndFeel;
        juce::String name;
    };

    /** What one element of a file added: whether it read a colour or a definition. */
    bool readEntry (const juce::XmlElement& element);
    static bool readDefinitions (const juce::XmlElement& element, Entry& entry);
    static bool readColours (const juce::XmlElement& element, Entry& entry);
    static void readFonts (const juce::XmlElement& element, Entry& entry);
    void readIcons (const juce::XmlElement& element, const Entry& entry);
    static juce::Colour resolve (const Entry& entry, const juce::String& value);
    static juce::Colour resolveReference (const Entry& entry, const juce::String& reference);
    static juce::String withDefinitionsResolved (const Entry& entry, const juce::String& iconText);
    static void repaintRoot();

    juce::OwnedArray<Entry> entries;
    juce::Array<Applied> appliedNames;
    juce::Array<std::pair<juce::String, juce::String>> icons;
};

} // namespace maquillage
