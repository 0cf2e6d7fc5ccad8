/*
 * Checks that video::OutputCapture reads a render target back whole, upright and with no more heap
 * use than glReadPixels itself causes. On the render thread the test hands one capture two
 * textures in turn and then a window. For each, expectUprightReadsWithoutHeapUse paints a known
 * picture through Bands, takes the driver's own heap use from driversHeapUsesToRead and holds the
 * capture's reads to that figure. Both measurements share AllocationGuard's counts, so each resets
 * them just before its guarded section.
 */
#include "../core/CoreFixture.h"
#include "HostWindow.h"

#include "tests/support/AllocationGuard.h"
#include "video/render/OutputCapture.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreRenderSystem.h>
#include <OGRE/OgreRenderTexture.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreViewport.h>

#include <GL/gl.h>

namespace video_test
{
namespace output_capture_test
{

using Guard = test_support::AllocationGuard;
using OutputCaptureTest = CoreTest;

/** Render thread: the target shows red above and blue below (two viewports clearing their halves). */
struct Bands
{
    explicit Bands (Ogre::RenderTarget& t) : target (t)
    {
        // The scene stays empty: the camera is there because a viewport takes one, and the picture
        // is the two clear colours alone.
        scene = Ogre::Root::getSingleton().createSceneManager();
        auto* camera = scene->createCamera ("capture test camera");
        const std::pair<float, Ogre::ColourValue> halves[] = { { 0.0f, Ogre::ColourValue::Red }, { 0.5f, Ogre::ColourValue::Blue } };
        int zOrder = 0;
        for (const auto& [top, colour] : halves)
        {
            // Each viewport is half the target high, starting at 0.0 or 0.5. Ogre refuses two
            // viewports of one z-order on a target, hence the running number.
            auto* viewport = target.addViewport (camera, zOrder++, 0.0f, top, 1.0f, 0.5f);
            viewport->setBackgroundColour (colour);
            viewport->setClearEveryFrame (true, Ogre::FBT_COLOUR);
            viewport->setOverlaysEnabled (false);
        }
    }

    ~Bands()
    {
        // The viewports go first, as they refer to the camera, which dies with its scene manager.
        target.removeAllViewports();
        Ogre::Root::getSingleton().destroySceneManager (scene);
    }

