/*
 * Shows one still from a media file, chosen by a path that arrives as a control value and a
 * position that arrives as a method call. Either one restarts a settling timer, so rapid changes
 * do not each cost an extraction. extractNow then makes the picture with the StillMaker, paint
 * shows it and the "save" method writes it out as PNG.
 */
#include "video/core/VideoImagePickerComponent.h"

#include "maquillage/layout/ComponentPlugin.h"
#include "maquillage/layout/LayoutComponentFactory.h"
#include "maquillage/layout/LayoutManager.h"
#include "video/media/ImageExtractor.h"

#include <atomic>
#include <cmath>

namespace video
{

namespace video_image_picker
{
std::atomic<int> liveCount { 0 };

// 12.5 seconds is passed as 12500; a position of 0.25 of the length arrives with seconds at -1, so
// -1 goes through and the fraction counts.
juce::Image extractStill (const juce::String& uri, double seconds, double fraction)
{
    // The extractor takes milliseconds, a negative time meaning the fraction.
    return ImageExtractor().getStillImage (uri.toStdString(), seconds >= 0.0 ? seconds * 1000.0 : -1.0, fraction);
}

void install (maquillage::LayoutComponentFactory& factory)
{
    factory.addPlugin (std::make_unique<maquillage::ComponentPluginImplementation<VideoImagePickerComponent>>());
}
} // namespace video_image_picker

VideoImagePickerComponent::VideoImagePickerComponent (StillMaker maker)
    : makeStill (maker ? std::move (maker) : StillMaker (video_image_picker::extractStill))
{
    video_image_picker::liveCount.fetch_add (1);
}

VideoImagePickerComponent::~VideoImagePickerComponent()
{
    // Stopped first, so that no callback can reach an object being destroyed.
    stopTimer();
    video_image_picker::liveCount.fetch_sub (1);
}

int VideoImagePickerComponent::getLiveCount() noexcept
{
    return video_image_picker::liveCount.load();
}

void VideoImagePickerComponent::registerWithSkin()
{
    // Covers factories made later; the one that already exists is served below, without creating a
    // layout manager just for this.
    maquillage::LayoutComponentFactory::addPluginInstaller (&video_image_picker::install);
    if (auto* layout = maquillage::LayoutManager::getInstanceWithoutCreating())
        video_image_picker::install (layout->getComponentFactory()); // a factory made before: its first tag wins
}

void VideoImagePickerComponent::setControlValue (const control::ControlAddress&, const control::ControlValue& value)
{
    const auto* text = value.getKind() == control::ControlValue::String ? value.getString() : nullptr;
    if (text == nullptr)
        return;
    // The absolute path test comes before juce::File is constructed, which expects an absolute
    // path.
    const bool names = ! text->startsWith ("device://") && ! text->startsWith ("syphon://")
                    && juce::File::isAbsolutePath (*text) && juce::File (*text).existsAsFile();
    // Text that names no existing file clears the source, so a timer still running extracts
    // nothing, while the last picture stays.
    uri = names ? *text : juce::String();
    if (names)
        startTimer (settleMs);
}

void VideoImagePickerComponent::invokeMethod (const juce::String& method, const juce::String& argument)
{
    if (method == "seek" || method == "seekNormal")
    {
        const double value = argument.getDoubleValue();
        if (! std::isfinite (value))
            return;
        // Setting one position resets the other to -1, so the latest seek decides. Text that is
        // not a number reads as 0, the start.
        seekSeconds = method == "seek" ? value : -1.0;
        seekNormal = method == "seekNormal" ? value : -1.0;
        startTimer (settleMs);
    }
    else if (method == "save")
        save (argument);
}

void VideoImagePickerComponent::extractNow()
{
    stopTimer();
    // Both at -1 means that no position has been chosen.
    if ((seekSeconds == -1.0 && seekNormal == -1.0) || uri.isEmpty())
        return;
    image = makeStill (uri, seekSeconds, seekNormal);
    repaint();
}

void VideoImagePickerComponent::save (const juce::String& path) const
{
    if (! image.isValid() || ! juce::File::isAbsolutePath (path))
        return;
    const juce::File file (path);
    // juce::FileOutputStream appends to an existing file, so the old one has to go or the new PNG
    // would land behind its data.
    file.deleteFile();
    juce::FileOutputStream stream (file, 0x8000);
    if (stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream))
        stream.flush();
}

void VideoImagePickerComponent::paint (juce::Graphics& g)
{
    // The picture keeps its proportions, so black shows beside it: 1920x1080 in a 400x400
    // component is drawn at 400x225.
    g.fillAll (juce::Colours::black);
    if (image.isValid())
        g.drawImageWithin (image, 0, 0, getWidth(), getHeight(), juce::RectanglePlacement::centred);
}

} // namespace video
