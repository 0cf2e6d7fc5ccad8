// The Video page's settings, over the program's own settings schema, reach the renderer's picture
// and are saved when the performer changes them from the skin's commands.
#include "tests/engine/session/EngineSessionFixture.h"
#include "tests/program/BandsOnAPad.h"

#include "maquillage/scripting/DataSourceRegistry.h"
#include "program/marlowfen/MarlowfenProgramer.h"
#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "services/settings/SettingsManager.h"
#include "tests/support/MessageLoop.h"
#include "video/core/Core.h"
#include "video/core/SamplerDataSourceRegistrar.h"
#include "video/core/Video.h"
#include "video/render/RenderTreeRecording.h"
#include "video/render/SamplerCoreRenderTree.h"
#include "video/sources/SourceShader.h"

#include <gtest/gtest.h>

#include <functional>

namespace video_settings_test
{

using Ids = marlowfen_engine::MarlowfenSettingsProvider;
using settings::PropertyValue;

// Holds the settings, the session and the picture that each test shares, but leaves the video
// engine unstarted: a test calls startVideo itself, so it can first store the settings or the FX
// folder that the engine is to find at its start. From then on a test changes values through the
// manager and reads the result from the preview, the render tree or the commands.
class VideoSettingsTest : public session_tests::EngineSessionFixture
{
public: // the table's rows look at the fixture

    // The provider goes into the manager before anything sets or reads a value by its ids. The
    // picture is written here because startVideo needs the file to exist.
    VideoSettingsTest()
    {
        features.calderwave = true;
        manager.addProvider (provider);
        makeSession();
        centre.setFirstCommandTarget (session.get());
        picture = folder.getChildFile ("bands.png");
        EXPECT_TRUE (bands_on_a_pad::writeBands (picture));
    }

    // The order matters: the command centre lets go of the session first, then the video engine
    // goes while the session, the manager and its provider still exist. The data source registry
    // is a single shared instance, so it is deleted to give the next test a fresh one.
    ~VideoSettingsTest() override
    {
        centre.setFirstCommandTarget (nullptr);
        video.reset();
        maquillage::DataSourceRegistry::deleteInstance();
        manager.removeProvider (provider);
    }

    /** The controller as the program builds it, showing the picture on the first pad. */
    void startVideo()
    {
        // userFxFolder is an empty File unless the test has set it before this call. Called again
        // after video.reset(), this starts a new engine over the same manager and so over the
        // values saved so far.
        video = bands_on_a_pad::startVideo (*session, manager, folder, *session->getPad (0, 0), picture, userFxFolder);
        ASSERT_TRUE (video->isReady());
    }

    // Positions run from 0 to 1 and scale to the last pixel, so 1 stays inside the image: at a
    // width of 1280, 0.05 gives 63.95 and so pixel 64. Without a valid image the result is the
    // default colour, zero in all channels, which isRed, isGreen and isBlue reject.
    juce::Colour previewAt (float x, float y) const
    {
        const auto image = video->getPreviewImage().get();
        return image.isValid() ? image.getPixelAt (juce::roundToInt (x * (float) (image.getWidth() - 1)),
                                                   juce::roundToInt (y * (float) (image.getHeight() - 1)))
                               : juce::Colour();
    }

    /** Waits until the preview's pixel at (x, y), in units of the picture, passes the check. */
    bool previewShows (float x, float y, const std::function<bool (juce::Colour)>& check)
    {
        // The preview is read anew for each check, because a changed setting shows only once the
        // renderer has drawn with it. The result is false when the wait runs out.
        return test_support::runMessageLoopUntil ([&] { return check (previewAt (x, y)); }, 60000);
    }

    // The bounds leave room for small rounding in the rendered picture: 241 to 255 counts as full,
    // 0 to 15 as none.
    static bool isRed (juce::Colour c) { return c.getRed() > 240 && c.getGreen() < 16 && c.getBlue() < 16; }
    static bool isBlack (juce::Colour c) { return c.getRed() < 16 && c.getGreen() < 16 && c.getBlue() < 16; }
    static bool isBlue (juce::Colour c) { return c.getBlue() > 240 && c.getRed() < 16 && c.getGreen() < 16; }
    static bool isGreen (juce::Colour c) { return c.getGreen() > 240 && c.getRed() < 16 && c.getBlue() < 16; }

