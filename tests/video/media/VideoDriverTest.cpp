/*
 * Checks the video drivers against real textures: each test uploads or fills through a driver,
 * then reads the texture back and compares bytes. The fixture starts the core first, and the test
 * bodies run on the render thread, where the textures are created, read and destroyed. Each
 * texture gets a fresh unique name, which is also how the read-back finds it in Ogre's manager.
 */
#include "../core/CoreFixture.h"

#include "video/media/UniqueTextureName.h"
#include "video/media/VideoDriverFast.h"

#include <OGRE/OgreTextureManager.h>

extern "C"
{
#include <libavutil/pixfmt.h>
}

#include <regex>

namespace video_test
{
namespace video_driver_test
{

/** The texture's pixels as bytes (B, G, R, A each), read back from the GPU. */
std::vector<std::uint8_t> readBack (const std::string& name, int width, int height)
{
    // The rows are packed without padding, so the result compares directly with an uploaded frame.
    // The name must belong to an existing texture, as the lookup is used unchecked.
    std::vector<std::uint8_t> pixels ((size_t) width * (size_t) height * 4);
    auto texture = Ogre::TextureManager::getSingleton().getByName (name);
    texture->getBuffer()->blitToMemory (Ogre::PixelBox ((Ogre::uint32) width, (Ogre::uint32) height, 1, Ogre::PF_A8R8G8B8, pixels.data()));
    return pixels;
}

std::vector<std::uint8_t> frame (int width, int height, std::uint8_t seed)
{
    std::vector<std::uint8_t> bytes ((size_t) width * (size_t) height * 4);
    // The bytes wrap at 256: seed 5 gives 5, 18, 31, 44 and so on. At width 37 a row is 148 bytes,
    // so each row starts 132 (mod 256) further on, and a row shifted or read with the wrong stride
    // shows up in the comparison.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = (std::uint8_t) (i * 13 + seed);
    return bytes;
}

class VideoDriverTest : public CoreTest
{
protected:
    void SetUp() override { startAndWaitUntilReady(); }
};

TEST_F (VideoDriverTest, FramesArriveWholeAndNoFrameMeansBlack)
{
    onRenderThread ([] {
        for (const bool fast : { true, false })
        {
            SCOPED_TRACE (fast ? "fast" : "blit");
            std::unique_ptr<video::VideoDriver> driver (fast ? new video::VideoDriverFast() : new video::VideoDriver());
            // An odd width: GL may pad its rows, which the driver must respect.
            const int width = 37, height = 21;
            const auto name = video::makeUniqueTextureName ("driver");
            driver->createTexture (name, width, height);
            EXPECT_EQ (4, driver->getBytesPerPixel());
            EXPECT_EQ (AV_PIX_FMT_BGRA, driver->getPixelFormat());
            auto pixels = readBack (name, width, height);
            EXPECT_EQ (0xff, pixels[3]) << "opaque black at first";
            EXPECT_EQ (0, pixels[0]);

            const auto picture = frame (width, height, 5);
            driver->upload (picture.data(), picture.size());
            EXPECT_EQ (picture, readBack (name, width, height));

            driver->upload (nullptr, 0);
            pixels = readBack (name, width, height);
            EXPECT_EQ (0, pixels[0] | pixels[1] | pixels[2]);
            // The blue byte of the last pixel: the black must reach the end of the texture, not
            // just its start.
            EXPECT_EQ (0, pixels[pixels.size() - 4]);

            // A frame shorter than the texture (a picture size that changed under us) is never read past its end.
            driver->upload (picture.data(), picture.size() / 2);
        }
    });
}

TEST_F (VideoDriverTest, AFillIsSkippedOnlyWhileTheTextureStillHoldsIt)
{
    onRenderThread ([] {
        video::VideoDriverFast driver;
        driver.fill (1, 2, 3, 4); // no texture yet: remembered only
        const auto name = video::makeUniqueTextureName ("fill");
        driver.createTexture (name, 8, 8);
        driver.fill (10, 20, 30, 255);
        auto pixels = readBack (name, 8, 8);
        // fill() takes red, green, blue, alpha while the read-back is in B, G, R, A order, so 10,
        // 20, 30 comes back as 30, 20, 10.
        EXPECT_EQ ((std::vector<std::uint8_t> { 30, 20, 10, 255 }), std::vector<std::uint8_t> (pixels.end() - 4, pixels.end()));

        const auto picture = frame (8, 8, 1);
        driver.upload (picture.data(), picture.size());
        driver.fill (10, 20, 30, 255); // the same colour again, after a frame: shown again
        pixels = readBack (name, 8, 8);
        // The uploaded frame has 1 in byte 0 and 2 * 13 + 1 = 27 in byte 2, so 30 and 10 prove
        // that the second fill was really drawn.
        EXPECT_EQ (30, pixels[0]);
        EXPECT_EQ (10, pixels[2]);
    });
}

TEST_F (VideoDriverTest, ANewTextureReplacesTheOldAndNamesAreNeverReused)
{
    onRenderThread ([] {
        auto& textures = Ogre::TextureManager::getSingleton();
        const auto first = video::makeUniqueTextureName ("clip.mp4");
        const auto second = video::makeUniqueTextureName ("clip.mp4");
        EXPECT_NE (first, second);
        EXPECT_TRUE (std::regex_match (first, std::regex ("clip\\.mp4_randomseed_[0-9]+")));
        {
            video::VideoDriverFast driver;
            driver.createTexture (first, 16, 16);
            // One driver holds one texture: creating the second must remove the first from Ogre's
            // manager, and leaving the scope must remove the second.
            driver.createTexture (second, 32, 16);
            EXPECT_FALSE (textures.resourceExists (first));
            EXPECT_TRUE (textures.resourceExists (second));
        }
        EXPECT_FALSE (textures.resourceExists (second)) << "the driver takes its texture along";
    });
}

} // namespace video_driver_test
} // namespace video_test
