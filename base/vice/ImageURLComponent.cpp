#include "base/vice/ImageURLComponent.h"
#include "base/vice/XmlFromOutside.h"
#include "base/vice/PictureFromOutside.h"

#include "base/vice/TextUtilities.h"
#include "base/vice/WebRequest.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace vice
{

namespace image_url_component
{

float scaleOfMainWindow()
{
    auto& desktop = juce::Desktop::getInstance();

    if (desktop.getNumComponents() == 0)
        return 1.0f;

    const auto* display = desktop.getDisplays().getDisplayForRect (desktop.getComponent (0)->getScreenBounds());
    return display != nullptr ? (float) display->scale : 1.0f;
}

juce::int64 cacheKey (const juce::URL& url)
{
    return url.toString (true).hashCode64();
}

std::uint64_t bigEndian16 (const juce::uint8* p) { return (std::uint64_t) ((p[0] << 8) | p[1]); }
std::uint64_t bigEndian32 (const juce::uint8* p) { return (bigEndian16 (p) << 16) | bigEndian16 (p + 2); }

/** Width times height as the picture's header declares them (PNG, GIF and JPEG, the formats JUCE
    decodes); nothing when the header cannot be read. Sides have at most 32 bits, so their product
    always fits. */
std::optional<std::uint64_t> declaredPixels (const juce::MemoryBlock& data)
{
    const auto* p = static_cast<const juce::uint8*> (data.getData());
    const auto size = data.getSize();

    if (size >= 24 && std::memcmp (p, "\x89PNG\r\n\x1a\n", 8) == 0 && std::memcmp (p + 12, "IHDR", 4) == 0)
        return bigEndian32 (p + 16) * bigEndian32 (p + 20);

    if (size >= 10 && std::memcmp (p, "GIF8", 4) == 0)
        return (std::uint64_t) (p[6] | (p[7] << 8)) * (std::uint64_t) (p[8] | (p[9] << 8));

    if (size < 4 || p[0] != 0xff || p[1] != 0xd8)
        return std::nullopt;

    // JPEG: walk the segments up to the first frame header (SOF0 to SOF15, which are not DHT, JPG or DAC).
    for (size_t i = 2; i + 9 <= size && p[i] == 0xff; i += 2 + (size_t) bigEndian16 (p + i + 2))
    {
        const auto marker = p[i + 1];

        if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc)
            return bigEndian16 (p + i + 5) * bigEndian16 (p + i + 7);
    }

    return std::nullopt;
}

} // namespace image_url_component

ImageURLComponent::ImageURLComponent (const juce::String& componentName)
    : juce::ImageComponent (componentName),
      juce::Thread ("ImageURLComponent"),
      displayScale (image_url_component::scaleOfMainWindow())
{
}

ImageURLComponent::~ImageURLComponent()
{
    signalThreadShouldExit();

    {
        // A request waiting on the network is cut off so the thread sees the stop at once.
        const juce::ScopedLock sl (lock);

        if (activeRequest != nullptr)
            activeRequest->cancel();
    }

    stopThread (10000);

    {
        // Pairs with the loader's last use of the lock, so its members are done with before they go.
        const juce::ScopedLock sl (lock);
    }

    stopTimer();
    cancelPendingUpdate();
}

void ImageURLComponent::setURL (const juce::URL& newURL, const juce::String& headers)
{
    if (newURL == url)
        return;

    stopTimer();

    {
        const juce::ScopedLock sl (lock);
        url = newURL;
        extraHeaders = headers;
    }

    const auto cached = juce::ImageCache::getFromHashCode (image_url_component::cacheKey (newURL));
    setImage (cached);

    if (cached.isNull())
    {
        startTimer (50);
        startLoader();
    }

    repaint();
}

void ImageURLComponent::reload()
{
    if (! url.isEmpty())
        startLoader();
}

void ImageURLComponent::startLoader()
{
    {
        // A loader that is running picks up the new URL at the end of its pass.
        const juce::ScopedLock sl (lock);

        if (loading)
            return;

        loading = true;
    }

    // A loader that has just decided to finish may still be returning.
    waitForThreadToExit (10000);
    startThread();
}

bool ImageURLComponent::isLoading() const
{
    const juce::ScopedLock sl (lock);
    return loading;
}

float ImageURLComponent::getImageAspectRatio() const
{
    // The picture shown, whether the loader fetched it or the cache had it.
    const auto& image = getImage();
    return image.getHeight() > 0 ? (float) image.getWidth() / (float) image.getHeight() : 0.0f;
}

void ImageURLComponent::paintOverChildren (juce::Graphics& g)
{
    if (isTimerRunning())
        getLookAndFeel().drawSpinningWaitAnimation (g, findColour (juce::Label::textColourId), 0, 0, getWidth(), getHeight());
}