    // Not owned: the target must outlive this object, whose destructor still uses it.
    Ogre::RenderTarget& target;
    Ogre::SceneManager* scene = nullptr;
};

/** The heap uses of the GL driver's own read of a freshly drawn frame, the most of a few reads:
    what no read-back can do without. */
int driversHeapUsesToRead (Ogre::RenderTarget& target)
{
    // Made before the counts are reset, so the test's own buffer is not charged to the driver.
    std::vector<unsigned char> pixels ((size_t) target.getWidth() * target.getHeight() * 4);
    int most = 0;
    for (int read = 0; read < 3; ++read)
    {
        // Drawn without swapping, so a window's new frame is still in its back buffer when it is
        // read below.
        target.update (false);
        // glReadPixels reads whatever framebuffer is bound, so the target is bound first; a
        // texture's picture is then in colour attachment 0, a window's in the back buffer.
        Ogre::Root::getSingleton().getRenderSystem()->_setRenderTarget (&target);
        glReadBuffer (target.requiresTextureFlipping() ? GL_COLOR_ATTACHMENT0 : GL_BACK);
        Guard::resetViolations();
        {
            const Guard::ScopedRealTimeSection renderThread;
            glReadPixels (0, 0, (GLsizei) target.getWidth(), (GLsizei) target.getHeight(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        }
        // The count may differ from read to read; the largest is kept so that the allowance is not
        // too tight.
        most = std::max (most, (int) Guard::getViolations (Guard::heapUse));
    }
    return most;
}

/** The red and blue of the capture's pixel at (x, y). */
std::pair<int, int> redAndBlueAt (const video::OutputCapture& capture, int x, int y)
{
    // Rows are packed without padding, four bytes a pixel, row 0 on top: at width 37 the pixel
    // (18, 1) starts at byte (37 + 18) * 4 = 220. The point must lie inside a picture already
    // read.
    const auto* pixel = capture.getPixels() + ((size_t) y * (size_t) capture.getWidth() + (size_t) x) * 4;
    return { pixel[0], pixel[2] };
}

/** Draws the target and reads it three times: each read whole, upright, and with no heap use
    beyond the driver's own. */
void expectUprightReadsWithoutHeapUse (Ogre::RenderTarget& target, video::OutputCapture& capture)
{
    SCOPED_TRACE (target.getName());
    // Lives to the end of this function, so the viewports are off the target before the caller
    // destroys it.
    const Bands bands (target);
    target.update (false);
    ASSERT_TRUE (capture.read (target)); // the first read of a size makes the memory
    const int drivers = driversHeapUsesToRead (target);
    for (int frame = 0; frame < 3; ++frame)
    {
        target.update (false);
        Guard::resetViolations();
        // Carried out of the guarded block so that the assertions, which may use the heap
        // themselves, run after it.
        bool read = false;
        {
            const Guard::ScopedRealTimeSection renderThread;
            read = capture.read (target);
        }
        ASSERT_TRUE (read);
        EXPECT_LE (Guard::getViolations (Guard::heapUse), drivers) << Guard::getReport();
        ASSERT_EQ ((int) target.getWidth(), capture.getWidth());
        ASSERT_EQ ((int) target.getHeight(), capture.getHeight());
        const int x = capture.getWidth() / 2;
        // Both rows lie well off the seam: of 21 rows the halves meet near row 10, and rows 1 and
        // 19 are looked at. A read upside down would give (0, 255) here.
        EXPECT_EQ (std::make_pair (255, 0), redAndBlueAt (capture, x, 1)) << "red on top";
        EXPECT_EQ (std::make_pair (0, 255), redAndBlueAt (capture, x, capture.getHeight() - 2)) << "blue below";
    }
}

TEST_F (OutputCaptureTest, AFrameOfTheSizeReadBeforeIsReadUprightWithNoHeapUseBeyondTheDriversOwn)
{
    const HostWindow host ({ 60, 40, 96, 54 });
    ASSERT_NE (nullptr, host.handle());
    startAndWaitUntilReady();
    onRenderThread ([&] {
        auto& textures = Ogre::TextureManager::getSingleton();
        // One capture serves all three targets, so it has to take a smaller size (37 by 21 after
        // 160 by 90) and then a larger one (96 by 54).
        video::OutputCapture capture;
        EXPECT_EQ (0, capture.getWidth());
        for (const auto& [width, height] : { std::pair (160, 90), std::pair (37, 21) }) // a new size is taken
        {
            auto texture = textures.createManual ("capture test texture", "General", Ogre::TEX_TYPE_2D, (Ogre::uint) width,
                                                  (Ogre::uint) height, 0, Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
            expectUprightReadsWithoutHeapUse (*texture->getBuffer()->getRenderTarget(), capture);
            // Frees the name, which the next turn gives to its own texture.
            textures.remove (texture);
        }

        Ogre::NameValuePairList parameters;
        parameters["vsync"] = "No";
        parameters["externalWindowHandle"] = std::to_string ((unsigned long) (juce::pointer_sized_uint) host.handle());
        auto* window = Ogre::Root::getSingleton().createRenderWindow ("capture test window", 96, 54, false, &parameters);
        window->windowMovedOrResized();
        expectUprightReadsWithoutHeapUse (*window, capture);
        // Ogre's window goes before the host, whose native window it draws into.
        Ogre::Root::getSingleton().getRenderSystem()->destroyRenderWindow ("capture test window");
    });
}

} // namespace output_capture_test
} // namespace video_test
