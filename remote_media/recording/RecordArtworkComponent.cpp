#include "remote_media/recording/RecordArtworkComponent.h"

#include "remote_media/recording/RecordDetails.h"

namespace marlowfen_engine
{

RecordArtworkComponent::RecordArtworkComponent (RecordDetails& owner) : dialog (owner)
{
    image.setImagePlacement (juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
    image.setInterceptsMouseClicks (false, false);
    image.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible (image);
}

void RecordArtworkComponent::mouseUp (const juce::MouseEvent&)
{
    dialog.chooseArtwork();
}

} // namespace marlowfen_engine
