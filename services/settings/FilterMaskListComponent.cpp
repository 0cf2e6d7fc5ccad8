#include "services/settings/FilterMaskListComponent.h"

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
    std::vector<juce::StringPairArray> list;
    const auto root = juce::XmlDocument::parse (text);

    if (root == nullptr || ! root->hasTagName ("transitions"))
        return list;

    for (auto* element : root->getChildWithTagNameIterator ("transition"))
    {
        juce::StringPairArray attributes (false);

        for (int i = 0; i < element->getNumAttributes(); ++i)
            attributes.set (element->getAttributeName (i), element->getAttributeValue (i));

        list.push_back (attributes);
    }

    return list;
}

juce::String FilterMaskListComponent::writeDocument (const std::vector<juce::StringPairArray>& list)
{
    juce::XmlElement root ("transitions");

    for (const auto& transition : list)
    {
        auto* element = root.createNewChildElement ("transition");

        for (const auto* name : { "friendlyName", "uri", "selected", "icon" })
            element->setAttribute (name, transition[name]);
    }

    juce::XmlElement::TextFormat format;   // an XML header, no DTD, several lines
    format.lineWrapLength = 60;
    return root.toString (format);
}

void FilterMaskListComponent::refreshFromValue()
{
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
        toggle = new filter_mask_list::RowToggle ([this] (juce::Button& b) { rowToggled (b); });
    }

    const auto& transition = transitions[(size_t) row];
    toggle->setButtonText (transition["friendlyName"]);
    toggle->setToggleState (filter_mask_list::isSelected (transition), juce::dontSendNotification);
    return toggle;
}

void FilterMaskListComponent::rowToggled (juce::Button& toggle)
{
    const auto name = toggle.getButtonText();
    const bool ticked = toggle.getToggleState();
    const auto tickedCount = std::count_if (transitions.begin(), transitions.end(), filter_mask_list::isSelected);

    // One transition always stays active: the last one cannot be unticked.
    if (! ticked && tickedCount <= 1)
    {
        toggle.setToggleState (true, juce::dontSendNotification);
        writeBack();
        return;
    }

    for (auto& transition : transitions)
        if (transition["friendlyName"] == name)
            transition.set ("selected", ticked ? "1" : "0");

    writeBack();
}

void FilterMaskListComponent::buttonClicked (juce::Button* button)
{
    if (button == &reset)
    {
        value.setString ("reload");
        return;
    }

    for (size_t i = 0; i < transitions.size(); ++i)
        transitions[i].set ("selected", button == &selectAll || i == 0 ? "1" : "0");

    writeBack();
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
    reset.setBounds (buttons);
}

} // namespace settings