void ImageURLComponent::handleAsyncUpdate()
{
    juce::Image image;

    {
        const juce::ScopedLock sl (lock);
        image = loadedImage;
    }

    const auto ended = ! isLoading();

    if (ended)
        stopTimer();

    setImage (image);
    repaint();

    if (ended && onLoadEnded != nullptr)
        onLoadEnded (image.isValid());
}

void ImageURLComponent::timerCallback()
{
    if (! isLoading())
        stopTimer();

    repaint();
}

void ImageURLComponent::run()
{
    for (;;)
    {
        juce::URL source;
        juce::String headers;

        {
            const juce::ScopedLock sl (lock);
            source = url;
            headers = extraHeaders;
        }

        auto image = load (source, headers);

        {
            const juce::ScopedLock sl (lock);
            loadedImage = image;
        }

        triggerAsyncUpdate();

        if (image.isValid())
            juce::ImageCache::addImageToCache (image, image_url_component::cacheKey (source));

        // Deciding to finish under the lock that setURL takes, so that no new URL is left unloaded.
        const juce::ScopedLock sl (lock);

        if (threadShouldExit() || url == source)
        {
            loading = false;
            break;
        }
    }

    triggerAsyncUpdate();
}

juce::Image ImageURLComponent::load (const juce::URL& source, const juce::String& headers)
{
    juce::MemoryOutputStream data;

    if (! fetch (source, headers, data))
        return {};

    try
    {
        // Only the address without its parameters tells an SVG picture, and only in lower case.
        if (source.toString (false).endsWith ("svg"))
            return renderSvg (data.getMemoryBlock());

        // Decoders allocate what the header declares: a small file may declare a gigantic picture.
        const auto pixels = image_url_component::declaredPixels (data.getMemoryBlock());

        if (pixels.value_or (0) == 0 || *pixels > (std::uint64_t) maximumPictureSide * maximumPictureSide)
            return {};

        return loadPictureFromOutside (data.getData(), data.getDataSize());
    }
    catch (...)
    {
        // A picture too large to decode shows nothing; nothing may leave this thread.
        return {};
    }
}

bool ImageURLComponent::fetch (const juce::URL& source, const juce::String& headers, juce::MemoryOutputStream& data)
{
    auto address = source;

    // Redirects are followed here, one by one, so that a picture asked for over https never arrives
    // over plain http.
    for (int redirects = 0; redirects <= maximumRedirects; ++redirects)
    {
        auto request = createWebRequest (address, headers, 5000);

        if (request == nullptr)
            return false;

        request->withNumRedirectsToFollow (0);

        {
            const juce::ScopedLock sl (lock);

            if (threadShouldExit())
                return false;

            activeRequest = request.get();
        }

        const auto received = connectWebRequest (*request) && read (*request, data);
        const auto next = received ? juce::URL() : findRedirectTarget (address, *request);

        {
            const juce::ScopedLock sl (lock);
            activeRequest = nullptr;
        }

        if (received)
            return true;

        if (next.isEmpty() || (address.getScheme().equalsIgnoreCase ("https") && ! next.getScheme().equalsIgnoreCase ("https")))
            return false;

        address = next;
    }

    return false;
}

bool ImageURLComponent::read (juce::WebInputStream& in, juce::MemoryOutputStream& data)
{
    char buffer[8192];

    while (! in.isExhausted())
    {
        const auto count = in.read (buffer, (int) sizeof (buffer));

        if (count < 0 || in.isError() || threadShouldExit())
            return false;

        data.write (buffer, (size_t) count);

        if (data.getDataSize() > (size_t) maximumPictureBytes)
            return false;
    }

    return ! in.isError();
}

juce::Image ImageURLComponent::renderSvg (const juce::MemoryBlock& data) const
{
    const auto xml = parseXmlFromOutside (*textFromOutside (static_cast<const char*> (data.getData()), data.getSize(),
                                                       InvalidUtf8::replace));

    if (xml == nullptr)
        return {};

    const auto drawable = juce::Drawable::createFromSVG (*xml);

    if (drawable == nullptr)
        return {};

    const auto bounds = drawable->getDrawableBounds();
    const auto width = juce::roundToInt (bounds.getWidth() * displayScale);
    const auto height = juce::roundToInt (bounds.getHeight() * displayScale);

    if (width <= 0 || height <= 0 || width > maximumPictureSide || height > maximumPictureSide)
        return {};

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    drawable->drawWithin (g, { 0.0f, 0.0f, bounds.getWidth() * displayScale, bounds.getHeight() * displayScale },
                          juce::RectanglePlacement::centred, 1.0f);
    return image;
}

} // namespace vice
