/*
 * Shows rows that the browser skin builds from a cell template, while a derived list supplies the
 * values and carries out sorting, filtering and searching. setCellTemplate builds one row that is
 * never filled, templateRoot, and reads the keys, scripts and fixed height from it; the rows on
 * screen are built from the same text when the ListBox asks for them. Choices in the bar are
 * turned into columns and conditions for the derived list's virtual methods. The setters come
 * first, then attachToView, which makes this object the ListBox's model.
 */
#include "samples/TemplateListBoxComponent.h"

#include "samples/BrowserSkin.h"

namespace samples
{

namespace template_list_box_cpp
{
const juce::Colour baseColour (0xff323232);
const juce::Colour white (0xffffffff);

juce::StringArray splitAt (const juce::String& text, const char* breakCharacters)
{
    // Separators inside double quotes do not split, and the quotes stay in the token: "a:b":c
    // split at the colon gives "a:b" and c. An empty text gives no tokens.
    return juce::StringArray::fromTokens (text, breakCharacters, "\"");
}

void colourCombo (juce::ComboBox& combo)
{
    combo.setColour (juce::ComboBox::backgroundColourId, baseColour);
    combo.setColour (juce::ComboBox::textColourId, white);
    combo.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff444444));
    combo.setColour (juce::ComboBox::buttonColourId, juce::Colour (0xff444444));
    combo.setColour (juce::ComboBox::arrowColourId, white);
}

} // namespace template_list_box_cpp

using namespace template_list_box_cpp;

TemplateListBoxComponent::TemplateListBoxComponent (const juce::String& sourceName, int sortWidth, int filterWidth)
    : scriptSourceName (sourceName), sortComboWidth (sortWidth), filterComboWidth (filterWidth),
      listBox (std::make_unique<juce::ListBox> ("list", nullptr))
{
    const auto outline = baseColour.brighter (0.1f), focusedOutline = baseColour.brighter (0.2f);
    searchField.setColour (juce::TextEditor::backgroundColourId, baseColour);
    searchField.setColour (juce::TextEditor::textColourId, white);
    searchField.setColour (juce::CaretComponent::caretColourId, white);
    searchField.setColour (juce::TextEditor::highlightedTextColourId, white);
    searchField.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xff146fe1));
    searchField.setColour (juce::TextEditor::outlineColourId, outline);
    searchField.setColour (juce::TextEditor::focusedOutlineColourId, focusedOutline);
    searchField.setTextToShowWhenEmpty (TRANS ("Search"), juce::Colour (0xffd3d3d3));
    searchField.addListener (this);
    clearButton.onClick = [this] { searchField.setText ({}, true); };
    colourCombo (sortCombo);
    colourCombo (filterCombo);
    sortCombo.addListener (this);
    filterCombo.addListener (this);

    addAndMakeVisible (*listBox);
    addAndMakeVisible (searchField);
    addAndMakeVisible (clearButton);
    addAndMakeVisible (sortCombo);
    addChildComponent (filterCombo);
}

TemplateListBoxComponent::~TemplateListBoxComponent()
{
    // A queued handleAsyncUpdate would use the list box that is destroyed below.
    cancelPendingUpdate();
    // The derived part that answers the list is gone already.
    listBox->setModel (nullptr);
    listBox.reset();
}

void TemplateListBoxComponent::addListener (Listener* listener)
{
    if (listener == nullptr || std::find (listeners.begin(), listeners.end(), listener) != listeners.end())
        return;
    listeners.push_back (listener);
    listener->listSelectionChanged (*this);
}

void TemplateListBoxComponent::removeListener (Listener* listener)
{
    std::erase (listeners, listener);
}

void TemplateListBoxComponent::setCellTemplate (const juce::String& text)
{
    cellTemplate = text;
    templateRoot = buildRow (true);
    templateKeys.clear();

    if (templateRoot != nullptr)
    {
        templateKeys = templateRoot->getTemplateKeys();
        // getTemplateKeys leaves the scripts out, so their placeholders are added here; otherwise
        // readRowValues would not read the values the scripts need.
        extractPlaceholderKeys (templateRoot->getClickScript(), templateKeys);
        extractPlaceholderKeys (templateRoot->getDoubleClickScript(), templateKeys);
    }

    triggerAsyncUpdate();
}

