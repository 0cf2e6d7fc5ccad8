#include "services/settings/PropertyPage.h"

namespace settings
{

void PropertyPage::addProperty (const juce::String& name, const juce::String& tooltip,
                                std::unique_ptr<juce::Component> editor, int rowHeight)
{
    useBoundsSpec = false;

    // The colon is translated: some languages put a blank before it.
    appendRow (name, name + juce::translate (":"), tooltip, std::move (editor), rowHeight);
    layoutRows();
}

void PropertyPage::appendRow (const juce::String& name, const juce::String& labelText, const juce::String& tooltip,
                              std::unique_ptr<juce::Component> editor, int rowHeight)
{
    auto label = std::make_unique<SettingsLabel> (name, labelText);

    if (tooltip.isNotEmpty())
        label->setTooltip (tooltip);

    addAndMakeVisible (*editor);
    addAndMakeVisible (*label);
    rows.push_back ({ std::move (editor), std::move (label), rowHeight });
}

int PropertyPage::getPreferredHeight() const
{
    return getNumProperties() * 43 + 10;
}

void PropertyPage::setBoundsSpec (const juce::String& text)
{
    useBoundsSpec = text.isNotEmpty();

    if (useBoundsSpec)
        boundsSpec = vice::BoundsSpec (text);
}

void PropertyPage::layoutRows()
{
    if (rows.empty() || getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto area = useBoundsSpec ? boundsSpec.computeBounds (getLocalBounds())
                                    : juce::Rectangle<int> (10, 10, getWidth() - 20, getHeight() - 20);
    const auto half = area.getWidth() / 2;
    auto y = area.getY();

    for (auto& row : rows)
    {
        const auto labelWidth = row.label->getText().contains ("---") ? 0 : half;
        const auto rowHeight = row.height + 20;

        row.label->setBounds (area.getX(), y, labelWidth, rowHeight);

        const juce::Rectangle<int> editorArea (area.getX() + labelWidth, y + 6, area.getWidth() - labelWidth, row.height);

        if (editorArea.getWidth() > 0)
            placeEditor (*row.editor, editorArea, labelWidth > 0);

        y += rowHeight + 3;
    }
}

void PropertyPage::placeEditor (juce::Component& editor, juce::Rectangle<int> area, bool hasLabel) const
{
    // A list takes the whole area; an editor without a size yet does too, or it would never show.
    if (dynamic_cast<juce::ComboBox::Listener*> (&editor) != nullptr || editor.getWidth() <= 0 || editor.getHeight() <= 0)
    {
        editor.setBounds (area);
        return;
    }

    editor.setBoundsToFit (area, hasLabel ? juce::Justification::centredRight : juce::Justification::centred, false);
}

} // namespace settings
