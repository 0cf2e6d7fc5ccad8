#include "program/marlowfen/SkinTemplateRow.h"

#include "maquillage/layout/LayoutComponent.h"
#include "maquillage/layout/LayoutManager.h"

#include <unordered_map>

namespace marlowfen_program
{

std::unique_ptr<SkinTemplateRow> SkinTemplateRow::build (maquillage::LayoutManager& layout, const juce::XmlElement& element,
                                                         bool registerInIndexes)
{
    // The holder has no style: the row sizes it, and the layout manager places the template in it.
    auto holder = std::make_unique<maquillage::LayoutComponent> (nullptr, nullptr, layout.getSkinSource(), true);
    // Without a style it would take every click: those belong to the template's controls and,
    // around them, to the list that selects and drags its rows.
    holder->setHandlesMouseEvents (false);
    juce::XmlElement block ("block");
    block.addChildElement (new juce::XmlElement (element));
    std::unordered_map<juce::String, juce::String> defaultCases;
    layout.buildChildren (block, holder.get(), defaultCases, -1, registerInIndexes);

    auto* root = holder->getNumChildComponents() > 0 ? dynamic_cast<maquillage::LayoutComponent*> (holder->getChildComponent (0)) : nullptr;

    if (root == nullptr)
        return nullptr;

    return std::unique_ptr<SkinTemplateRow> (new SkinTemplateRow (std::move (holder), *root));
}

SkinTemplateRow::SkinTemplateRow (std::unique_ptr<maquillage::LayoutComponent> rowHolder, maquillage::LayoutComponent& templateRoot)
    : holder (std::move (rowHolder)), root (templateRoot)
{
    addAndMakeVisible (*holder);
}

// The tree leaves the skin's indexes as its components go.
SkinTemplateRow::~SkinTemplateRow() = default;

juce::StringArray SkinTemplateRow::getTemplateKeys() const
{
    juce::StringArray keys;
    root.getTemplateKeys (keys);
    keys.removeDuplicates (false);
    return keys;
}

juce::String SkinTemplateRow::getClickScript() const
{
    return root.onClick.hasPlaceholders() ? root.onClick.getTemplateText() : root.onClick.getText();
}

juce::String SkinTemplateRow::getDoubleClickScript() const
{
    return root.onDblClick;
}

int SkinTemplateRow::getFixedHeight() const
{
    const auto& height = root.describedStyle.height;
    return height.isSet() && height.isAbsolute() ? juce::jmax (0, height.getValue()) : 0;
}

bool SkinTemplateRow::setStyleSize (int width, int height)
{
    auto& style = root.describedStyle;

    if (style.width.isAbsolute() && style.width.getValue() == width && style.height.isAbsolute() && style.height.getValue() == height)
        return false;

    // In pixels whatever the template's units: the holder is sized by the list, not laid out by
    // the skin, so a share of it ("100%") would come to nothing and the row would show empty.
    style.width = juce::String (width);
    style.height = juce::String (height);
    return true;
}

bool SkinTemplateRow::applyTemplateValues (const juce::StringPairArray& values)
{
    return root.applyTemplateArguments (values);
}

void SkinTemplateRow::layOut()
{
    holder->setBounds (getLocalBounds());

    // A row kept by a list may outlive the skin.
    if (auto* layout = maquillage::LayoutManager::getInstanceWithoutCreating())
        layout->layoutChildren ((int) juce::Time::getMillisecondCounter(), holder.get(), true, false, true);
}

void SkinTemplateRow::setSelected (bool selected)
{
    root.setControlValue (control::ControlAddress(), control::ControlValue::logic (selected));
}

void SkinTemplateRow::resized()
{
    layOut();
}

} // namespace marlowfen_program
