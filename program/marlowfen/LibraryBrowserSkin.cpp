#include "program/marlowfen/LibraryBrowserSkin.h"

#include "maquillage/layout/LayoutComponent.h"
#include "maquillage/layout/LayoutComponentFactory.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/SkinSource.h"
#include "program/marlowfen/SkinDatabaseBrowser.h"
#include "program/marlowfen/SkinFilesBrowser.h"
#include "program/marlowfen/SkinTemplateRow.h"

#include <unordered_map>

namespace marlowfen_program
{

namespace library_browser_skin
{
    void addBrowserPlugins (maquillage::LayoutComponentFactory& factory)
    {
        factory.addPlugin (std::make_unique<maquillage::ComponentPluginImplementation<SkinDatabaseBrowser>>());
        factory.addPlugin (std::make_unique<maquillage::ComponentPluginImplementation<SkinFilesBrowser>>());
    }

    /** The first element of the text, or null when it holds none or is not well-formed. The text
        is only ever our own: an element of a skin document, already read through the bounded
        reader of XML from outside, written out again by the toolkit (so escaped, with no DTD and
        nested no deeper than that reader allows). It starts with the XML declaration the toolkit
        writes, which the outside reader refuses anywhere but at the start of a document. */
    std::unique_ptr<juce::XmlElement> parseFirstElement (const juce::String& text)
    {
        juce::XmlDocument document ("<block>" + text + "</block>");
        const auto block = document.getDocumentElement();

        if (block == nullptr || document.getLastParseError().isNotEmpty() || block->getFirstChildElement() == nullptr || block->getFirstChildElement()->isTextElement())
            return nullptr;

        return std::make_unique<juce::XmlElement> (*block->getFirstChildElement());
    }
} // namespace library_browser_skin

LibraryBrowserSkin::LibraryBrowserSkin()
{
    maquillage::LayoutComponentFactory::addPluginInstaller (&library_browser_skin::addBrowserPlugins);
    samples::setBrowserSkin (this);
}

LibraryBrowserSkin::~LibraryBrowserSkin()
{
    if (samples::getBrowserSkin() == this)
        samples::setBrowserSkin (nullptr);
}

std::unique_ptr<samples::TemplateRow> LibraryBrowserSkin::buildRow (const juce::String& cellTemplate, bool registerInIndexes)
{
    auto* layout = maquillage::LayoutManager::getInstanceWithoutCreating();
    const auto element = library_browser_skin::parseFirstElement (cellTemplate);

    if (layout == nullptr || element == nullptr)
        return nullptr;

    return SkinTemplateRow::build (*layout, *element, registerInIndexes);
}

void LibraryBrowserSkin::runScript (const juce::String& script, const juce::StringPairArray& values, const juce::String& sourceName)
{
    auto* layout = maquillage::LayoutManager::getInstanceWithoutCreating();

    if (layout == nullptr || script.isEmpty())
        return;

    auto escaped = values;

    for (const auto& key : values.getAllKeys())
        escaped.set (key, escapeForScript (values[key]));

    layout->evaluateScriptAsync (samples::fillPlaceholders (script, escaped), sourceName);
}

std::unique_ptr<juce::Component> LibraryBrowserSkin::buildComponent (const juce::String& elementText)
{
    auto* layout = maquillage::LayoutManager::getInstanceWithoutCreating();
    const auto element = library_browser_skin::parseFirstElement (elementText);

    if (layout == nullptr || element == nullptr)
        return nullptr;

    return SkinTemplateRow::build (*layout, *element, true);
}

std::unique_ptr<juce::Drawable> LibraryBrowserSkin::getDrawable (const juce::String& fileName)
{
    auto* layout = maquillage::LayoutManager::getInstanceWithoutCreating();
    auto* source = layout != nullptr ? layout->getSkinSource() : nullptr;
    return source != nullptr && fileName.isNotEmpty() ? source->getDrawable (fileName) : nullptr;
}

samples::ColumnNavigationComponent::ElementStyle LibraryBrowserSkin::elementStyleOf (const maquillage::LayoutComponentStyle& style)
{
    samples::ColumnNavigationComponent::ElementStyle result;

    if (style.backgroundColor.isSet())
        result.backgroundColour = style.backgroundColor.getValue();

    result.backButtonImage = style.buttonNormal.getValue();
    return result;
}

juce::String LibraryBrowserSkin::escapeForScript (const juce::String& text)
{
    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8() + 8);

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        switch (c)
        {
            case '\\': result << "\\\\"; break;
            case '\'': result << "\\'"; break;
            case '"':  result << "\\\""; break;
            case '\n': result << "\\n"; break;
            case '\r': result << "\\r"; break;
            case '<':  result << "\\x3c"; break; // no "</script" in a text that reaches a web page
            case 0x2028: result << "\\u2028"; break;
            case 0x2029: result << "\\u2029"; break;
            default:
                if (c < 0x20)
                    result << "\\x" << juce::String::toHexString ((int) c).paddedLeft ('0', 2);
                else
                    result << juce::String::charToString (c);
        }
    }

    return result;
}

} // namespace marlowfen_program
