#pragma once

#include "base/vice/SlidingPanelComponent.h"
#include "engine/packs/StoreListComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace marlowfen_engine
{

class PreviewPad;

/** The store window's content: the list of the product's packs (video packs in the video product,
    sample packs otherwise). */
class StoreComponent : public juce::Component
{
public:
    StoreComponent (Store& store, PreviewPad* previewPad, bool videoProduct);
    ~StoreComponent() override;

    /** Remembers the tab asked for; the store has one page. */
    void showTab (int index);
    int getCurrentTab() const noexcept { return currentTab; }
    StoreListComponent& getList() noexcept { return *list; }

    void resized() override;

private:
    vice::SlidingPanelComponent pages;
    std::unique_ptr<StoreListComponent> list;
    int currentTab = 0;
};

} // namespace marlowfen_engine
