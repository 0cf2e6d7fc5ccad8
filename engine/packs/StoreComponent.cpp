/*
 * Fills the window's content with a single pack list. The list is built in the initialiser list
 * because setSize() calls resized() at once, which reaches through it; a chosen tab is kept and
 * handed to the panel.
 */
#include "engine/packs/StoreComponent.h"

#include "engine/packs/StorePackList.h"

namespace marlowfen_engine
{

StoreComponent::StoreComponent (Store& store, PreviewPad* previewPad, bool videoProduct)
    : pages (vice::SlidingPanelComponent::backToFirstHeader), list (std::make_unique<StorePackList> (store, previewPad, videoProduct))
{
    setSize (600, 640);
    addAndMakeVisible (*list);
    resized();
}

StoreComponent::~StoreComponent() = default;

void StoreComponent::showTab (int index)
{
    if (index == currentTab)
        return;

    currentTab = index;
    pages.showPanel (index);
}

void StoreComponent::resized()
{
    list->setBounds (getLocalBounds());
}

} // namespace marlowfen_engine
