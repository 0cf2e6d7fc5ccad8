/*
 * Keeps the request for pictures, the polling timer and the listener's callback in step with
 * whether the preview is on screen. Every change of visibility, parent or peer leads to
 * followShowing, which may run repeatedly for one state. While showing, the timer compares serials
 * and fetches a new picture, which paint draws from the component's own copy of the handle.
 */
#include "video/render/PreviewComponent.h"

#include <utility>

namespace video
{

/** Hears the preview's parents being shown and hidden: JUCE tells only the parent itself (a
    skin's side pane opening inside the window), so the preview would keep its picture off. */
class PreviewComponent::ShowingWatcher : public juce::ComponentMovementWatcher
{
public:
    explicit ShowingWatcher (PreviewComponent& p) : juce::ComponentMovementWatcher (&p), preview (p) {}

    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override { preview.followShowing(); }
    void componentVisibilityChanged() override { preview.followShowing(); }

private:
    PreviewComponent& preview;
};

PreviewComponent::PreviewComponent (PreviewImage& previewImage)
    : image (previewImage), watcher (std::make_unique<ShowingWatcher> (*this))
{
    setOpaque (true);
}

PreviewComponent::~PreviewComponent()
{
    // The watcher goes first, so no change in a parent can ask for pictures again after they are
    // declined below.
    watcher.reset();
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

    // The new state is stored before the callback runs, so a callback that leads back here does
    // not report it twice.
    if (showing != std::exchange (wasShowing, showing) && onShowingChanged != nullptr)
        onShowingChanged (showing);
}

void PreviewComponent::timerCallback()
{
    if (image.getSerial() == paintedSerial)
        return;
    // Noted before the fetch: a picture arriving in between leaves the older serial here, and the
    // next tick fetches again.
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
