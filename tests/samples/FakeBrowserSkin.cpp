/*
 * Turns small XML texts into rows, labels and drawables, and records what it was asked for so that
 * tests can check it. The texts for rows and components both go through parseElement, and when
 * that finds no element the build call returns null. A row copies what it needs from the XML in
 * its constructor, so the parsed tree may be gone afterwards. Later applyTemplateValues fills the
 * kept template and paint draws the result.
 */
#include "FakeBrowserSkin.h"

namespace samples_test
{

std::unique_ptr<juce::XmlElement> parseElement (const juce::String& text)
{
    // The added root lets empty text or several elements in a row still parse; malformed text
    // gives null.
    auto block = juce::parseXML ("<block>" + text + "</block>");

    if (block == nullptr)
        return {};

    // Loose text is passed over, so "abc <row/>" gives the row. The element is copied because the
    // child belongs to the block, which dies on return.
    for (auto* child : block->getChildIterator())
        if (! child->isTextElement())
            return std::make_unique<juce::XmlElement> (*child);

    return {};
}

namespace
{
void gatherKeys (const juce::XmlElement& element, juce::StringArray& keys)
{
    // Click scripts are left out because runScript fills their placeholders from the values it is
    // given.
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (element.getAttributeName (i) != "onClick" && element.getAttributeName (i) != "onDblClick")
            samples::extractPlaceholderKeys (element.getAttributeValue (i), keys);

    for (auto* child : element.getChildIterator())
        gatherKeys (*child, keys);
}
} // namespace

FakeRow::FakeRow (const juce::XmlElement& root)
    : textTemplate (root.getStringAttribute ("text")), heightText (root.getStringAttribute ("height")),
      clickScript (root.getStringAttribute ("onClick")), doubleClickScript (root.getStringAttribute ("onDblClick"))
{
    gatherKeys (root, keys);
}

int FakeRow::getFixedHeight() const
{
    // "48" gives 48, while "50%" holds another character and gives 0, as does empty text.
    return heightText.containsOnly ("0123456789") ? heightText.getIntValue() : 0;
}

bool FakeRow::setStyleSize (int width, int height)
{
    // Both sizes start at -1, so even a first call with 0 by 0 reports a change.
    const auto changed = width != styleWidth || height != styleHeight;
    styleWidth = width;
    styleHeight = height;
    return changed;
}

bool FakeRow::applyTemplateValues (const juce::StringPairArray& values)
{
    // Filling starts from the template, not from the last text, so the placeholders are still
    // there for the next values.
    const auto filled = samples::fillPlaceholders (textTemplate, values);
    const auto changed = filled != text;
    text = filled;
    return changed;
}

void FakeRow::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    g.drawText (text, getLocalBounds(), juce::Justification::centredLeft);
}

std::unique_ptr<samples::TemplateRow> FakeBrowserSkin::buildRow (const juce::String& cellTemplate, bool registerInIndexes)
{
    auto root = parseElement (cellTemplate);

    if (root == nullptr)
        return {};

    // Only rows that parsed are counted.
    registeredRows += registerInIndexes ? 1 : 0;
    return std::make_unique<FakeRow> (*root);
}

void FakeBrowserSkin::runScript (const juce::String& script, const juce::StringPairArray& values, const juce::String& sourceName)
{
    scripts.push_back ({ samples::fillPlaceholders (script, values), sourceName });
}

std::unique_ptr<juce::Component> FakeBrowserSkin::buildComponent (const juce::String& elementText)
{
    auto root = parseElement (elementText);

    if (root == nullptr)
        return {};

    auto label = std::make_unique<juce::Label>();
    label->setComponentID (root->getTagName());
    return label;
}

std::unique_ptr<juce::Drawable> FakeBrowserSkin::getDrawable (const juce::String& fileName)
{
    drawablesAsked.add (fileName);
    auto drawable = std::make_unique<juce::DrawableRectangle>();
    drawable->setRectangle (juce::Parallelogram<float> ({ 0.0f, 0.0f, 10.0f, 10.0f }));
    return drawable;
}

} // namespace samples_test
