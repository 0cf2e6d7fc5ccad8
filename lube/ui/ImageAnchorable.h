#pragma once

#include "lube/ui/Anchorable.h"
#include "lube/ui/ImageList.h"

namespace lube
{

/** An anchorable drawn from a list of images, one per anchor state (0 to 3). The name and the
    description are left to the class that uses it. */
class ImageAnchorable : public virtual Anchorable
{
public:
    /** Replaces the images; the previous ones are released. */
    void setImages (ImageList newImages);

    /** Image i of the list, or an invalid image when the list has none at i. */
    juce::Image getImage (size_t i) const;

    /** Releases every image and the list's storage. */
    void clearImages();

    /** Draws the state's image scaled uniformly to fit the area and centred in it; nothing for a
        state that has no image. */
    void paintAnchor (juce::Graphics& g, const juce::Rectangle<int>& area, int state) override;

private:
    ImageList images;

    JUCE_LEAK_DETECTOR (ImageAnchorable)
};

} // namespace lube
