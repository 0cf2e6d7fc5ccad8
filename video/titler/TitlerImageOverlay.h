#pragma once

#include "video/titler/TitlerOverlay.h"

namespace video
{

/** The titler's logo: an image file shown over the outputs, its longer side spanning a share
    (the scale) of the output, placed by the justification, at an opacity. Scale, opacity and
    justification are shared by every image overlay of the program and kept while none exists.
    Render thread only. */
class TitlerImageOverlay : public TitlerOverlay
{
public:
    TitlerImageOverlay();

    /** Shows the picture of the file (an absolute path with an extension); without a picture the
        overlay hides, whatever it was asked. Answers whether there is a picture. */
    bool loadImage (const std::string& path);
    bool hasImage() const noexcept { return hasPicture(); }
    const std::string& getImagePath() const noexcept { return imagePath; }

    void setScale (double scale);
    void setOpacity (double opacity);
    void setJustification (int flags);
    /** The output's size; the frame time is not used. */
    void setViewportSize (double frameSeconds, int width, int height);
    void relayout();

    static void storeScale (double scale);
    static void storeOpacity (double opacity);
    static void storeJustification (int flags);
    static float getScale();
    static float getOpacity();
    static int getJustification();

private:
    std::string imagePath;
    float aspectWidth = 1.0f, aspectHeight = 1.0f;
};

} // namespace video
