/*
 * Feeds the list box from two vectors it refers to but does not copy, so each call sees their
 * current contents. Row components report back through choose, which passes in-range indexes to
 * the callback.
 */
#include "services/settings/ComboListModel.h"

#include "services/settings/ComboItem.h"

namespace settings
{

ComboListModel::ComboListModel (const std::vector<juce::StringPairArray>& a,
                                const std::vector<juce::StringPairArray>& v,
                                Chosen c)
    : associations (a), videoEffects (v), chosen (std::move (c))
{
}

void ComboListModel::choose (int row, int videoEffect)
{
    if (juce::isPositiveAndBelow (row, (int) associations.size())
        && juce::isPositiveAndBelow (videoEffect, (int) videoEffects.size()))
        chosen (row, videoEffect);
}

int ComboListModel::getNumRows()
{
    return (int) associations.size();
}

juce::Component* ComboListModel::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    if (! juce::isPositiveAndBelow (row, (int) associations.size()))
    {
        delete existing;
        return nullptr;
    }

    // The list box hands over ownership of the existing component, so it must be returned or
    // deleted. The cast gives null for null and for another type, and then a new row item is made.
    auto* item = dynamic_cast<ComboItem*> (existing);

    if (item == nullptr)
    {
        delete existing;
        item = new ComboItem (*this);
    }

    item->show (row, associations[(size_t) row], videoEffects);
    return item;
}

} // namespace settings
