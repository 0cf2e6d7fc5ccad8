/*
 * Asks ImageExtractor for single pictures of live sources and checks both the picture and the
 * outcome reported for it. Shader stills are requested from the test's thread or a helper thread
 * and answered by the render thread, so the tests also cover an answer that comes too late and a
 * renderer that stops while someone waits. Camera stills need no render core and run against fake
 * cameras.
 */
#include "../render/RenderTreeFixture.h"
#include "../sources/FakeCamera.h"

#include "video/media/ImageExtractor.h"
#include "video/sources/SourceShader.h"

#include <thread>

namespace video_test
{
namespace live_still_test
{

using video::ImageExtractor;
using Outcome = video::CommandCompletion::Outcome;

/** Stills of shaders (rendered by the sampler's render thread) and of cameras. */
struct LiveStillTest : RenderTreeTest
{
    // The render size is set through a static call and outlasts the fixture, which is why the
    // destructor sets 1280 by 720 again. The shader paints its upper half red and its lower half a
    // green that grows with TIME, so one still shows both its orientation and its moment.
    LiveStillTest()
    {
        video::SourceShader::setRenderSize (64, 32);
        shader.replaceWithText (R"(/*{ "INPUTS": [] }*/
            void main() { gl_FragColor = gl_FragCoord.y > RENDERSIZE.y / 2.0 ? vec4(1.0, 0.0, 0.0, 1.0) : vec4(0.0, TIME / 2280.0, 0.0, 1.0); })");
    }
    ~LiveStillTest() override { video::SourceShader::setRenderSize (1280, 720); }

    std::string shaderPath() const { return shader.getFullPathName().toStdString(); }

    // Members are initialised before the constructor's body runs, so the path is ready when the
    // shader's text is written to it.
    juce::File shader = folder.getChildFile ("Halves.glsl");
};

TEST_F (LiveStillTest, AShadersStillIsItsPictureAtTheRelativePositionTopRowFirst)
{
    EXPECT_FALSE (ImageExtractor().getStillImage (shaderPath(), -1.0, 0.5).isValid()) << "no render core";
    start();
    ImageExtractor extractor (core.get());
    const auto still = extractor.getStillImage (shaderPath(), -1.0, 0.5);
    ASSERT_TRUE (still.isValid());
    EXPECT_EQ (Outcome::handled, extractor.getLastLiveOutcome());
    EXPECT_EQ (64, still.getWidth());
    EXPECT_EQ (32, still.getHeight());
    // gl_FragCoord counts rows from the bottom and the image from the top: red in row 2 of 32
    // proves that the rows were turned over.
    EXPECT_EQ (juce::Colour (255, 0, 0), still.getPixelAt (32, 2)) << "the shader's upper half";
    // Position 0.5 puts TIME near 1140, and 1140 / 2280 * 255 is 127.5; the tolerance of 2 absorbs
    // rounding.
    EXPECT_NEAR (128, still.getPixelAt (32, 29).getGreen(), 2) << "half of the longest show";

    // Neither a relative path nor one whose bytes are not valid UTF-8 gives a picture.
    for (const std::string uri : { std::string ("Halves.glsl"), folder.getFullPathName().toStdString() + "/\xc0\xae.glsl" })
        EXPECT_FALSE (extractor.getStillImage (uri, -1.0, 0.5).isValid()) << uri;
}

TEST_F (LiveStillTest, ARequestThatTimedOutIsAnsweredLaterWithoutHarm)
{
    start();
    {
        ImageExtractor extractor (core.get());
        extractor.setLiveTimeout (200);
        // Held across the whole wait, so the request is bound to run into its 200 ms limit.
        // Releasing it before the scope ends lets the render thread answer at a time when the
        // extractor may already be gone.
        core->lock(); // the render thread cannot take its next pass
        const auto still = extractor.getStillImage (shaderPath(), -1.0, 0.0);
        EXPECT_FALSE (still.isValid());
        EXPECT_EQ (Outcome::pending, extractor.getLastLiveOutcome());
        core->unlock (false);
    } // the extractor is gone before the render thread answers
    // Commands run in order: once this one ran, the still's answer has been written.
    ASSERT_EQ (Outcome::handled, core->send (video::ControlMessage (-1, Cmd::NoOperation), 60000)->getOutcome());
}

TEST_F (LiveStillTest, StoppingTheRendererWakesWhoeverWaitsForAStill)
{
    start();
    std::atomic<int> pending { 0 }, answered { 0 };
    std::thread asking ([&] {
        // Asks until a request is discarded: the stop comes while it keeps asking.
        ImageExtractor extractor (core.get());
        // Starting from handled only gets the loop going; a discarded request ends it and counts
        // as answered, since its waiter was woken.
        for (auto outcome = Outcome::handled; outcome != Outcome::discarded;)
        {
            extractor.getStillImage (shaderPath(), -1.0, 0.0);
            outcome = extractor.getLastLiveOutcome();
            ++(outcome == Outcome::pending ? pending : answered);
        }
    });
    // Stopping before the first answer could miss the case of a renderer that is already serving
    // requests.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return answered.load() > 0; }, 60000));
    core->stop(); // while the thread keeps asking
    asking.join();
    EXPECT_EQ (0, pending.load()) << "every request was answered or discarded, none left to time out";

    // A request made after the stop is discarded too, rather than left pending until its timeout.
    ImageExtractor extractor (core.get());
    EXPECT_FALSE (extractor.getStillImage (shaderPath(), -1.0, 0.0).isValid());
    EXPECT_EQ (Outcome::discarded, extractor.getLastLiveOutcome());
}

TEST (CameraStill, TheFirstPictureOfTheCameraAndNothingFromAMissingOrSilentOne)
{
    {
        FakeCamera::Installed cameras (1, 160, 120);
        ImageExtractor extractor;
        const auto still = extractor.getStillImage ("device://1", -1.0, -1.0);
        ASSERT_TRUE (still.isValid());
        EXPECT_EQ (160, still.getWidth());
        EXPECT_EQ (juce::Colour (0, 0, 0), still.getPixelAt (80, 60));
        EXPECT_EQ (0, cameras.alive->load()) << "closed after its still";
        // With one camera installed only number 1 exists: numbering starts at 1, so 0 is refused
        // as well as 2.
        EXPECT_FALSE (extractor.getStillImage ("device://2", -1.0, -1.0).isValid());
        EXPECT_FALSE (extractor.getStillImage ("device://0", -1.0, -1.0).isValid());
    }
    FakeCamera::Installed silent (1, 160, 120, 5000, 100); // frames too big to take
    ImageExtractor extractor;
    // No picture will come, so this limit decides how long the failing call waits.
    extractor.setLiveTimeout (200);
    EXPECT_FALSE (extractor.getStillImage ("device://1", -1.0, -1.0).isValid());
}

} // namespace live_still_test
} // namespace video_test
