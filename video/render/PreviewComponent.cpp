#include "video/render/PreviewComponent.h"

namespace video
{

PreviewComponent::PreviewComponent (PreviewImage& previewImage) : image (previewImage)
{
    setOpaque (true);
}

PreviewComponent::~PreviewComponent()
{
    image.setWanted (false);
}

void PreviewComponent::visibilityChanged()
{
    followShowing();
}

void PreviewComponent::parentHierarchyChanged()
{
    followShowing();
}

void PreviewComponent::followShowing()
{
    const bool showing = isShowing();
    image.setWanted (showing);
    if (showing)
        startTimerHz (30);
    else
        stopTimer();
}

void PreviewComponent::timerCallback()
{
    if (image.getSerial() == paintedSerial)
        return;
    paintedSerial = image.getSerial();
    picture = image.get();
    repaint();
}

void PreviewComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    if (picture.isValid())
        g.drawImageWithin (picture, 0, 0, getWidth(), getHeight(), juce::RectanglePlacement::centred);
}

} // namespace video