void TemplateListBoxComponent::setSortColumns (const juce::StringArray& entries)
{
    sortEntries.clear();
    sortCombo.clear (juce::dontSendNotification);
    int id = 1;

    for (const auto& entry : entries)
    {
        const auto tokens = splitAt (entry, ":");

        if (tokens.isEmpty())
            continue;

        // sortEntries grows in step with the combo, so that an item's index finds its entry.
        // Title:name as the first entry gives Title ASC with id 1 and name ASC at index 0, then
        // Title DESC with id 2 and name DESC at index 1.
        const auto& column = tokens.size() >= 2 ? tokens[1] : tokens[0];
        sortCombo.addItem (tokens[0] + " ASC", id);
        sortEntries.add (column + " ASC");
        sortCombo.addItem (tokens[0] + " DESC", id + 1);
        sortEntries.add (column + " DESC");
        id += 2;
    }

    // Selecting the first item leads through comboBoxChanged to sortChosen, so the first column,
    // ascending, becomes the initial order.
    sortCombo.setSelectedId (1, juce::sendNotificationAsync);
}

void TemplateListBoxComponent::setUserFilterableColumns (const juce::StringArray& entries)
{
    filterEntries.clear();
    filterCombo.clear (juce::dontSendNotification);
    int id = 1;

    for (const auto& entry : entries)
    {
        const auto tokens = splitAt (entry, ":");

        if (tokens.isEmpty())
            continue;

        filterCombo.addItem (tokens[0], id++);
        filterEntries.add (tokens[1]);
    }

    filterCombo.setSelectedId (1, juce::sendNotificationAsync);
    filterCombo.setVisible (filterCombo.getNumItems() > 0);
    resized();
}

void TemplateListBoxComponent::setSearchBarVisible (bool visible)
{
    searchBarVisible = visible;
    resized();
}

void TemplateListBoxComponent::attachToView()
{
    // The list asks its model from the start: only the whole list can answer.
    listBox->setModel (this);
    startFollowingView();

    if (templateRoot != nullptr && templateRoot->getFixedHeight() > 0)
    {
        listBox->setRowHeight (juce::jmax (1, templateRoot->getFixedHeight()));
        resized();
    }

    listBox->setVerticalPosition (0.0);
}

juce::String TemplateListBoxComponent::getSelectedValue (const juce::String& key)
{
    const auto row = firstSelectedRow();
    return row >= 0 ? readValue (row, key) : juce::String();
}

std::unique_ptr<TemplateRow> TemplateListBoxComponent::buildRow (bool registerInIndexes)
{
    auto* skin = getBrowserSkin();

    if (skin == nullptr || cellTemplate.isEmpty())
        return {};

    auto row = skin->buildRow (cellTemplate, registerInIndexes);

    // The flag tells two uses apart: the row made with true is only asked about the template,
    // while one made with false goes into the ListBox.
    if (row != nullptr && ! registerInIndexes)
    {
        // Selection, clicks and drags belong to the list; controls inside a row keep theirs.
        row->setInterceptsMouseClicks (false, true);
        row->addComponentListener (this);
    }

    return row;
}

juce::StringPairArray TemplateListBoxComponent::readRowValues (int row)
{
    juce::StringPairArray values (true);

    // Plain values go in first, because the application functions get the whole set to work from;
    // in a single pass a function would miss keys that follow it.
    for (const auto& key : templateKeys)
        if (! isApplicationFunction (key))
            values.set (key, readValue (row, key));

    for (const auto& key : templateKeys)
        resolveApplicationFunction (key, values);

    return values;
}

void TemplateListBoxComponent::fillRow (TemplateRow& templateRow, int row)
{
    const auto values = readRowValues (row);
    // Both results are stored before the test: joined directly with ||, a changed style would skip
    // filling in the values.
    const auto styleChanged = templateRow.setStyleSize (templateRow.getWidth(), templateRow.getHeight());
    const auto textChanged = templateRow.applyTemplateValues (values);

    if (styleChanged || textChanged)
        templateRow.layOut();
}

juce::Component* TemplateListBoxComponent::refreshComponentForRow (int row, bool selected, juce::Component* existing)
{
    auto* templateRow = dynamic_cast<TemplateRow*> (existing);

    // The ListBox may ask for rows below the last one to fill its height. They get no values,
    // since their index lies past the data.
    if (row >= getNumRows())
        return existing != nullptr ? existing : buildRow (false).release();

    if (templateRow == nullptr)
    {
        // The ListBox hands over ownership with each call: the component must be returned or
        // deleted here.
        delete existing;
        templateRow = buildRow (false).release();

        if (templateRow == nullptr)
            return nullptr;
    }

    fillRow (*templateRow, row);
    templateRow->setSelected (selected);
    return templateRow;
}

