#pragma once

#include "base/core/RefCounted.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vice
{

/** Shows a picture fetched from a web URL (the store's pack artwork and video stills). A picture in
    JUCE's image cache shows at once; otherwise the component's own thread loads it, a spinner turns
    meanwhile, and the picture goes into the cache. SVG pictures are drawn at the display's scale. */
class ImageURLComponent : public core::RefCounted,
                          public juce::ImageComponent,
                          public juce::Thread,
                          public juce::AsyncUpdater,
                          public juce::Timer
{
public:
    explicit ImageURLComponent (const juce::String& componentName);
    /** Stops the loader thread, waiting for it up to 10 s. */
    ~ImageURLComponent() override;

    /** Shows the picture of the URL; the headers go with the request. The same URL again does nothing. */
    void setURL (const juce::URL& newURL, const juce::String& headers);

    /** Fetches the URL again, without the spinner: for a picture that a site serves only some time
        after it was named. Nothing while a fetch runs or without a URL. */
    void reload();

    /** Message thread: called when a fetch has ended, with whether it brought a picture (the
        picture shown is then empty). */
    std::function<void (bool gotPicture)> onLoadEnded;

    /** Width over height of the picture shown; 0 when there is none. */
    float getImageAspectRatio() const;

    void paintOverChildren (juce::Graphics& g) override;

    /** Pictures larger than this (bytes read, or pixels: the area of a square of this side) are not shown. */
    static constexpr int maximumPictureBytes = 32 << 20;
    static constexpr int maximumPictureSide = 8192;
    /** Redirects followed for one picture. */
    static constexpr int maximumRedirects = 5;

private:
    void run() override;
    void handleAsyncUpdate() override;
    void timerCallback() override;

    void startLoader();
    bool isLoading() const;
    juce::Image load (const juce::URL& source, const juce::String& headers);
    /** The answer of the URL, after redirects that keep https to https; false when none arrived. */
    bool fetch (const juce::URL& source, const juce::String& headers, juce::MemoryOutputStream& data);
    bool read (juce::WebInputStream& in, juce::MemoryOutputStream& data);
    juce::Image renderSvg (const juce::MemoryBlock& data) const;

    juce::URL url;
    juce::String extraHeaders;
    juce::Image loadedImage;
    const float displayScale;

    // Guards url, extraHeaders, loadedImage, loading and activeRequest between the two threads.
    juce::CriticalSection lock;
    bool loading = false;
    juce::WebInputStream* activeRequest = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageURLComponent)
};

} // namespace vice
