/*
 * Checks by the colour of the preview picture that pads draw their media: videos, a still, a
 * camera and shaders. A test writes the files, hands them to pads, starts the video controller and
 * waits until it is ready. From then on a press goes through the control centre to the pad, audio
 * is rendered until the pad changes state, and the message loop runs until the centre pixel has
 * the expected colour.
 */
#include "../media/TestMedia.h"
#include "FakeCamera.h"

#include "control/ControlCenter.h"
#include "engine/session/Session.h"
#include "ombra/rec/Recorder.h"
#include "samples/Collection.h"
#include "samples/LibraryEnvironment.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"
#include "tests/video/VideoSessionPads.h"
#include "video/core/ControlMessage.h"
#include "video/core/Core.h"
#include "video/core/RenderCommands.h"
#include "video/core/Video.h"
#include "video/render/PreviewImage.h"
#include "video/render/SamplerCoreRenderTree.h"
#include "video/sources/SourceKinds.h"

#include <gtest/gtest.h>

namespace video_test
{
namespace pad_media_test
{

using marlowfen_engine::Pad;

/** A session of the video product whose pads hold real media files, with the source kinds the
    program has: its audio rendered block by block here, its video controller drawing the
    preview into a picture of the files' size. */
class PadMediaTest : public testing::Test
{
protected:
    static constexpr int width = 160, height = 90;

    PadMediaTest()
    {
        // The source makers and the library environment are global state, so both are set before
        // the session is made. The video controller is built on the session and follows it.
        video::SourceKinds::setMakers (video::SourceKinds::builtIn());
        samples::LibraryEnvironment environment;
        environment.userContentDirectory = media.getFolder();
        samples::setEnvironment (environment);
        session = video_tests::makeRunningVideoSession (centre);
        video = std::make_unique<marlowfen_engine_video::Video> (*session, media.getFolder().getChildFile ("render.log"));
        video->getRenderTree().setOffscreenOutputSize (width, height);
        video->getPreviewImage().setWanted (true);
    }

    ~PadMediaTest() override
    {
        // The centre is a member and outlives the session, so its command target is cleared first.
        // The video controller goes before the session it was built on, and the singletons and
        // global settings follow so that the next test does not inherit them.
        centre.setFirstCommandTarget (nullptr);
        video.reset();
        session.reset();
        ombra::Recorder::deleteInstance();
        samples::Collection::deleteInstance();
        samples::setEnvironment ({});
    }

    /** A video of one colour, made by ffmpeg. */
    juce::File makeVideo (const juce::String& name, const juce::String& colour, const juce::StringArray& codec)
    {
        juce::StringArray args { "ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                                 "color=" + colour + ":s=" + juce::String (width) + "x" + juce::String (height) + ":r=25:d=2" };
        args.addArray (codec);
        args.add (media.file (name).getFullPathName());
        // An empty result from the run gives a default File, for which existsAsFile is false; the
        // test checks that before a pad gets the file.
        return TestMedia::run (args).isNotEmpty() ? media.file (name) : juce::File();
    }

    /** Gives the pad a clip to play and the file as its media, as loading a pad does. */
    Pad& giveMedia (int column, int row, const juce::File& file)
    {
        return video_tests::giveLoopAndMedia (*session, *video, column, row, file.getFullPathName());
    }

    /** Presses the pad's play command through its control address and renders audio until the
        pad plays (or stops). */
    bool press (Pad& pad, bool playing)
    {
        // The same press starts and stops a pad; the flag just names the state to wait for. If the
        // press fails, no audio is rendered.
        return video_tests::pressPlay (centre, pad) && video_tests::renderUntil (*session, pad, playing);
    }

    /** Whether the preview came to show the colour at its centre within a minute. */
    bool shows (juce::Colour expected)
    {
        return test_support::runMessageLoopUntil ([&] {
            const auto image = video->getPreviewImage().get();
            if (! image.isValid())
                return false;
            const auto c = image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2);
            // A channel may be off by up to 11, which leaves room for lossy codecs and rounding:
            // where 255 is expected, 244 passes and 243 does not.
            return std::abs (c.getRed() - expected.getRed()) < 12 && std::abs (c.getGreen() - expected.getGreen()) < 12
                && std::abs (c.getBlue() - expected.getBlue()) < 12;
        }, 60000);
    }

