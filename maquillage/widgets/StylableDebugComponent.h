#pragma once

#include "maquillage/layout/ComponentAdditionalBehaviour.h"
#include "maquillage/layout/LayoutColor.h"
#include "maquillage/layout/LiveInstanceCount.h"

namespace maquillage
{

/** The plain stand-in for a "block" whose style sets "debug": a filled box showing its name and
    size in the middle and its name in each corner, so a skin author can lay a screen out before
    its artwork exists. Without a background colour it takes a new random colour at every paint,
    which shows how often it repaints. Message thread only. */
class StylableDebugComponent : public juce::Component,
                               public ComponentAdditionalBehaviour,
                               private LiveInstanceCount<StylableDebugComponent>
{
public:
    StylableDebugComponent() = default;

    /** The colour of the next paint: the block colour, or a random one when none is set. */
    juce::Colour getPaintColour() const;
    const LayoutColor& getBlockColour() const noexcept { return blockColour; }

    using LiveInstanceCount<StylableDebugComponent>::getLiveInstanceCount;

    // ComponentAdditionalBehaviour
    juce::String getTagName() const override { return "debug-block"; }
    void applyStyle (const LayoutComponentStyle& style, SkinSource* source, bool repaintNow) override;
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* source,
                     GuiActionManager* manager, const juce::XmlElement* element) override;
    void setBackgroundColour (juce::String colour) override;

    // juce::Component
    void paint (juce::Graphics& g) override;

private:
    LayoutColor blockColour;

    JUCE_DECLARE_NON_COPYABLE (StylableDebugComponent)
};

} // namespace maquillage
