#pragma once

#include "maquillage/layout/LiveInstanceCount.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** A popup menu row for an option with a picture or a drawing (drawn into a square picture of the
    menu's item height, 14 pixels without one, at the display's scale), painted by the
    look-and-feel like the menu's own rows, with its tick at the left. The text may hold "<end>"
    and a right-hand text. Message thread; owned by its menu. */
class IconItemComponent : public juce::PopupMenu::CustomComponent
{
public:
    IconItemComponent (const juce::String& text, bool enabled, bool ticked, const juce::Image& image,
                       const juce::Drawable* drawable, int iconSize);

    void getIdealSize (int& idealWidth, int& idealHeight) override;
    void paint (juce::Graphics& g) override;

    const juce::Image& getImage() const noexcept { return image; }

    static int getLiveInstanceCount() noexcept { return LiveInstanceCount<IconItemComponent>::getLiveInstanceCount(); }

private:
    juce::Image image;
    std::unique_ptr<juce::DrawableImage> icon;
    bool ticked, enabled;
    int iconSize;
    LiveInstanceCount<IconItemComponent> liveCount;
};

} // namespace maquillage