    TestMedia media;
    control::ControlCenter centre;
    std::unique_ptr<marlowfen_engine::Session> session;
    std::unique_ptr<marlowfen_engine_video::Video> video;
};

TEST_F (PadMediaTest, PadsShowTheirVideoFilesImagesCamerasAndShadersThroughTheSourceKindsTheProgramHas)
{
    FakeCamera::Installed cameras (1, 160, 120);
    const auto red = makeVideo ("red.mp4", "0xff0000", { "-c:v", "libx264", "-pix_fmt", "yuv420p" });
    const auto blue = makeVideo ("blue.webm", "0x0000ff", { "-c:v", "libvpx", "-b:v", "1M" });
    ASSERT_TRUE (red.existsAsFile() && blue.existsAsFile());
    juce::Image green (juce::Image::RGB, 8, 8, true);
    green.clear (green.getBounds(), juce::Colour (0, 255, 0));
    {
        // The inner scope closes the stream, so the whole PNG is written before a pad is given the
        // file.
        juce::FileOutputStream out (media.file ("green.png"));
        juce::PNGImageFormat().writeImageToStream (green, out);
    }

    auto& redPad = giveMedia (0, 0, red);
    auto& bluePad = giveMedia (1, 0, blue);
    auto& greenPad = giveMedia (2, 0, media.file ("green.png"));
    media.file ("Teal.glsl").replaceWithText ("void main() { gl_FragColor = vec4(0.0, 0.5, 0.5, 1.0); }");
    auto& shaderPad = giveMedia (4, 0, media.file ("Teal.glsl"));
    auto& cameraPad = *session->getPad (3, 0);
    // A camera has no file, so the pad gets its clip with an empty path, then the device address,
    // and the video controller is told of the change separately.
    giveMedia (3, 0, {}).setMediaPath ("device://1");
    video->mediaChanged (&cameraPad);
    video->start();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return video->isReady(); }, 180000));
    // No pad has been pressed yet, so the output must be black; a colour seen later then comes
    // from a press.
    ASSERT_TRUE (shows (juce::Colour (0, 0, 0)));

    // The pointer is null until a camera has been opened, and the next line goes through it.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return cameras.lastOpened.load() != nullptr; }, 60000));
    cameras.lastOpened.load()->setColour (255, 255, 0);
    const std::pair<Pad*, juce::Colour> cases[] = { { &redPad, juce::Colour (255, 0, 0) }, { &bluePad, juce::Colour (0, 0, 255) },
                                                    { &greenPad, juce::Colour (0, 255, 0) }, { &cameraPad, juce::Colour (255, 255, 0) },
                                                    { &shaderPad, juce::Colour (0, 128, 128) } };
    for (const auto& [pad, expected] : cases)
    {
        SCOPED_TRACE (pad->getMediaPath());
        ASSERT_TRUE (press (*pad, true));
        EXPECT_TRUE (shows (expected));
        ASSERT_TRUE (press (*pad, false));
    }
}

TEST_F (PadMediaTest, AGeneratorStartsAtItsDeclaredDefaultAndItsPadReadsWhereThatLiesBetweenTheBounds)
{
    // One shader input with its bounds and default as written into the file, then the expected
    // results. In the second row the bounds act as 10 to 20: the default 12 lies at (12 - 10) / 10
    // = 0.2 and shows 12 / 20 of 255 = 153, and control 1.0 gives level 20, hence 255.
    struct Case
    {
        const char *minimum, *maximum, *fallback;
        double scale, offset; // the shader shows level / scale + offset in red
        double normalValue, control;
        int red, controlledRed;
    };
    // The third row's default 7 is held to the one possible value 3, and 3 / 6 shows as 128. In
    // the fourth, maximum minus minimum would overflow to infinity, yet the default 0 must still
    // lie halfway.
    const Case cases[] = {
        { "0", "10", "5", 10.0, 0.0, 0.5, 0.25, 128, 64 },
        { "20", "10", "12", 20.0, 0.0, 0.2, 1.0, 153, 255 }, // bounds the wrong way round
        { "3", "3", "7", 6.0, 0.0, 0.0, 0.5, 128, 128 },     // nothing between the bounds
        { "-1.7e308", "1.7e308", "0", 1.0, 0.5, 0.5, 0.5, 128, 128 }, // a span beyond the largest double
    };
    video->start();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return video->isReady(); }, 180000));
    for (int column = 0; column < (int) std::size (cases); ++column)
    {
        const auto& c = cases[column];
        SCOPED_TRACE (juce::String ("MIN ") + c.minimum + ", MAX " + c.maximum + ", DEFAULT " + c.fallback);
        const auto file = media.file ("Level" + juce::String (column) + ".glsl");
        // The JSON in the leading comment declares the input. Printing one decimal place makes the
        // divisor a float literal, 20.0 and not 20, which GLSL without implicit conversion needs.
        file.replaceWithText (juce::String (R"(/*{ "INPUTS": [{ "NAME": "level", "TYPE": "float", "MIN": )") + c.minimum
                              + ", \"MAX\": " + c.maximum + ", \"DEFAULT\": " + c.fallback + " }]}*/\n"
                              + "void main() { gl_FragColor = vec4(level / " + juce::String (c.scale, 1) + " + "
                              + juce::String (c.offset, 1) + ", 0.0, 0.0, 1.0); }\n");
        auto& pad = giveMedia (column, 0, file);
        ASSERT_TRUE (press (pad, true));
        EXPECT_TRUE (shows (juce::Colour ((juce::uint8) c.red, 0, 0)));
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return pad.getGeneratorControls().size() == 1; }, 60000));
        EXPECT_NEAR (c.normalValue, (double) pad.getGeneratorControls()[0]["normalValue"], 1e-9);

        // What the pad sends when the performer moves the control; the pictures drawn before it
        // was handled do not count.
        const auto handled = video->getCore().send (
            video::ControlMessage (0, video::RenderCommands::SetSlotShaderInput + column, "level", c.control), 60000);
        ASSERT_EQ (video::CommandCompletion::Outcome::handled, handled->getOutcome());
        // Read after the command was handled. The wait is for two pictures because one may already
        // be under way. The last two rows expect the same red before and after, so their colour
        // alone would not prove that a new picture was drawn.
        const int serial = video->getPreviewImage().getSerial();
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return video->getPreviewImage().getSerial() >= serial + 2; }, 60000));
        EXPECT_TRUE (shows (juce::Colour ((juce::uint8) c.controlledRed, 0, 0)));
        ASSERT_TRUE (press (pad, false));
    }
}

} // namespace pad_media_test
} // namespace video_test
