/*
 * Shows a picture file centred on a black ground and reports a released mouse button through the
 * callback given at construction.
 */
#include "engine/packs/PackArtworkComponent.h"

#include "base/vice/PictureFromOutside.h"
namespace marlowfen_engine
{

PackArtworkComponent::PackArtworkComponent (std::function<void()> onClick) : clicked (std::move (onClick))
{
    image.setImagePlacement (juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
    // Without this the image, which covers the whole component, would take the clicks and mouseUp
    // would not be called.
    image.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (image);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void PackArtworkComponent::setArtworkFile (const juce::File& file)
{
    // A missing file clears the earlier picture.
    image.setImage (file.existsAsFile() ? vice::loadPictureFileFromOutside (file) : juce::Image());
}

void PackArtworkComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void PackArtworkComponent::resized()
{
    image.setBounds (getLocalBounds());
}

void PackArtworkComponent::mouseUp (const juce::MouseEvent&)
{
    if (clicked)
        clicked();
}

} // namespace marlowfen_engine
