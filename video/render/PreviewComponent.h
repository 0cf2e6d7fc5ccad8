#pragma once

#include "video/render/PreviewImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace video
{

/** Shows the renderer's preview inside the user interface: while it is showing it asks for the
    preview's pictures and repaints when a new one has come, at most 30 times a second; hidden, it
    lets the renderer stop reading them back. The picture is scaled to fit, centred, on black.
    Message thread; the image must outlive the component. */
class PreviewComponent : public juce::Component, private juce::Timer
{
public:
    explicit PreviewComponent (PreviewImage& image);
    ~PreviewComponent() override;

    void paint (juce::Graphics& g) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;

    /** Told whenever the preview comes on screen or leaves it, also when a parent is shown or
        hidden, which the component itself is not told of. */
    std::function<void (bool showing)> onShowingChanged;

    /** The serial of the picture last painted (tests and diagnostics). */
    int getPaintedSerial() const noexcept { return paintedSerial; }

private:
    void timerCallback() override;
    void followShowing();

    class ShowingWatcher;

    PreviewImage& image;
    juce::Image picture;
    int paintedSerial = 0;
    bool wasShowing = false;
    std::unique_ptr<ShowingWatcher> watcher;
};

} // namespace video
