/*
 * Narrows a controller list to the rows that match the search words and answers row, index and
 * controller lookups from that result. The result holds list indices, not controllers, so
 * setFilter must run again after the list changes, as ControllerListBox does. A new selection
 * updates the tag value and is then broadcast.
 */
#include "mapping/control/ControllerListBoxModel.h"

#include "mapping/control/Row.h"

namespace control
{

ControllerListBoxModel::ControllerListBoxModel (ControllerListBase& controllers) : list (controllers)
{
    setFilter ({});
}

juce::Component* ControllerListBoxModel::refreshComponentForRow (int row, bool selected, juce::Component* existing)
{
    if (row < 0 || row >= rowCount)
        return existing;

    auto* rowComponent = dynamic_cast<Row*> (existing);

    if (rowComponent == nullptr)
    {
        // The list box leaves it to the model to delete a component it does not reuse; for null
        // this does nothing.
        delete existing;
        rowComponent = new Row();
    }

    rowComponent->setController (getController (row));
    rowComponent->setSelected (selected);
    return rowComponent;
}

void ControllerListBoxModel::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    const auto controller = getController (row);

    if (controller != nullptr && ! controller->isBuiltin())
        list.editInfo (*controller, dialogLookAndFeel.get());
}

void ControllerListBoxModel::selectedRowsChanged (int lastRowSelected)
{
    const auto controller = getController (lastRowSelected);
    // Set before the message, which is synchronous: listeners already read the new tag.
    tagValue = controller != nullptr ? controller->getDocument().getId() : 0;
    sendSynchronousChangeMessage();
}

void ControllerListBoxModel::setFilter (const juce::String& text)
{
    words.clear();
    // Quoted text stays one token and keeps its quotes, which matches removes later: "big box" pro
    // gives two words.
    words.addTokens (text, true);
    words.removeEmptyStrings();
    visible.clear();
    rowCount = 0;

    for (int i = 0; i < list.size (true); ++i)
    {
        if (! matches (i))
            continue;

        visible.push_back (i);

        // Only primary controllers become rows. They come first in the list, so with three primary
        // and two secondary matches, visible holds five indices and rows 0 to 2 are the primary
        // ones.
        if (i < list.size (false))
            ++rowCount;
    }
}

bool ControllerListBoxModel::matches (int index) const
{
    if (words.isEmpty())
        return true;

    const auto controller = list.getController (index);

    if (controller == nullptr)
        return false;

    const auto& info = controller->getDocument().getInfo();
    const auto holdsEveryWord = [this] (const juce::String& text)
    {
        for (const auto& word : words)
            if (! text.containsIgnoreCase (word.unquoted()))
                return false;

        return true;
    };

    // One property must hold all the words by itself: a word found in the model and another in the
    // manufacturer make no match.
    for (const auto property : { ControllerInfo::model, ControllerInfo::manufacturer, ControllerInfo::version, ControllerInfo::publisher })
        if (holdsEveryWord (info.getProperty (property)))
            return true;

    return false;
}

int ControllerListBoxModel::getIndexForRow (int row) const
{
    return juce::isPositiveAndBelow (row, (int) visible.size()) ? visible[(size_t) row] : -1;
}

int ControllerListBoxModel::getRowForIndex (int index) const
{
    const auto found = std::find (visible.begin(), visible.end(), index);
    return found != visible.end() ? (int) std::distance (visible.begin(), found) : -1;
}

core::Ref<Controller> ControllerListBoxModel::getController (int row) const
{
    // A row out of range becomes index -1, for which the list gives null.
    return list.getController (getIndexForRow (row));
}

} // namespace control
