/*
 * Runs camera sources over fake devices whose frame size and colour a test can change while they
 * deliver. The factory opens a camera on the test thread; loading, updating and releasing happen
 * on the render thread. Cameras are shared and counted, so make() may return a pointer it gave out
 * before, and nothing but release() frees one: each make() needs its own release(). The counters
 * of the installed fakes then show how many devices were opened and how many are still alive.
 */
#include "../core/CoreFixture.h"
#include "FakeCamera.h"
#include "TextureReadBack.h"

#include "video/sources/SourceCamera.h"
#include "video/sources/SourceKinds.h"

namespace video_test
{
namespace source_camera_test
{

using video::Source;
using video::SourceCamera;

/** Camera sources over fake cameras, made by the factory as a pad's uri asks, loaded and updated
    on the render thread of a running core. */
class SourceCameraTest : public CoreTest
{
protected:
    void SetUp() override
    {
        video::SourceKinds::setMakers (video::SourceKinds::builtIn());
        startAndWaitUntilReady();
    }

    SourceCamera* make (const std::string& uri)
    {
        return static_cast<SourceCamera*> (Source::createForUri (uri, false, true, false, nullptr, nullptr, nullptr));
    }

    bool load (SourceCamera& camera)
    {
        bool loaded = false;
        onRenderThread ([&] { loaded = camera.load (camera.getUri()); });
        return loaded;
    }

    /** Updates until the texture shows the colour at its centre (red, green, blue); false when it
        did not within a minute. */
    bool shows (SourceCamera& camera, std::vector<int> rgb)
    {
        // Update and read-back share one render-thread task, so the pixels belong to the texture
        // that update left behind.
        return test_support::runMessageLoopUntil ([&] {
            std::vector<std::uint8_t> pixels;
            onRenderThread ([&] {
                camera.update (false);
                pixels = readTexture (camera.getTextureName());
            });
            // The offset of the middle pixel: for 160 × 120 it is (60 × 160 + 80) × 4 = 38720. The
            // size is read after the update, as a frame of another size changes it.
            const auto centre = ((size_t) camera.getHeight() / 2 * (size_t) camera.getWidth() + (size_t) camera.getWidth() / 2) * 4;
            // The bound check covers an empty or shorter read-back, which counts as not shown yet.
            // Pixels are stored blue first, hence the reversed indices; the match is exact.
            return centre + 3 < pixels.size() && pixels[centre + 2] == rgb[0] && pixels[centre + 1] == rgb[1] && pixels[centre] == rgb[2];
        }, 60000);
    }

