/*
 * Draws a popup menu row with a tick column to the left of its picture and text. The constructor
 * settles on one image, the given picture or else a rendering of the drawable, and wraps it as the
 * icon; getIdealSize and paint then work from that image and the component's name.
 */
#include "maquillage/widgets/IconItemComponent.h"

#include "maquillage/widgets/MenuRowText.h"

namespace maquillage
{

IconItemComponent::IconItemComponent (const juce::String& text, bool isEnabled, bool isTicked, const juce::Image& picture,
                                      const juce::Drawable* drawable, int size)
    : juce::PopupMenu::CustomComponent (true), image (picture), ticked (isTicked), enabled (isEnabled), iconSize (size)
{
    // The name is the row's only store of its text: getIdealSize measures it and paint splits it
    // into left and right parts.
    setName (text);

    if (drawable != nullptr && ! image.isValid())
    {
        const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        const auto scale = display != nullptr ? display->scale : 1.0;
        // The bitmap is made in physical pixels to stay sharp: size 0 falls back to 14, which at
        // scale 2 gives 28, and the drawable then gets the inner 26 by 26. With no display the
        // scale is 1.
        const auto s = juce::jlimit (1, 1024, juce::roundToInt ((iconSize > 0 ? iconSize : 14) * scale));
        image = juce::Image (juce::Image::ARGB, s, s, true);
        juce::Graphics g (image);
        drawable->drawWithin (g, juce::Rectangle<float> (1.0f, 1.0f, (float) s - 2, (float) s - 2),
                              juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
    }

    if (image.isValid())
    {
        icon = std::make_unique<juce::DrawableImage>();
        icon->setImage (image);
    }
}

void IconItemComponent::getIdealSize (int& idealWidth, int& idealHeight)
{
    getLookAndFeel().getIdealPopupMenuItemSize (getName(), false, iconSize, idealWidth, idealHeight);

    if (image.isValid())
        idealWidth += image.getWidth();
}

void IconItemComponent::paint (juce::Graphics& g)
{
    auto& lf = getLookAndFeel();
    const auto parts = MenuRowText::of (getName());
    // Integer arithmetic: a row 20 high gives 25, so the tick box spans 2 to 23 and the rest of
    // the row is drawn from 21.
    const auto shift = getHeight() * 5 / 4;
    const auto highlighted = isItemHighlighted();

    // The highlight is filled here because the look-and-feel draws from the shifted origin and
    // would leave the tick column bare.
    if (highlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (1, 1, getWidth() - 2, getHeight() - 2);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }

    if (ticked)
    {
        const auto fontHeight = lf.getPopupMenuFont().getHeight();
        const auto box = juce::Rectangle<float> (2.0f, getHeight() / 2.0f - fontHeight / 2.0f, (float) shift - 4, fontHeight);
        const auto tick = lf.getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (box, true));
    }

    const juce::Graphics::ScopedSaveState saved (g);
    g.setOrigin (shift - 4, 0);
    // With a picture the look-and-feel is told the row is unticked, which leaves the tick drawn
    // above as the only mark.
    lf.drawPopupMenuItem (g, getLocalBounds(), false, enabled, highlighted, ticked && ! image.isValid(), false, parts.text,
                          parts.rightText, icon.get(), nullptr);
}

} // namespace maquillage
