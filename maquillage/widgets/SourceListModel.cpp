/*
 * Feeds a list box with rows from the layout manager: the kind picks the list of names, read
 * afresh on each call, and the component made for a row reports to the shared listener.
 */
#include "maquillage/widgets/SourceListModel.h"

#include "maquillage/layout/LayoutManager.h"

namespace maquillage
{

SourceListModel::SourceListModel (Kind listKind, LayoutManager& manager, StyleSourceOptionComponent::StyleSourceListener& rowListener)
    : kind (listKind), layoutManager (manager), listener (rowListener)
{
}

const juce::StringArray& SourceListModel::names() const
{
    return kind == layoutSources ? layoutManager.getLayoutFiles() : layoutManager.getStyleFiles();
}

juce::String SourceListModel::getSourceName (int row) const
{
    // StringArray gives an empty string for a row out of range.
    return names()[row];
}

int SourceListModel::getNumRows()
{
    return ready ? names().size() : 0;
}

juce::Component* SourceListModel::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    // The list box hands over ownership of the old component, so a row past the end must delete
    // it.
    if (row >= getNumRows())
    {
        delete existing;
        return nullptr;
    }
    if (existing != nullptr)
        return existing;

    const auto key = getSourceName (row);
    bool enabled = true;
    if (kind == styleSources)
        enabled = layoutManager.isStyleFileEnabled (key);
    auto* option = new StyleSourceOptionComponent (key, enabled);
    option->addListener (&listener);
    return option;
}

} // namespace maquillage