    /** Drops one user, as the render tree releases a slot's source: the last one deletes it. */
    void release (SourceCamera* camera)
    {
        // With other users left only the count drops. The last one stops, unloads and deletes in
        // that order, all in one task, so no update can come in between.
        onRenderThread ([camera] {
            if (camera->getReferenceCount() > 1)
                camera->addReference (-1);
            else
            {
                camera->stop();
                camera->unload();
                delete camera;
            }
        });
    }
};

TEST_F (SourceCameraTest, OnlyAPositiveCameraNumberOpensAndTheFirstIsNumberOne)
{
    // With two cameras installed, number 3 is a well-formed uri without a device.
    FakeCamera::Installed cameras (2, 160, 120);
    // Zero, letters, no digits, trailing or leading characters, a sign, a number above the count,
    // one too large for 32 bits, and bytes that are no digits.
    for (const std::string uri : { "device://0", "device://x", "device://", "device://1x", "device:// 1", "device://+1",
                                   "device://3", "device://99999999999", "device://\xc0\xb1" })
    {
        // A uri that opens nothing still yields a source, which has to be released like any other.
        auto* camera = make (uri);
        ASSERT_NE (nullptr, camera) << uri;
        EXPECT_FALSE (camera->isDeviceOpen()) << uri;
        EXPECT_EQ (nullptr, SourceCamera::findOpenCamera (uri)) << uri;
        release (camera);
    }
    EXPECT_EQ (0, cameras.opened.load());

    auto* first = make ("device://1");
    ASSERT_TRUE (first->isDeviceOpen());
    EXPECT_EQ (1, cameras.opened.load());
    EXPECT_EQ (160, first->getWidth());
    EXPECT_EQ ("SourceCamera", first->getTypeName());
    EXPECT_FALSE (first->isReusable());
    EXPECT_TRUE (load (*first));
    // Loading makes the texture, which raises the flag; asking for it also clears it.
    EXPECT_TRUE (first->takeTextureChanged());
    EXPECT_TRUE (shows (*first, { 0, 0, 0 })); // black before any frame
    cameras.lastOpened.load()->setColour (200, 100, 50);
    EXPECT_TRUE (shows (*first, { 200, 100, 50 }));
    release (first);
    EXPECT_EQ (0, cameras.alive->load());
}

TEST_F (SourceCameraTest, SlotsShowingOneCameraShareItUntilTheLastLetsGo)
{
    FakeCamera::Installed cameras (1, 160, 120);
    auto* first = make ("device://1");
    ASSERT_TRUE (load (*first));
    auto* second = make ("device://1");
    // The same object comes back with a second user counted, and no second device is opened.
    EXPECT_EQ (first, second);
    EXPECT_EQ (2, first->getReferenceCount());
    EXPECT_EQ (1, cameras.opened.load());

    onRenderThread ([first] { first->stop(); first->unload(); }); // not the last user: nothing
    release (first);
    auto* device = cameras.lastOpened.load();
    // Counted before the colour changes, so the later comparison proves that the device went on
    // delivering after the first user left.
    const auto delivered = device->framesDelivered.load();
    cameras.lastOpened.load()->setColour (0, 255, 0);
    EXPECT_TRUE (shows (*second, { 0, 255, 0 }));
    EXPECT_GT (device->framesDelivered.load(), delivered);
    EXPECT_EQ (second, SourceCamera::findOpenCamera ("device://1"));

    release (second);
    EXPECT_EQ (0, cameras.alive->load()) << "the device closes with its last user";
    // The pointers are stale by now; only the lookup by uri is still meaningful.
    EXPECT_EQ (nullptr, SourceCamera::findOpenCamera ("device://1"));
}

TEST_F (SourceCameraTest, FramesOfAnotherSizeRebuildTheTextureAndSizesOutsideTheBoundsAreRefused)
{
    // The size the device reports on opening, the size of its frames, the size the source has once
    // opened, and the size it shows in the end.
    struct Case { int reportedW, reportedH, frameW, frameH; int openW, openH, shownW, shownH; };
    const Case cases[] = {
        { 0, 0, 640, 480, 128, 128, 640, 480 },        // no usable size reported: the first frame's
        { 4000, 3000, 320, 240, 128, 128, 320, 240 },  // above the bounds: kept, then the frames'
        { 320, 240, 320, 240, 320, 240, 320, 240 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.reportedW);
        FakeCamera::Installed cameras (1, c.reportedW, c.reportedH, c.frameW, c.frameH);
        auto* camera = make ("device://1");
        EXPECT_EQ (c.openW, camera->getWidth());
        EXPECT_EQ (c.openH, camera->getHeight());
        ASSERT_TRUE (load (*camera));
        EXPECT_TRUE (camera->takeTextureChanged());
        cameras.lastOpened.load()->setColour (10, 20, 30);
        EXPECT_TRUE (shows (*camera, { 10, 20, 30 }));
        EXPECT_EQ (c.shownW, camera->getWidth());
        EXPECT_EQ (c.shownH, camera->getHeight());
        // The flag comes up again only when the frames changed the size: from 128 to 640 and to
        // 320 in the first two rows, but not in the third. The next call finds it taken.
        EXPECT_EQ (c.openW != c.shownW, camera->takeTextureChanged());
        EXPECT_FALSE (camera->takeTextureChanged());

        // Frames far beyond the bounds never reach the texture.
        cameras.lastOpened.load()->setFrameSize (5000, 100);
        // A frame under way during the change may still have the old size. Waiting for at least
        // three more makes sure that oversized ones have arrived before the update.
        const auto delivered = cameras.lastOpened.load()->framesDelivered.load();
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return cameras.lastOpened.load()->framesDelivered.load() > delivered + 2; }, 60000));
        onRenderThread ([camera] { camera->update (false); });
        EXPECT_EQ (c.shownW, camera->getWidth());
        release (camera);
    }
}

TEST_F (SourceCameraTest, ACameraReleasedWhileFramesArriveStopsCleanly)
{
    // The device reports 160 × 120 but delivers 200 × 150, so frames differ from the opened size
    // from the start.
    FakeCamera::Installed cameras (1, 160, 120, 200, 150);
    for (int round = 0; round < 10; ++round)
    {
        auto* camera = make ("device://1");
        ASSERT_TRUE (load (*camera));
        auto* device = cameras.lastOpened.load();
        // Even rounds deliver 160 × 120 and odd ones 200 × 120, so the release meets sources with
        // and without a change of width.
        device->setFrameSize (round % 2 == 0 ? 160 : 200, 120);
        onRenderThread ([camera] {
            for (int pass = 0; pass < 10; ++pass)
                camera->update (false);
        });
        release (camera);
    }
    EXPECT_EQ (0, cameras.alive->load());
}

} // namespace source_camera_test
} // namespace video_test