void TemplateListBoxComponent::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // The ListBox can size a row after refreshComponentForRow has laid it out, so the style
    // follows here. Plain moves, as in scrolling, need no layout.
    if (auto* templateRow = dynamic_cast<TemplateRow*> (&component); templateRow != nullptr && wasResized)
        if (templateRow->setStyleSize (component.getWidth(), component.getHeight()))
            templateRow->layOut();
}

void TemplateListBoxComponent::runRowScript (const juce::String& script, int row)
{
    // The qualified name skips a derived override of readRowValues, so scripts get the base
    // class's values even when a list changes what its rows show.
    if (auto* skin = getBrowserSkin(); skin != nullptr && script.isNotEmpty())
        skin->runScript (script, TemplateListBoxComponent::readRowValues (row), scriptSourceName);
}

void TemplateListBoxComponent::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    if (templateRoot != nullptr)
        runRowScript (templateRoot->getClickScript(), row);
}

void TemplateListBoxComponent::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    if (templateRoot != nullptr)
        runRowScript (templateRoot->getDoubleClickScript(), row);
}

void TemplateListBoxComponent::selectedRowsChanged (int)
{
    // A listener may remove itself (or go) while it is told.
    const auto toTell = listeners;

    // Runs from the newest listener to the oldest. One removed meanwhile is skipped by the search
    // in the live list; one added meanwhile was told by addListener already.
    for (auto it = toTell.rbegin(); it != toTell.rend(); ++it)
        if (std::find (listeners.begin(), listeners.end(), *it) != listeners.end())
            (*it)->listSelectionChanged (*this);
}

void TemplateListBoxComponent::textEditorTextChanged (juce::TextEditor&)
{
    if (searchField.isEmpty())
        timerCallback();
    else
        startTimer (searchDelayMs);
}

void TemplateListBoxComponent::timerCallback()
{
    // A juce::Timer repeats until stopped. This also drops a wait still running when the field is
    // cleared.
    stopTimer();
    searchTextChosen (searchField.getText());
}

void TemplateListBoxComponent::comboBoxChanged (juce::ComboBox* combo)
{
    const auto index = combo->getSelectedItemIndex();

    if (combo == &sortCombo && juce::isPositiveAndBelow (index, sortEntries.size()))
    {
        // The entry ends in the direction word: name ASC gives name and true, name DESC gives name
        // and false. A quoted column may contain blanks.
        const auto tokens = splitAt (sortEntries[index], " ");
        sortChosen (tokens[0], tokens[1] == "ASC");
    }
    else if (combo == &filterCombo && juce::isPositiveAndBelow (index, filterEntries.size()))
    {
        userFilterChosen (splitAt (filterEntries[index], " "));
    }
}

void TemplateListBoxComponent::handleAsyncUpdate()
{
    listBox->updateContent();
    contentUpdated();
}

void TemplateListBoxComponent::resized()
{
    int top = 0;

    if (searchBarVisible)
    {
        // The search field takes what the visible choices leave. A width of 400 with choices of
        // 100 and 80 gives c = 220: the clear button covers 195 to 215, sorting starts at 220 and
        // filtering at 320.
        auto c = getWidth() - (sortCombo.isVisible() ? sortComboWidth : 0) - (filterCombo.isVisible() ? filterComboWidth : 0);
        searchField.setBounds (0, 0, c, barHeight);
        clearButton.setBounds (c - 25, 5, 20, 20);

        if (sortCombo.isVisible())
        {
            sortCombo.setBounds (c, 0, sortComboWidth, barHeight);
            c += sortComboWidth;
        }

        if (filterCombo.isVisible())
            filterCombo.setBounds (c, 0, filterComboWidth, barHeight);

        top = barHeight;
    }
    else
    {
        // Empty bounds hide the bar without touching the visible flags, which the branch above
        // reads to tell whether a choice takes up room.
        for (auto* control : std::initializer_list<juce::Component*> { &searchField, &clearButton, &sortCombo, &filterCombo })
            control->setBounds ({});
    }

    listBox->setBounds (0, top, getWidth(), getHeight() - top);
}

} // namespace samples
