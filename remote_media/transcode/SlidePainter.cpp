#include "remote_media/transcode/SlidePainter.h"

#include <map>
#include <mutex>

namespace transcode
{

namespace slide_painter
{
/** JUCE's typefaces load their glyphs lazily into tables they keep without a lock of their own, and
    the fonts of the interface share one typeface per face. The slides draw with typefaces of their
    own, which no other thread touches, and conversions running side by side lay out and draw their
    text one at a time. */
std::mutex& textLock()
{
    static std::mutex lock;
    return lock;
}

/** The slides' own typeface of the default sans-serif face; under textLock. */
juce::Font slideFont (float height, int style)
{
    static std::map<int, juce::Typeface::Ptr> typefaces;
    auto& typeface = typefaces[style];

    if (typeface == nullptr)
        typeface = juce::Font::getDefaultTypefaceForFont (juce::Font (height, style)); // a new one each call

    return juce::Font (typeface).withHeight (height);
}
} // namespace slide_painter

void SlidePainter::paintBlack (juce::Image& frame)
{
    frame.clear (frame.getBounds(), juce::Colours::black);
}

juce::String SlidePainter::captionOf (const remote_media::TracklistEntry& entry)
{
    auto caption = entry.artist;

    if (entry.title.isNotEmpty())
        caption << (caption.isNotEmpty() ? "\n" : "") << entry.title;

    return caption;
}

void SlidePainter::paintEntry (juce::Image& frame, const remote_media::TracklistEntry& entry)
{
    const auto w = frame.getWidth(), h = frame.getHeight();
    const auto fontHeight = (float) juce::roundToInt (h * 0.125);
    const auto right = entry.artist.isEmpty() ? w : juce::roundToInt (w / 3.0);
    const auto margin = juce::roundToInt (w / 25.0);

    paintBlack (frame);
    juce::Graphics g (frame);

    // Any artwork, however large, is scaled to fit its area.
    if (entry.artwork.isValid() && right > 2 * margin)
        g.drawImage (entry.artwork, juce::Rectangle<int> (margin, 0, right - 2 * margin, h).toFloat(), juce::RectanglePlacement::centred);

    const auto caption = captionOf (entry);

    if (caption.isEmpty() || right >= w)
        return;

    const std::lock_guard<std::mutex> textTurn (slide_painter::textLock());
    juce::AttributedString text;
    text.append (caption, slide_painter::slideFont (fontHeight, juce::Font::plain), juce::Colours::white);
    juce::TextLayout layout;
    layout.createLayout (text, (float) (w - right));
    const auto x = right + (w - right - layout.getWidth()) / 2.0f;
    const auto y = (h - layout.getHeight()) / 2.0f;
    layout.draw (g, { x, y, (float) w - x, (float) h - y });
}

const juce::Image& SlidePainter::closingPicture()
{
    // Made once, on whichever conversion thread first needs it.
    static const juce::Image picture = []
    {
        const std::lock_guard<std::mutex> textTurn (slide_painter::textLock());
        juce::Image image (juce::Image::ARGB, 1920, 1080, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        g.setColour (juce::Colours::grey);
        g.setFont (slide_painter::slideFont (90.0f, juce::Font::plain));
        g.drawText ("Performed with", juce::Rectangle<int> (0, 300, 1920, 140), juce::Justification::centred);
        g.setFont (slide_painter::slideFont (200.0f, juce::Font::bold));
        g.drawText ("Calderwave", juce::Rectangle<int> (0, 460, 1920, 260), juce::Justification::centred);
        return image;
    }();
    return picture;
}

void SlidePainter::paintClosing (juce::Image& frame)
{
    paintBlack (frame);
    juce::Graphics g (frame);
    g.drawImage (closingPicture(), frame.getBounds().toFloat(), juce::RectanglePlacement::centred);
}

} // namespace transcode
