#pragma once

#include "maquillage/layout/ComponentAdditionalBehaviour.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace video
{

/** The skin's "videoImagePickerComponent": one still of the video or image file its control value
    names, at a time in seconds or a fraction of the duration the skin chooses by action ("seek",
    "seekNormal"), shown fitted into the widget; "save" writes the shown still as a PNG file.

    A burst of seeks makes one still, 50 ms after the last. Message thread; making the still may
    wait for the decoder. */
class VideoImagePickerComponent : public juce::Component,
                                  public maquillage::ComponentAdditionalBehaviour,
                                  private juce::Timer
{
public:
    /** Makes a still of the uri at a time in seconds, or at a fraction when the time is negative;
        an invalid image when none can be made. */
    using StillMaker = std::function<juce::Image (const juce::String& uri, double seconds, double fraction)>;

    static constexpr int settleMs = 50;

    /** Without a maker, the still-frame extractor makes the stills. */
    explicit VideoImagePickerComponent (StillMaker maker = {});
    ~VideoImagePickerComponent() override;

    juce::String getTagName() const override { return "videoImagePickerComponent"; }
    /** A text names the file; a device, a shared screen or a missing file names none (the shown
        still stays). Other kinds are ignored. */
    void setControlValue (const control::ControlAddress& address, const control::ControlValue& value) override;
    control::ControlValue getControlValue (const control::ControlAddress&) const override { return {}; }
    void invokeMethod (const juce::String& method, const juce::String& argument) override;

    void paint (juce::Graphics& g) override;

    const juce::Image& getImage() const noexcept { return image; }
    const juce::String& getUri() const noexcept { return uri; }
    /** Makes the pending still now (the settling timer's work). */
    void extractNow();

    /** Adds the widget kind to the skin's widget factory (made when missing). */
    static void registerWithSkin();

    static int getLiveCount() noexcept;

private:
    void timerCallback() override { extractNow(); }
    void save (const juce::String& path) const;

    const StillMaker makeStill;
    juce::Image image;
    double seekSeconds = -1.0, seekNormal = -1.0;
    juce::String uri;

    JUCE_DECLARE_NON_COPYABLE (VideoImagePickerComponent)
};

} // namespace video
