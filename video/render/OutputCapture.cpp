#include "video/render/OutputCapture.h"

#include <OGRE/OgreRenderSystem.h>
#include <OGRE/OgreRenderTarget.h>
#include <OGRE/OgreRoot.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

namespace video
{

bool OutputCapture::read (Ogre::RenderTarget& target, Order order)
{
    const int targetWidth = (int) target.getWidth(), targetHeight = (int) target.getHeight();
    if (targetWidth < 1 || targetHeight < 1)
        return false;
    fitTo (targetWidth, targetHeight);

    // The target's framebuffer: its own object for a render texture, the default one for a window.
    Ogre::Root::getSingleton().getRenderSystem()->_setRenderTarget (&target);
    const bool window = ! target.requiresTextureFlipping();
    glReadBuffer (window ? GL_BACK : GL_COLOR_ATTACHMENT0);
    glPixelStorei (GL_PACK_ALIGNMENT, 4); // rows of whole RGBA pixels, packed
    glPixelStorei (GL_PACK_ROW_LENGTH, 0);
    glReadPixels (0, 0, width, height, order == Order::bgra ? GL_BGRA : GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

    // GL gives the bottom row first. Ogre draws a render texture upside down, so its first row
    // is the picture's top already; a window's must be turned over.
    if (window)
        turnRowsOver();
    return true;
}

void OutputCapture::fitTo (int newWidth, int newHeight)
{
    if (newWidth == width && newHeight == height)
        return;
    width = newWidth;
    height = newHeight;
    pixels.assign ((size_t) width * (size_t) height * 4, 0);
    spareRow.assign ((size_t) width * 4, 0);
}

void OutputCapture::turnRowsOver()
{
    const auto rowBytes = spareRow.size();
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
    {
        auto* upper = pixels.data() + (size_t) top * rowBytes;
        auto* lower = pixels.data() + (size_t) bottom * rowBytes;
        std::memcpy (spareRow.data(), upper, rowBytes);
        std::memcpy (upper, lower, rowBytes);
        std::memcpy (lower, spareRow.data(), rowBytes);
    }
}

} // namespace video
