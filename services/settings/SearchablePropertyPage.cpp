/*
 * Filters the page's rows by the words in a search box. Typing, resizing and adding a row all end
 * in layoutRows(), which alone decides what is visible, using the text and words kept from the
 * last edit.
 */
#include "services/settings/SearchablePropertyPage.h"

namespace settings
{

SearchablePropertyPage::SearchablePropertyPage()
{
    searchBox.setTextToShowWhenEmpty ("Search", juce::Colour (0xff555555));
    searchBox.addListener (this);
    addAndMakeVisible (searchBox);
}

SearchablePropertyPage::~SearchablePropertyPage()
{
    searchBox.removeListener (this);
}

void SearchablePropertyPage::addProperty (const juce::String& name, const juce::String& tooltip,
                                          std::unique_ptr<juce::Component> editor, int rowHeight)
{
    // Calls appendRow() directly because the base version would lay out with a translated colon in
    // the label.
    appendRow (name, name + ":", tooltip, std::move (editor), rowHeight);
    layoutRows();
}

bool SearchablePropertyPage::matchesFilter (juce::Label& label, juce::Component& component) const
{
    if (filterText.isEmpty())
        return false;

    const auto containsEveryWord = [this] (const juce::String& text)
    {
        // Repeated spaces can leave empty words, which are skipped; a box holding just spaces
        // therefore matches every row.
        for (const auto& word : filterWords)
            if (word.isNotEmpty() && ! text.contains (word))
                return false;

        return true;
    };

    return containsEveryWord (component.getName()) || containsEveryWord (label.getText())
        || containsEveryWord (label.getTooltip());
}

void SearchablePropertyPage::layoutRows()
{
    const auto width = getWidth() - 20;
    auto y = 40;

    for (const auto& row : getRows())
    {
        const auto matches = matchesFilter (*row.label, *row.editor);
        row.label->setVisible (matches);
        row.editor->setVisible (matches);

        if (! matches)
            continue;

        const auto height = juce::jmin (20, row.height);
        row.label->setBounds (10, y, width / 2, height);
        row.editor->setBounds (width / 2, y, width - width / 2, height);
        // Hidden rows use no height. Two matching rows of 43 start at 40 and 83, each drawn 20
        // high.
        y += row.height;
    }
}

void SearchablePropertyPage::resized()
{
    searchBox.setBounds (10, 10, getWidth() - 20, 20);
    layoutRows();
}

void SearchablePropertyPage::textEditorTextChanged (juce::TextEditor&)
{
    // Both fields must be refreshed before the layout, which reads them through matchesFilter().
    filterText = searchBox.getText();
    filterWords.clear();
    filterWords.addTokens (filterText, " \n\r\t", "\"");
    layoutRows();
}

} // namespace settings
