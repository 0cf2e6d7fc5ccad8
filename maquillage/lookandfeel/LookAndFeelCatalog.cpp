#include "maquillage/lookandfeel/LookAndFeelCatalog.h"

#include "maquillage/layout/ColourExpression.h"
#include "maquillage/widgets/DeveloperConsole.h"
#include "maquillage/layout/LayoutComponent.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/layout/SkinDocument.h"
#include "maquillage/scripting/SkinSource.h"
#include "maquillage/lookandfeel/ColourIdRegistry.h"

#include <algorithm>
#include <string_view>

namespace maquillage
{

namespace LookAndFeelCatalogHelpers
{

/** The platform names a font may be given for. */
bool isThisPlatform (const juce::String& platform)
{
    return platform == juce::SystemStats::getOperatingSystemName() || platform == "linux";
}

juce::String rgbHex (juce::Colour colour)
{
    return juce::String::toHexString ((int) (colour.getARGB() & 0xffffffu)).paddedLeft ('0', 6).toUpperCase();
}

} // namespace LookAndFeelCatalogHelpers

LookAndFeelCatalog& LookAndFeelCatalog::getInstance()
{
    static LookAndFeelCatalog instance;
    return instance;
}

void LookAndFeelCatalog::loadFromText (const juce::String& xmlText)
{
    juce::String error;
    const auto document = parseSkinDocument (xmlText, error);

    if (document == nullptr)
        return;

    bool coloured = false;

    for (auto* element : document->getChildWithTagNameIterator ("lookAndFeel"))
        coloured = readEntry (*element) || coloured;

    if (coloured)
        repaintRoot();
}

void LookAndFeelCatalog::loadFromHead (const juce::XmlElement& document, SkinSource& source)
{
    const auto* head = document.getChildByName ("head");

    if (head == nullptr)
        return;

    for (auto* element : head->getChildWithTagNameIterator ("lookAndFeel"))
        if (element->hasAttribute ("source"))
            if (const auto text = source.getFileText (element->getStringAttribute ("source")); text.isNotEmpty())
                loadFromText (text);
}

bool LookAndFeelCatalog::readEntry (const juce::XmlElement& element)
{
    auto entry = std::make_unique<Entry>();
    entry->id = element.getStringAttribute ("id");
    entry->name = element.getStringAttribute ("name");
    const auto derives = element.getStringAttribute ("derives");

    // A set derives only from one defined earlier; its font is its own.
    if (const auto* base = derives.isNotEmpty() ? findById (derives) : nullptr)
    {
        entry->colourDefinitions = base->colourDefinitions;
        entry->colours = base->colours;
    }

    bool coloured = false;

    for (auto* child : element.getChildIterator())
    {
        if (child->hasTagName ("colorDefinitions"))
            coloured = readDefinitions (*child, *entry) || coloured;
        else if (child->hasTagName ("colors"))
            coloured = readColours (*child, *entry) || coloured;
        else if (child->hasTagName ("fonts"))
            readFonts (*child, *entry);
        else if (child->hasTagName ("icons") && child->getBoolAttribute ("active"))
            readIcons (*child, *entry);
    }

    const auto name = entry->name;
    entries.add (std::move (entry));
    reapplyByName (name, false);
    return coloured;
}

bool LookAndFeelCatalog::readDefinitions (const juce::XmlElement& element, Entry& entry)
{
    bool read = false;

    for (auto* definition : element.getChildIterator())
    {
        if (definition->isTextElement())
            continue;

        entry.colourDefinitions.add ({ definitionPrefix + definition->getStringAttribute ("name"),
                                       parseColourExpression (definition->getStringAttribute ("value")) });
        read = true;
    }

    return read;
}

bool LookAndFeelCatalog::readColours (const juce::XmlElement& element, Entry& entry)
{
    bool read = false;

    for (auto* colour : element.getChildIterator())
    {
        int colourId = 0;

        if (colour->isTextElement() || ! ColourIdRegistry::find (colour->getTagName(), colourId))
            continue;

        entry.colours.add ({ colourId, resolve (entry, colour->getStringAttribute ("color")) });
        read = true;
    }

    return read;
}

void LookAndFeelCatalog::readFonts (const juce::XmlElement& element, Entry& entry)
{
    for (auto* font : element.getChildIterator())
        if (! font->isTextElement() && LookAndFeelCatalogHelpers::isThisPlatform (font->getStringAttribute ("platform")))
            entry.fontName = font->getAllSubText();
}

void LookAndFeelCatalog::readIcons (const juce::XmlElement& element, const Entry& entry)
{
    for (auto* icon : element.getChildIterator())
        if (! icon->isTextElement())
            icons.add ({ icon->getTagName(), withDefinitionsResolved (entry, icon->getStringAttribute ("icon")) });
}

juce::Colour LookAndFeelCatalog::resolve (const Entry& entry, const juce::String& value)
{
    return value.startsWith (definitionPrefix) ? resolveReference (entry, value) : parseColourExpression (value);
}

juce::Colour LookAndFeelCatalog::resolveReference (const Entry& entry, const juce::String& value)
{
    // The first definition wins: a derived set cannot redefine what its base defines.
    for (const auto& [reference, colour] : entry.colourDefinitions)
        if (reference == value)
            return colour;

    DeveloperConsole::getInstance().log ("Unknown color definition: " + value, DeveloperConsole::error);
    return juce::Colours::black;
}

juce::String LookAndFeelCatalog::withDefinitionsResolved (const Entry& entry, const juce::String& iconText)
{
    // One pass from left to right: a replacement is six hex digits and never forms a reference.
    // It walks the UTF-8 bytes, where the prefix and '&' (both ASCII) never split a character:
    // juce::String finds by character index from the text's start, so a long icon with thousands
    // of references took seconds.
    const auto text = iconText.toStdString();
    const std::string_view prefix (definitionPrefix);
    std::string result;
    size_t done = 0;

    for (auto start = text.find (prefix); start != std::string::npos; start = text.find (prefix, done))
    {
        const auto stop = std::min (text.find ('&', start), text.size());
        const auto reference = juce::String::fromUTF8 (text.data() + start, (int) (stop - start));
        result.append (text, done, start - done);
        result += LookAndFeelCatalogHelpers::rgbHex (resolveReference (entry, reference)).toStdString();
        done = stop;
    }

    result.append (text, done);
    return juce::String::fromUTF8 (result.data(), (int) result.size());
}

void LookAndFeelCatalog::applyTo (juce::LookAndFeel& lookAndFeel, const juce::String& name, bool repaint)
{
    forget (&lookAndFeel);
    appliedNames.add ({ &lookAndFeel, name });

    const auto* entry = findByName (name);

    if (entry == nullptr)
        return;

    // In order: a derived set's colours come after its base's and win.
    for (const auto& [colourId, colour] : entry->colours)
        lookAndFeel.setColour (colourId, colour);

    lookAndFeel.setDefaultSansSerifTypefaceName (entry->fontName);

    if (repaint && ! entry->colours.isEmpty())
        repaintRoot();
}

bool LookAndFeelCatalog::reapplyByName (const juce::String& name, bool repaint)
{
    bool applied = false;

    for (const auto& [lookAndFeel, appliedName] : juce::Array<Applied> (appliedNames))
    {
        if (appliedName == name && lookAndFeel != nullptr)
        {
            applyTo (*lookAndFeel, name, false);
            applied = true;
        }
    }

    if (repaint && applied)
        repaintRoot();

    return applied;
}

void LookAndFeelCatalog::forget (juce::LookAndFeel* lookAndFeel)
{
    // Look-and-feels that died without saying so go too.
    appliedNames.removeIf ([lookAndFeel] (const Applied& applied) { return applied.lookAndFeel == nullptr || applied.lookAndFeel == lookAndFeel; });
}

juce::String LookAndFeelCatalog::getIconPath (const juce::String& name) const
{
    for (const auto& [iconName, text] : icons)
        if (iconName == name)
            return text;

    return {};
}

juce::Colour LookAndFeelCatalog::getColourDefinition (const juce::String& setName, const juce::String& reference) const
{
    const auto* entry = findByName (setName);
    return entry != nullptr ? resolveReference (*entry, reference) : juce::Colours::black;
}

std::optional<LookAndFeelCatalog::ColourPairs> LookAndFeelCatalog::getColours (const juce::String& setName) const
{
    if (const auto* entry = findByName (setName))
        return entry->colours;

    return std::nullopt;
}

const LookAndFeelCatalog::Entry* LookAndFeelCatalog::findById (const juce::String& id) const
{
    for (const auto* entry : entries)
        if (entry->id == id)
            return entry;

    return nullptr;
}

const LookAndFeelCatalog::Entry* LookAndFeelCatalog::findByName (const juce::String& name) const
{
    for (const auto* entry : entries)
        if (entry->name == name)
            return entry;

    return nullptr;
}

void LookAndFeelCatalog::clear()
{
    entries.clear();
    icons.clear();
}

void LookAndFeelCatalog::repaintRoot()
{
    if (auto* manager = LayoutManager::getInstanceWithoutCreating())
        if (auto* root = manager->getRootComponent())
            root->sendLookAndFeelChange();
}

} // namespace maquillage