    // Declaration order counts here: the provider is constructed from features, so features must
    // come before it.
    program::Features features;
    Ids provider { 0, juce::File::getSpecialLocation (juce::File::tempDirectory), features };
    settings::SettingsManager manager;
    juce::File picture, userFxFolder;
    std::unique_ptr<marlowfen_engine_video::Video> video;
};

/** The product's program object, its user content in the test's folder; no application runs. */
class Product : public marlowfen_program::MarlowfenProgramer
{
public:
    explicit Product (const juce::File& content)
        : MarlowfenProgramer ("Product", "Maker", "com.maker.product", {}, program::Version (1, 2, 3, "Release"), {}, {}), userContent (content)
    {
    }

    int main (lube::Properties&, const lube::Values&) override { return 0; }
    // The FX folder is derived from this one: the last test expects Fxs/Video below it.
    juce::File getUserContentDirectory() override { return userContent; }

private:
    juce::File userContent;
};

/** A setting of the Video page, the value a performer gives it, and where that shows. */
struct Row
{
    int id;
    PropertyValue value;
    // Text for the failure message only; the check itself is in shown.
    const char* effect;
    // Called right after the value is set; it may run the message loop while it waits for the
    // picture.
    std::function<bool (VideoSettingsTest&)> shown;
};

// The rows run in order on one engine, and each starts from what the rows before it left. That is
// why every picture control goes back to 0.5, its neutral value, before the next one moves, and
// why the perspective rows stand between the two ratio modes: the green left edge they look for is
// in view only while the picture is stretched.
TEST_F (VideoSettingsTest, EverySettingOfTheVideoPageChangesWhatItConfigures)
{
    startVideo();
    // The untouched picture must be red at its centre first, or the "red again" rows would have
    // nothing to return to.
    ASSERT_TRUE (previewShows (0.5f, 0.5f, isRed));
    // Two rows capture this reference, so the engine must not be restarted while the table is in
    // use.
    auto& tree = video->getRenderTree();
    using T = VideoSettingsTest;
    // The recording mode is the setting less one: choice 5 gives mode 4, and choice 0 gives -1,
    // which stands for no recording.
    const Row rows[] = {
        { Ids::videoOutputSaturation, PropertyValue (0.0), "a grey picture",
          [] (T& t) { return t.previewShows (0.5f, 0.5f, [] (juce::Colour c) {
              // Grey means red and green nearly equal; the lower bound on red keeps a black
              // picture from passing as grey.
              return std::abs (c.getRed() - c.getGreen()) < 24 && c.getRed() > 16; }); } },
        { Ids::videoOutputSaturation, PropertyValue (0.5), "red again", [] (T& t) { return t.previewShows (0.5f, 0.5f, isRed); } },
        { Ids::videoOutputBrightness, PropertyValue (0.375), "a darker red",
          [] (T& t) { return t.previewShows (0.5f, 0.5f, [] (juce::Colour c) { return std::abs (c.getRed() - 128) < 8; }); } },
        { Ids::videoOutputBrightness, PropertyValue (0.5), "red again", [] (T& t) { return t.previewShows (0.5f, 0.5f, isRed); } },
        { Ids::videoOutputHue, PropertyValue (0.8), "another hue",
          [] (T& t) { return t.previewShows (0.5f, 0.5f, [] (juce::Colour c) { return ! isRed (c) && ! isBlack (c); }); } },
        { Ids::videoOutputHue, PropertyValue (0.5), "red again", [] (T& t) { return t.previewShows (0.5f, 0.5f, isRed); } },
        { Ids::videoOutputContrast, PropertyValue (0.3), "less contrast",
          [] (T& t) { return t.previewShows (0.5f, 0.5f, [] (juce::Colour c) { return ! isRed (c); }); } },
        { Ids::videoOutputContrast, PropertyValue (0.5), "red again", [] (T& t) { return t.previewShows (0.5f, 0.5f, isRed); } },
        { Ids::videoOutputRatioMode, PropertyValue (2), "the picture stretched: its green and blue edges shown",
          [] (T& t) { return t.previewShows (0.05f, 0.5f, isGreen) && t.previewShows (0.95f, 0.5f, isBlue); } },
        { Ids::videoPerspective, PropertyValue ("0.5,0;1,0;1,1;0.5,1"), "the corners moved: the left edge shows something else",
          [] (T& t) { return t.previewShows (0.05f, 0.5f, [] (juce::Colour c) { return ! isGreen (c); }); } },
        { Ids::videoPerspective, PropertyValue (""), "the corners back at the output's",
          [] (T& t) { return t.previewShows (0.05f, 0.5f, isGreen); } },
        { Ids::videoOutputRatioMode, PropertyValue (1), "the picture no longer stretched: its edges are not shown",
          [] (T& t) { return t.previewShows (0.05f, 0.5f, [] (juce::Colour c) { return ! isGreen (c); })
                             && t.previewShows (0.95f, 0.5f, [] (juce::Colour c) { return ! isBlue (c); }); } },
        { Ids::generatorResolution, PropertyValue (4), "generators at 1080 lines",
          [] (T&) { return video::SourceShader::getRenderSize() == juce::Point<int> (1920, 1080); } },
        { Ids::generatorResolution, PropertyValue (9), "generators at 720 lines, as for any choice it does not know",
          [] (T&) { return video::SourceShader::getRenderSize() == juce::Point<int> (1280, 720); } },
        { Ids::recordVideoOutput, PropertyValue (5), "the picture recorded at 1080 lines",
          [&tree] (T&) { return tree.getRecording().getRecordingMode() == 4; } },
        { Ids::recordVideoOutput, PropertyValue (0), "no picture recorded",
          [&tree] (T&) { return tree.getRecording().getRecordingMode() == -1; } },
    };
    for (const auto& row : rows)
    {
        manager.setValue (row.id, row.value);
        // EXPECT lets the remaining rows run after a failure. The three colours in the message are
        // the left edge, the centre and the right edge at half height.
        EXPECT_TRUE (row.shown (*this)) << manager.getSetting (row.id)->getKey() << ": " << row.effect << "; shown from the left "
                                        << previewAt (0.05f, 0.5f).toDisplayString (false) << " "
                                        << previewAt (0.5f, 0.5f).toDisplayString (false) << " "
                                        << previewAt (0.95f, 0.5f).toDisplayString (false);
    }
}

TEST_F (VideoSettingsTest, RecordingThePictureForcesTheTakeToAWavAndGivesTheChoiceBack)
{
    // Stored before the start, so the engine begins with picture recording off and the format
    // choice open to the user.
    manager.setValue (Ids::recordVideoOutput, PropertyValue (0));
    startVideo();
    EXPECT_FALSE (video->canRecordVideo());
    EXPECT_TRUE (manager.copyValue (Ids::recAudioFormatIsEnabledToUser).getBool());

    manager.setValue (Ids::recordVideoOutput, PropertyValue (4));
    EXPECT_TRUE (video->canRecordVideo());
    EXPECT_EQ (0, manager.copyValue (Ids::recAudioFormatIsForcedTo).getInt()) << "WAV";
    EXPECT_FALSE (manager.copyValue (Ids::recAudioFormatIsEnabledToUser).getBool());

    // Changed while the picture is still being recorded: switching that off must reopen the choice
    // and leave this 2 alone.
    manager.setValue (Ids::recAudioFormatIsForcedTo, PropertyValue (2));
    manager.setValue (Ids::recordVideoOutput, PropertyValue (0));
    EXPECT_TRUE (manager.copyValue (Ids::recAudioFormatIsEnabledToUser).getBool());
    EXPECT_EQ (2, manager.copyValue (Ids::recAudioFormatIsForcedTo).getInt()) << "kept as it was";

    // Choices the list does not hold record no picture.
    for (const int choice : { 6, -1, 1000 })
    {
        // The table above still records with choice 5, so 6 is the first value past the end of the
        // list.
        manager.setValue (Ids::recordVideoOutput, PropertyValue (choice));
        EXPECT_FALSE (video->canRecordVideo()) << choice;
    }
}

// The cases build on each other: a corner whose part can't be read keeps the place an earlier case
// gave it, while the other corners still move. A text without exactly four parts moves nothing.
TEST_F (VideoSettingsTest, PerspectiveTextsFromAHandEditedFileMoveOnlyTheCornersTheyName)
{
    startVideo();
    auto& commands = video->getCommands();
    struct Case
    {
        const char* text;
        // The expected x and y of corner 1 and the x of corner 2, counting corners from 0.
        double x1, y1, x2;
    };
    // In the second case "0.5" is no pair, so corner 1 stays at 0.8, 0.1 from the first case while
    // corner 2 moves to 0.9. In the fourth, three parts leave corner 2 at 0.7 although the text
    // says 1.
    const Case cases[] = {
        { "0,0;0.8,0.1;1,1;0,1", 0.8, 0.1, 1.0 },
        { "0,0;0.5;0.9,0.9;0,1", 0.8, 0.1, 0.9 },              // corner 1 has one number: it stays
        { "0,0;1,2,3;0.7,0.9;0,1", 0.8, 0.1, 0.7 },            // and three numbers
        { "0,0;0.2,0.2;1,1", 0.8, 0.1, 0.7 },                  // three corners: nothing moves
        { "0,0;0.1,0;1,1;0,1;junk", 0.8, 0.1, 0.7 },           // five parts
        { "0,0;nan,inf;0.6,1;0,1", 0.8, 0.1, 0.6 },            // numbers that are not finite
        { "0,0;abc,0.2x;0.5,1;0,1", 0.8, 0.1, 0.5 },           // nor numbers
        { "", 1.0, 0.0, 1.0 },                                 // the default square
    };
    for (const auto& c : cases)
    {
        manager.setValue (Ids::videoPerspective, PropertyValue (c.text));
        // The flag picks the coordinate: false for x, true for y. No wait is needed, since the
        // commands hold the new corners as soon as setValue returns.
        EXPECT_NEAR (c.x1, commands.getPerspective (1, false), 1.0e-6) << c.text;
        EXPECT_NEAR (c.y1, commands.getPerspective (1, true), 1.0e-6) << c.text;
        EXPECT_NEAR (c.x2, commands.getPerspective (2, false), 1.0e-6) << c.text;
    }
}

TEST_F (VideoSettingsTest, PictureControlsAndCornersSetFromTheSkinAreSavedAndComeBackAtTheNextStart)
{
    // Set before the start, to show that starting the engine without an output window does not
    // overwrite the saved choice.
    manager.setValue (Ids::videoOutputIsFullscreen, PropertyValue (true));
    startVideo();
    EXPECT_TRUE (manager.copyValue (Ids::videoOutputIsFullscreen).getBool()) << "kept until the skin's output exists";
    auto& commands = video->getCommands();
    commands.setMasterSaturation (0.25);
    commands.setPerspective (3, true, 0.75);
    EXPECT_DOUBLE_EQ (0.25, manager.copyValue (Ids::videoOutputSaturation).getDouble());
    // Moving one coordinate saves all four corners: only the y of corner 3 differs from the
    // default square, 0.75 in place of 1.
    EXPECT_EQ ("0,0;1,0;1,1;0,0.75", manager.copyValue (Ids::videoPerspective).getString());

    // The program's next run starts from the saved values.
    video.reset();
    startVideo();
    EXPECT_DOUBLE_EQ (0.25, video->getCommands().getMasterSaturation());
    EXPECT_DOUBLE_EQ (0.75, video->getCommands().getPerspective (3, true));
    // The commands have the saved values at once, but the render tree takes them over later, hence
    // the wait. The exact comparison holds because 0.25 has an exact binary form.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return video->getRenderTree().getMasterSaturation() == 0.25; }, 60000));
    EXPECT_DOUBLE_EQ (0.75, video->getRenderTree().getCornerY (3));
    // The full-screen choice stored at the top takes effect only now that the layout is reported
    // ready.
    video->setLayoutReady (true);
    EXPECT_TRUE (video->getCommands().isExternalDisplayConnected());
}

TEST_F (VideoSettingsTest, ThePerformersOwnFxBelowTheUserFxFolderAreOffered)
{
    Product product (folder.getChildFile ("content"));
    // Both the folder and the shader in it must be in place before startVideo, which hands the
    // folder to the engine.
    userFxFolder = product.getUserVideoFxFolder();
    EXPECT_EQ (userFxFolder, folder.getChildFile ("content/Fxs/Video"));
    // The shader lies one folder further down, so the search has to go into subfolders.
    const auto shader = userFxFolder.getChildFile ("Glows/Halo.glsl");
    ASSERT_TRUE (shader.getParentDirectory().createDirectory());
    ASSERT_TRUE (shader.replaceWithText ("void main() { gl_FragColor = vec4 (0.0, 0.0, 1.0, 1.0); }\n"));
    startVideo();

    auto* offered = maquillage::DataSourceRegistry::getInstance().getDataSource (video::SamplerDataSourceRegistrar::fxUri);
    ASSERT_NE (offered, nullptr);
    juce::StringArray names;
    for (int i = 0; i < offered->getNumItems(); ++i)
        names.add (offered->getStringAt (i, "default"));
    // An effect is offered under its file name in capitals without the extension: Halo.glsl
    // becomes HALO.
    EXPECT_TRUE (names.contains ("HALO")) << names.joinIntoString (", ");
}

} // namespace video_settings_test
