#pragma once

#include "maquillage/widgets/StyleSourceOptionComponent.h"

namespace maquillage
{

class LayoutManager;

/** The rows of one of the layout debug window's lists: the skin's layout sources (each shown
    enabled) or its style sources (each with the layout manager's enable flag). Empty until the
    skin has been loaded once. Message thread. */
class SourceListModel final : public juce::ListBoxModel
{
public:
    enum Kind { layoutSources, styleSources };

    SourceListModel (Kind kind, LayoutManager& manager, StyleSourceOptionComponent::StyleSourceListener& rowListener);

    void setReady (bool isReady) noexcept { ready = isReady; }
    /** The source name of the row; empty past the end (and for the root document). */
    juce::String getSourceName (int row) const;

    int getNumRows() override;
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;

private:
    const Kind kind;
    LayoutManager& layoutManager;
    StyleSourceOptionComponent::StyleSourceListener& listener;
    bool ready = false;

    const juce::StringArray& names() const;
};

} // namespace maquillage
