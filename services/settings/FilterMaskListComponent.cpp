/*
 * Edits a list of named transitions held as XML text in one string setting. A refresh parses the
 * text into the transitions vector, from which the list box builds its row toggles. Clicks change
 * the vector, and writeBack then stores the whole document again. The vector is thus the working
 * copy between the value and the rows, and has to be current before the list box is updated.
 */
#include "services/settings/FilterMaskListComponent.h"

#include "services/settings/XmlListDocument.h"

namespace settings
{

namespace filter_mask_list
{

/** A row's toggle: knows its transition's name and tells the list when clicked. */
class RowToggle : public juce::ToggleButton
{
public:
    explicit RowToggle (std::function<void (juce::Button&)> onToggle) : toggled (std::move (onToggle))
    {
        onClick = [this] { toggled (*this); };
    }

private:
    std::function<void (juce::Button&)> toggled;
};

bool isSelected (const juce::StringPairArray& transition)
{
    // A missing or non-numeric attribute reads as 0 and so counts as not selected.
    return transition["selected"].getIntValue() == 1;
}

} // namespace filter_mask_list

FilterMaskListComponent::FilterMaskListComponent (PropertyValue& v)
    : PropertyComponent (v, listBox)
{
    listBox.setRowHeight (30);
    addAndMakeVisible (listBox);

    for (auto* button : { &selectNone, &selectAll, &reset })
    {
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    refreshFromValue();
    setSize (540, 380);
}

FilterMaskListComponent::~FilterMaskListComponent()
{
    for (auto* button : { &selectNone, &selectAll, &reset })
        button->removeListener (this);
}

std::vector<juce::StringPairArray> FilterMaskListComponent::readDocument (const juce::String& text)
{
    // A null root stands for text that could not be taken as a transitions document, and gives an
    // empty list.
    const auto root = xml_list_document::parse (text, "transitions");
    return root == nullptr ? xml_list_document::Entries() : xml_list_document::read (*root, "transition");
}

juce::String FilterMaskListComponent::writeDocument (const std::vector<juce::StringPairArray>& list)
{
    juce::XmlElement root ("transitions");
    xml_list_document::write (root, "transition", list, { "friendlyName", "uri", "selected", "icon" });
    return xml_list_document::toText (root);
}

void FilterMaskListComponent::refreshFromValue()
{
    // Comes before updateContent, which asks for the row count and the row components again.
    transitions = readDocument (value.getString());
    listBox.updateContent();
    listBox.repaint();
    takeEnabledFlag();
}

void FilterMaskListComponent::writeBack()
{
    value.setString (writeDocument (transitions));
}

int FilterMaskListComponent::getNumRows()
{
    return (int) transitions.size();
}

// The list box hands over its old row component: it must be either returned for reuse or deleted
// here, and the returned one belongs to the list box.
juce::Component* FilterMaskListComponent::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    if (row < 0 || row >= (int) transitions.size())
    {
        delete existing;
        return nullptr;
    }

    auto* toggle = dynamic_cast<filter_mask_list::RowToggle*> (existing);

    if (toggle == nullptr)
    {
        delete existing;
        // The callback carries no row number, so a toggle can be reused for another row once its
        // text and state are set below.
        toggle = new filter_mask_list::RowToggle ([this] (juce::Button& b) { rowToggled (b); });
        toggle->setLookAndFeel (&rowLookAndFeel);
    }

    const auto& transition = transitions[(size_t) row];
    toggle->setButtonText (transition["friendlyName"]);
    // Silent, because a notification would run rowToggled and write the value during a mere
    // refresh.
    toggle->setToggleState (filter_mask_list::isSelected (transition), juce::dontSendNotification);
    return toggle;
}

void FilterMaskListComponent::rowToggled (juce::Button& toggle)
{
    const auto name = toggle.getButtonText();
    const bool ticked = toggle.getToggleState();
    // Counts the stored states, which do not include this click yet: unticking the last ticked row
    // arrives here with ticked false and a count of 1.
    const auto tickedCount = std::count_if (transitions.begin(), transitions.end(), filter_mask_list::isSelected);

    // One transition always stays active: the last one cannot be unticked.
    if (! ticked && tickedCount <= 1)
    {
        toggle.setToggleState (true, juce::dontSendNotification);
        writeBack();
        return;
    }

    // Matched by name, so entries with the same friendlyName change together.
    for (auto& transition : transitions)
        if (transition["friendlyName"] == name)
            transition.set ("selected", ticked ? "1" : "0");

    writeBack();
}

void FilterMaskListComponent::buttonClicked (juce::Button* button)
{
    if (button == &reset)
    {
        // The list is left alone and not written, since writeBack would overwrite the request just
        // placed in the value.
        value.setString ("reload");
        return;
    }

    // The first entry is ticked in both cases: with three transitions, "Select None" gives 1, 0, 0
    // and "Select All" gives 1, 1, 1.
    for (size_t i = 0; i < transitions.size(); ++i)
        transitions[i].set ("selected", button == &selectAll || i == 0 ? "1" : "0");

    writeBack();
    // The row toggles still show their old states until the list is refreshed.
    refreshFromValue();
}

void FilterMaskListComponent::resized()
{
    auto area = getLocalBounds();
    auto buttons = area.removeFromBottom (20);
    listBox.setBounds (area);

    const int width = buttons.getWidth() / 3;
    selectNone.setBounds (buttons.removeFromLeft (width));
    selectAll.setBounds (buttons.removeFromLeft (width));
    // Takes the rest, including pixels lost in the division: a width of 541 gives 180, 180 and
    // 181.
    reset.setBounds (buttons);
}

} // namespace settings
