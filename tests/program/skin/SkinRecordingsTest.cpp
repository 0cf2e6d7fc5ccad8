// The Recordings pane of the running program: a take made with the toolbar's record button is
// listed, every take is reached a page at a time, and a row, double-clicked, opens that take's
// details, from which it is uploaded to a site (the upload tests' stand-in for the sites, on
// 127.0.0.1).
#include "remote_media/WebRequests.h"
#include "tests/remote_media/support/FakeBrowser.h"
#include "tests/remote_media/support/LocalSiteServer.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include "tests/program/skin/SkinProgram.h"

namespace skin_recordings_test
{

using namespace skin_program;

const juce::Colour playerBar (0xff393d43);

/** How long the program's other windows are given to show, paint or close: under AddressSanitizer
    on a loaded machine a dialog took more than a minute to paint. */
constexpr int dialogWithinMs = 120000;

bool showsTake (const juce::Image& picture) { return countLightPixels (picture, at1280::firstTake) > 50; }

/** "Delete take", under the only take listed while it is chosen, and its ground. */
const juce::Rectangle<int> deleteTakeButton (150, at1280::menuBar + 134, 116, 28);
const juce::Colour paneButtonGround (0xff393d43);
bool showsDeleteTake (const juce::Image& p) { return countPixels (p, deleteTakeButton, paneButtonGround) > 1000 && textPixels (p, deleteTakeButton) > 100; }

/** Where the details dialog shows a take's date and size, in grey; without a take it shows none.
    Its title, in white, above them. */
const juce::Rectangle<int> dateAndSize (140, 70, 200, 50), titleArea (140, 15, 400, 35);

/** Records a take of a few seconds from the toolbar, finds it in the Recordings pane and opens
    its details with a double click on its row; the details' window, or 0. */
Window recordATakeAndOpenItsDetails (ProgramScreen& screen)
{
    // Two seconds at least: long enough for its player to show a position after the start.
    recordATake (screen, 2);

    screen.click (at1280::recordingsX, at1280::recordingsY);
    const auto listed = screen.waitForPicture (showsTake);
    EXPECT_TRUE (showsTake (listed)) << "the Recordings pane lists no take";

    // The row shows a hover look under the pointer; the clicks' times come from the X server, so
    // a loaded machine mostly sees the two as one double-click; a row whose details did not come
    // is double-clicked again.
    const auto take = at1280::firstTake.getCentre();

    for (int attempt = 0; attempt < 3; ++attempt)
    {
        screen.xdotool ("mousemove --sync " + juce::String (take.x) + " " + juce::String (take.y) + " click --repeat 2 --delay 60 1");
        screen.restPointer();

        if (const auto details = screen.waitForWindowTitled ("Record", dialogWithinMs); details != 0)
            return details;
    }

    return 0;
}

/** Waits until the condition holds, for up to the time; whether it did. */
template <typename Condition>
bool waitFor (Condition&& condition, int timeoutMs)
{
    for (const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs; ! condition();)
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (50);
    }
    return true;
}

/** A real click at a point of the content of a dialog window of the program: the window holds the
    content of that size inside its border, below its title bar. */
void clickInDialog (ProgramScreen& screen, Window window, juce::Point<int> contentSize, juce::Point<int> at)
{
    XWindowAttributes attributes {};
    XGetWindowAttributes (screen.getDisplay(), window, &attributes);
    const auto border = (attributes.width - contentSize.x) / 2;
    const auto top = attributes.height - contentSize.y - border;
    screen.xdotool ("mousemove --window " + juce::String ((juce::int64) window) + " --sync " + juce::String (border + at.x) + " "
                    + juce::String (top + at.y) + " click 1");
}

/** Whether the first window is stacked above the second: XQueryTree lists the root's children
    from the bottom up. */
bool isAbove (Display* display, Window upper, Window lower)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    int upperAt = -1, lowerAt = -1;

    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
        return false;

    for (unsigned int i = 0; i < count; ++i)
    {
        upperAt = children[i] == upper ? (int) i : upperAt;
        lowerAt = children[i] == lower ? (int) i : lowerAt;
    }

    XFree (children);
    return upperAt > lowerAt && lowerAt >= 0;
}

/** The sites' stand-in, with a fake browser that signs in as the performer would, and the
    environment that sends the program's sites to it. */
struct SitesOnThisMachine
{
    SitesOnThisMachine()
    {
        // The profile's picture is the stand-in's too: nothing leaves the machine.
        server.control ("profile_body", R"({"items": [{"snippet": {"title": "Night Channel", "thumbnails": {"default": {"url": ")"
                                     + server.address ("/file/avatar") + R"("}}}}]})");
    }

    /** The bytes the stand-in holds for a finished resumable upload. */
    juce::MemoryBlock uploadedFile (const juce::String& session) const
    {
        juce::MemoryBlock arrived;
        std::unique_ptr<juce::InputStream> stored (remote_media::openStream (server.url ("/file/session_" + session),
                                                                            remote_media::StreamKind::plain, 0, {}, nullptr, nullptr));
        if (stored != nullptr)
            stored->readIntoMemoryBlock (arrived);
        return arrived;
    }

    remote_media_test::LocalSiteServer server;
    remote_media_test::FakeBrowser browser;
    test_support::ScopedEnvironment sites { "CALDERWAVE_UPLOAD_SITES", server.address ("").toRawUTF8() };
    test_support::ScopedEnvironment authorities { "CALDERWAVE_UPLOAD_SITES_CA",
                                                  remote_media_test::TestCertificates::get().authority.getFullPathName().toRawUTF8() };
};

/** The site's button of a take's details, pressed while the performer is not signed in: the site's
    sign-in window asks, and its button opens the site's page in the (fake) browser, which goes
    through the sign-in as the site answers. The sign-in window, or 0 (reported) when none came;
    a browser that never ran is reported. */
Window signInFromTheDetails (ProgramScreen& screen, SitesOnThisMachine& sites, Window details)
{
    clickInDialog (screen, details, { 640, 480 }, { 527, 435 });
    const auto signIn = screen.waitForWindowTitled ("Google", dialogWithinMs);

    if (signIn == 0)
    {
        ADD_FAILURE() << "the site's button asked no sign-in";
        return 0;
    }

    keepForInspection (captureWindow (screen.getDisplay(), signIn), "upload-sign-in");
    // A window just mapped on a loaded machine may miss the click, and the browser never runs; a
    // second click is safe: the button hides once it has been pressed, the message takes its place.
    bool browserRan = false;

    for (int attempt = 0; attempt < 6 && ! browserRan; ++attempt)
    {
        clickInDialog (screen, signIn, { 300, 324 }, { 150, 224 });
        browserRan = sites.browser.waitForRuns (1, 60000);
    }

    EXPECT_TRUE (browserRan) << "the browser never opened the site's sign-in page";
    return signIn;
}

/** Thirteen takes in the library, a second of silence each, added a minute apart: the oldest
    with a long name, the twelve newer ones with a short one, so that a row or a title tells
    which it shows. */
void addThirteenTakes (const HomeWithWindowSize& home)
{
    const auto folder = home.folder.getChildFile ("Takes");
    ASSERT_TRUE (folder.createDirectory());
    juce::StringArray rows;

    for (int take = 1; take <= 13; ++take)
    {
        const auto file = folder.getChildFile ("take" + juce::String (take) + ".wav");
        {
            juce::AudioBuffer<float> silence (2, 48000);
            silence.clear();
            std::unique_ptr<juce::AudioFormatWriter> writer (
                juce::WavAudioFormat().createWriterFor (new juce::FileOutputStream (file), 48000.0, 2, 16, {}, 0));
            ASSERT_NE (writer, nullptr);
            ASSERT_TRUE (writer->writeFromAudioSampleBuffer (silence, 0, silence.getNumSamples()));
        }
        rows.add ("('" + juce::String (take == 1 ? "The very first take of the night" : "Jam") + "', "
                  + juce::String (1798000000 + 60 * take) + ", 1000, " + juce::String (file.getSize()) + ", '" + file.getFullPathName() + "')");
    }

    home.queryLibrary ("INSERT INTO sessionRecordings (name, dateAdded, duration, size, filePath) VALUES " + rows.joinIntoString (", ") + ";");
    ASSERT_EQ (home.queryLibrary ("SELECT count(*) FROM sessionRecordings;"), "13");
}

} // namespace skin_recordings_test

using namespace skin_recordings_test;

TEST (SkinRecordings, ATakesRowDoubleClickedOpensItsDetails)
{
    ProgramScreen screen (1280, 800);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (screen.settledPicture().isValid());

    const auto details = recordATakeAndOpenItsDetails (screen);
    ASSERT_NE (details, 0u) << "the take's details did not open";

    // The dialog shows the take the row stands for, not an empty form: it may paint a moment
    // after it maps.
    waitFor ([&] { return greyTextPixels (captureWindow (screen.getDisplay(), details), dateAndSize) > 50; }, 60000);
    const auto detailsPicture = captureWindow (screen.getDisplay(), details);
    keepForInspection (detailsPicture, "take-details");
    EXPECT_GT (greyTextPixels (detailsPicture, dateAndSize), 50) << "the details show no take";
    // Without a pack the take still has a name, in white above its facts.
    EXPECT_GT (countLightPixels (detailsPicture, titleArea), 30) << "the take has no title";

    // The player above the buttons, styled by the skin: its play button, its progress bar, the
    // position at the start and the take's length.
    const auto playerRow = detailsPicture.getHeight() - 120;
    const juce::Rectangle<int> position (65, playerRow, 55, 30), length (detailsPicture.getWidth() - 70, playerRow, 55, 30);
    EXPECT_GT (greyTextPixels (detailsPicture, { 20, playerRow, 30, 30 }), 30) << "the player has no play button";
    EXPECT_GT (countPixels (detailsPicture, { 135, playerRow, detailsPicture.getWidth() - 220, 30 }, playerBar), 3000)
        << "the player has no progress bar";
    const auto shownIn = [&] (juce::Rectangle<int> area) {
        return greyTextPixels (captureWindow (screen.getDisplay(), details), area) > 20; };
    EXPECT_TRUE (waitFor ([&] { return shownIn (length); }, 60000)) << "the player shows no length";
    EXPECT_TRUE (shownIn (position)) << "the player shows no position";

    // Played, the position moves on from the start as the take plays.
    const auto atStart = captureWindow (screen.getDisplay(), details).getClippedImage (position);
    clickInDialog (screen, details, { 640, 480 }, { 35, 375 });
    const auto moved = [&] {
        const auto shown = captureWindow (screen.getDisplay(), details);
        return shown.isValid() && greyTextPixels (shown, position) > 20 && differingPixels (shown.getClippedImage (position), atStart) > 10; };
    EXPECT_TRUE (waitFor (moved, 60000)) << "the position does not move while the take plays";
    keepForInspection (captureWindow (screen.getDisplay(), details), "take-details-playing");

    requestClose (screen.getDisplay(), details);
    EXPECT_TRUE (screen.waitUntilNoWindowTitled ("Record"));
    screen.quit();
    EXPECT_EQ (screen.getHome().queryLibrary ("SELECT name FROM sessionRecordings;"), "Recording")
        << "a take made without a pack is named for what it is";
}

TEST (SkinRecordings, EveryTakeIsReachedPageByPageTheNewestFirst)
{
    ProgramScreen screen (1280, 800);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (screen.settledPicture().isValid());
    // The first start made the library; the takes are added while the program is not running.
    screen.quit();
    addThirteenTakes (screen.getHome());
    ASSERT_TRUE (screen.startAgain()) << "the program did not start again";
    ASSERT_TRUE (screen.settledPicture().isValid());

    // The first page: twelve short names, the newest first, the oldest take not among them.
    const auto row = [] (int index) { return at1280::firstTake.translated (0, 26 * index); };
    const auto longName = [&] (const juce::Image& p) { return countLightPixels (p, row (0).withTrimmedLeft (190)) > 40; };
    screen.click (at1280::recordingsX, at1280::recordingsY);
    // The rows fill one by one, on a loaded machine over several pictures.
    const auto rowsFilled = [&] (const juce::Image& p) {
        for (int index = 0; index < 12; ++index)
            if (countLightPixels (p, row (index)) <= 50)
                return false;
        return true;
    };
    const auto firstPage = screen.waitForPicture (rowsFilled);
    keepForInspection (firstPage, "recordings-first-page");
    for (int index = 0; index < 12; ++index)
        EXPECT_GT (countLightPixels (firstPage, row (index)), 50) << "row " << index << " of the first page is empty";
    EXPECT_FALSE (longName (firstPage)) << "the first page does not start with the newest take";

    // Older: the thirteenth take alone on the second page; Newer goes back.
    // The rows change one by one: the page is seen whole once the second row has gone too.
    screen.click (at1280::olderTakesX, at1280::takePagesY);
    const auto secondPage = screen.waitForPicture ([&] (const juce::Image& p) { return longName (p) && countLightPixels (p, row (1)) < 10; });
    keepForInspection (secondPage, "recordings-second-page");
    EXPECT_TRUE (longName (secondPage)) << "Older did not show the oldest take";
    EXPECT_LT (countLightPixels (secondPage, row (1)), 10) << "the second page shows more than the one older take";
    screen.click (at1280::olderTakesX, at1280::takePagesY);
    screen.click (at1280::newerTakesX, at1280::takePagesY);
    const auto backAgain = screen.waitForPicture ([&] (const juce::Image& p) { return ! longName (p) && countLightPixels (p, row (11)) > 50; });
    EXPECT_FALSE (longName (backAgain)) << "Newer did not go back to the newest takes";
    EXPECT_GT (countLightPixels (backAgain, row (11)), 50);

    // The oldest take's row, double-clicked on its page, opens that take's details: its long name
    // is the dialog's title.
    screen.click (at1280::olderTakesX, at1280::takePagesY);
    ASSERT_TRUE (longName (screen.waitForPicture (longName)));
    Window details = 0;
    for (int attempt = 0; attempt < 3 && details == 0; ++attempt)
    {
        const auto take = row (0).getCentre();
        screen.xdotool ("mousemove --sync " + juce::String (take.x) + " " + juce::String (take.y) + " click --repeat 2 --delay 60 1");
        screen.restPointer();
        details = screen.waitForWindowTitled ("Record", 60000);
    }
    ASSERT_NE (details, 0u) << "the oldest take's details did not open";
    const auto longTitle = [&] { return countLightPixels (captureWindow (screen.getDisplay(), details), titleArea) > 400; };
    EXPECT_TRUE (waitFor (longTitle, 60000)) << "the details do not show the oldest take";
    keepForInspection (captureWindow (screen.getDisplay(), details), "recordings-oldest-take");
    requestClose (screen.getDisplay(), details);
    EXPECT_TRUE (screen.waitUntilNoWindowTitled ("Record"));
}

TEST (SkinRecordings, ATakeIsUploadedFromItsDetailsAfterASignInAndTheDetailsForm)
{
    SitesOnThisMachine sites;
    ASSERT_TRUE (sites.server.isRunning());
    sites.server.control ("answer /upload/youtube/v3/videos", "{}");
    sites.server.control ("location /upload/youtube/v3/videos", sites.server.address ("/session/take"));
    // The new video's picture is named on a port nothing on this machine serves (port 443 may be).
    sites.server.control ("thumbnail_base", "https://127.0.0.1:1");

    // The site's public client id, as a build or the performer puts it in the settings file.
    const juce::String clientId ("1234-calderwave-test.apps.example");
    // The take is the sound alone, which the site takes only as a WebM video: with the picture
    // recorded (the default once the renderer runs) it would be a film already.
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::declined,
                          "  <VALUE name=\"YOUTUBE_CLIENTID\" val=\"" + clientId + "\"/>\n  <VALUE name=\"Record video output\" val=\"0\"/>\n");
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (screen.settledPicture().isValid());
    const auto details = recordATakeAndOpenItsDetails (screen);
    ASSERT_NE (details, 0u) << "the take's details did not open";
    ASSERT_TRUE (waitFor ([&] { return greyTextPixels (captureWindow (screen.getDisplay(), details), dateAndSize) > 50; }, dialogWithinMs))
        << "the details show no take";

    // The site's button; the performer is not signed in yet: the site's sign-in window asks, and
    // the browser comes back signed in.
    const auto signIn = signInFromTheDetails (screen, sites, details);
    ASSERT_NE (signIn, 0u);
    // The sign-in page and the code's exchange name the program by the id of the settings file.
    const auto asked = sites.server.requestsTo ("/o/oauth2/auth");
    ASSERT_FALSE (asked.isEmpty());
    EXPECT_TRUE (remote_media_test::member (asked[0], "path").toString().contains ("client_id=" + clientId));
    EXPECT_TRUE (waitFor ([&] {
        const auto exchanged = sites.server.requestsTo ("/o/oauth2/token");
        return ! exchanged.isEmpty() && remote_media_test::bodyOf (exchanged[0]).toString().contains ("client_id=" + clientId);
    }, dialogWithinMs)) << "the code was not exchanged under the program's client id";

    // The details form: a new title and a tag typed in it.
    const auto form = screen.waitForWindowTitled ("Youtube", dialogWithinMs);
    ASSERT_NE (form, 0u) << "no details form after the sign-in";
    EXPECT_TRUE (screen.waitUntilNoWindowTitled ("Google"));
    // A form just mapped on a loaded machine may still be painting, and a click into its field
    // lost there leaves the typing nowhere: the clicks wait until two pictures of it agree (but
    // for a caret).
    waitFor ([&] {
        const auto before = captureWindow (screen.getDisplay(), form);
        juce::Thread::sleep (300);
        const auto after = captureWindow (screen.getDisplay(), form);
        return before.isValid() && after.isValid() && differingPixels (before, after, 0) <= caretPixels; }, dialogWithinMs);
    clickInDialog (screen, form, { 300, 600 }, { 150, 224 });
    screen.xdotool ("key --clearmodifiers ctrl+a type --delay 20 'Night set'");
    clickInDialog (screen, form, { 300, 600 }, { 150, 257 });
    screen.xdotool ("type --delay 20 'live'");
    keepForInspection (captureWindow (screen.getDisplay(), form), "upload-details-form");
    clickInDialog (screen, form, { 300, 600 }, { 80, 573 });
    EXPECT_TRUE (screen.waitUntilNoWindowTitled ("Youtube")) << "the form's Ok did not close it";

    // The take is converted to the site's kind of file and sent while the progress window
    // shows; the result comes in its own window.
    const auto progress = screen.waitForWindowTitled ("Uploading to Youtube", dialogWithinMs);
    if (progress != 0)
        keepForInspection (captureWindow (screen.getDisplay(), progress), "upload-progress");
    EXPECT_TRUE (screen.waitUntilNoWindowTitled ("Uploading to Youtube", 300000)) << "the upload never ended";
    const auto result = screen.waitForWindowTitled ("Youtube", dialogWithinMs);
    ASSERT_NE (result, 0u) << "no result window";
    // Shown in front of the details it came from, not hidden behind them.
    EXPECT_TRUE (waitFor ([&] { return isAbove (screen.getDisplay(), result, details); }, dialogWithinMs)) << "the result is behind the details";
    // Painted: the link to the video under the heading, in the link's blue on the light ground.
    const auto linkPixels = [] (const juce::Image& picture)
    {
        int n = 0;
        for (int y = 190; y < 220 && y < picture.getHeight(); ++y)
            for (int x = 10; x < 290 && x < picture.getWidth(); ++x)
            {
                const auto p = picture.getPixelAt (x, y);
                n += p.getBlue() > 150 && p.getRed() < 100 && p.getGreen() < 100 ? 1 : 0;
            }
        return n;
    };
    const auto painted = [&] { const auto p = captureWindow (screen.getDisplay(), result);
                               return countLightPixels (p, { 0, 0, 300, 240 }) > 20000 && linkPixels (p) > 10; };
    EXPECT_TRUE (waitFor (painted, dialogWithinMs)) << "the result window does not show the link to the video; shown:\n"
                                                    << describeShownWindows (screen.getDisplay()) << "\nthe program said:\n"
                                                    << screen.getOutput().getLastCharacters (4000);
    keepForInspection (captureWindow (screen.getDisplay(), result), "upload-result");

    // The stand-in names a picture of the new video on a port where nothing answers: the spinner
    // stops, and a grey line under the logo says there is no picture, within a fetch's time-out.
    const juce::Rectangle<int> logoArea (0, 20, 300, 100), noPictureLine (0, 124, 300, 16);
    const auto greyTextUnderTheLogo = [] (const juce::Image& picture, juce::Rectangle<int> area)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom() && y < picture.getHeight(); ++y)
            for (int x = area.getX(); x < area.getRight() && x < picture.getWidth(); ++x)
                n += picture.getPixelAt (x, y).getBrightness() < 0.7f ? 1 : 0;
        return n;
    };
    auto settled = captureWindow (screen.getDisplay(), result);
    const auto noPictureShown = [&] {
        const auto before = captureWindow (screen.getDisplay(), result);
        juce::Thread::sleep (300);
        settled = captureWindow (screen.getDisplay(), result);
        return before.isValid() && settled.isValid() && differingPixels (before.getClippedImage (logoArea), settled.getClippedImage (logoArea), 0) == 0
               && greyTextUnderTheLogo (settled, noPictureLine) > 30; };
    EXPECT_TRUE (waitFor (noPictureShown, dialogWithinMs)) << "the picture that cannot be fetched is still awaited";
    keepForInspection (settled, "upload-result-no-picture");

    const auto opening = sites.server.requestsTo ("/upload/youtube/v3/videos");
    ASSERT_EQ (opening.size(), 1);
    EXPECT_EQ (remote_media_test::member (opening[0], "headers/authorization").toString().substring (0, 10), "Bearer at-")
        << "the upload carries the token of the sign-in";
    const auto metadata = juce::JSON::parse (remote_media_test::bodyOf (opening[0]).toString());
    EXPECT_EQ (remote_media_test::member (metadata, "snippet/title").toString(), "Night set");
    EXPECT_TRUE (remote_media_test::member (metadata, "snippet/description").toString().contains ("Performed with Zentrova Calderwave"));
    const auto tags = remote_media_test::member (metadata, "snippet/tags");
    ASSERT_TRUE (tags.isArray());
    EXPECT_EQ (tags[0].toString(), "live");
    EXPECT_EQ (remote_media_test::member (metadata, "status/privacyStatus").toString(), "private") << "private unless the performer opens it up";

    // The site takes no WAV: what it got is the take as a WebM video.
    const auto uploaded = sites.uploadedFile ("take");
    ASSERT_GT (uploaded.getSize(), 4u);
    EXPECT_EQ (juce::String::toHexString (uploaded.getData(), 4, 0), "1a45dfa3") << "not a Matroska/WebM file";
    EXPECT_TRUE (uploaded.toString().contains ("webm"));

    requestClose (screen.getDisplay(), result);
    EXPECT_TRUE (screen.waitUntilNoWindowTitled ("Youtube"));
    requestClose (screen.getDisplay(), details);
    EXPECT_TRUE (screen.waitUntilNoWindowTitled ("Record"));
    screen.quit();
    EXPECT_EQ (screen.getExitCode(), 0u);
}

// A sign-in the site refuses (a wrong password on its page) is told in the notification bar in the
// site's words, while the sign-in window offers another try; cancelled, the program goes on, and
// nothing of the attempt (its state, its code challenge) is in the program's output.
TEST (SkinRecordings, ASignInTheSiteRefusesIsToldInTheNotificationBar)
{
    SitesOnThisMachine sites;
    ASSERT_TRUE (sites.server.isRunning());
    sites.server.control ("authorize_error", "The password is wrong.");
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::declined,
                          "  <VALUE name=\"YOUTUBE_CLIENTID\" val=\"1234-calderwave-test.apps.example\"/>\n"
                          "  <VALUE name=\"Record video output\" val=\"0\"/>\n");
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (screen.settledPicture().isValid());
    const auto details = recordATakeAndOpenItsDetails (screen);
    ASSERT_NE (details, 0u) << "the take's details did not open";
    ASSERT_TRUE (waitFor ([&] { return greyTextPixels (captureWindow (screen.getDisplay(), details), dateAndSize) > 50; }, 60000))
        << "the details show no take";
    EXPECT_FALSE (showsProblemNotice (screen.picture())) << "a notification shows before the sign-in";

    const auto signIn = signInFromTheDetails (screen, sites, details);
    ASSERT_NE (signIn, 0u);
    const auto told = screen.waitForPicture (showsProblemNotice);
    keepForInspection (told, "sign-in-refused");
    ASSERT_TRUE (showsProblemNotice (told)) << "the refused sign-in was never told";
    expectLooksLikeReference (told.getClippedImage (at1280::notificationBar), "sign-in-refused-notice");
    keepForInspection (captureWindow (screen.getDisplay(), signIn), "sign-in-refused-window");
    EXPECT_TRUE (sites.server.requestsTo ("/o/oauth2/token").isEmpty()) << "a refused sign-in exchanged a code";

    // Cancel closes the sign-in window; the details stay, and close as usual.
    clickInDialog (screen, signIn, { 300, 324 }, { 150, 289 });
    EXPECT_TRUE (screen.waitUntilNoWindowTitled ("Google")) << "Cancel left the sign-in window open";
    requestClose (screen.getDisplay(), details);
    EXPECT_TRUE (screen.waitUntilNoWindowTitled ("Record"));
    EXPECT_TRUE (closeProblemNotice (screen)) << "the bar did not close";
    screen.quit();
    EXPECT_EQ (screen.getExitCode(), 0u);

    const auto asked = sites.server.requestsTo ("/o/oauth2/auth");
    ASSERT_FALSE (asked.isEmpty());
    const juce::URL page ("https://127.0.0.1" + remote_media_test::member (asked[0], "path").toString());
    const auto output = screen.getOutput();

    for (const auto* name : { "state", "code_challenge" })
    {
        const auto value = page.getParameterValues()[page.getParameterNames().indexOf (name)];
        ASSERT_TRUE (value.isNotEmpty()) << name;
        EXPECT_FALSE (output.contains (value)) << "the sign-in's " << name << " is in the program's output";
    }
}

// A take chosen in the Recordings pane is deleted with "Delete take" once the question is answered
// OK: it leaves the list, and its file the disk; answered Cancel, the question leaves both alone.
TEST (SkinRecordings, AChosenTakeDeletedAfterTheQuestionLeavesTheListAndTheDisk)
{
    ProgramScreen screen (1280, 800);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (screen.settledPicture().isValid());
    const auto takesFolder = screen.getHome().getContentFolder().getChildFile ("Recordings");
    // The take's own files: its audio and any artwork of its own, not the picture every take
    // without artwork shows.
    const auto takeFiles = [&] {
        juce::StringArray names;
        for (const auto& file : takesFolder.findChildFiles (juce::File::findFiles, true))
            if (file.getFileName() != "_thumb.png")
                names.add (file.getRelativePathFrom (takesFolder));
        return names;
    };
    const auto filesOfTakes = [&] { return takeFiles().size(); };

    recordATake (screen, 1);
    screen.click (at1280::recordingsX, at1280::recordingsY);
    ASSERT_TRUE (showsTake (screen.waitForPicture (showsTake))) << "the Recordings pane lists no take";
    ASSERT_TRUE (waitFor ([&] { return filesOfTakes() > 0; }, 60000)) << "the take left no file in " << takesFolder.getFullPathName();

    // Clicked, the row looks chosen and "Delete take" shows under it.
    const auto take = at1280::firstTake.getCentre();
    screen.click (take.x, take.y);
    const auto chosen = [] (const juce::Image& p) { return countPixels (p, at1280::firstTake, chosenRow) > 2000 && showsDeleteTake (p); };
    const auto shown = screen.waitForPicture (chosen);
    keepForInspection (shown, "recordings-take-chosen");
    ASSERT_TRUE (chosen (shown)) << "the clicked take does not look chosen with a Delete button";

    // The question's buttons: OK left of its middle, Cancel right of it.
    struct Answer
    {
        const char* name;
        int fromMiddle;
        bool deletes;
    };
    for (const auto& answer : { Answer { "Cancel", 30, false }, Answer { "OK", -30, true } })
    {
        SCOPED_TRACE (answer.name);
        const auto deleted = answer.deletes;
        screen.click (deleteTakeButton.getCentreX(), deleteTakeButton.getCentreY());
        const auto question = screen.waitForWindowTitled ("Delete recording ?");
        ASSERT_NE (question, (Window) 0) << "Delete take asked nothing";
        screen.settledPictureOf (question);
        screen.clickAboveBottomMiddle (question, answer.fromMiddle);
        ASSERT_TRUE (screen.waitUntilNoWindowTitled ("Delete recording ?")) << "the question stayed";

        // Cancel changes nothing there is to wait for: the program has taken the answer once the
        // question has gone and the window has settled after it.
        const auto listed = [&] (const juce::Image& p) { return p.isValid() && showsTake (p) == ! deleted; };
        const auto after = deleted ? screen.waitForPicture (listed) : screen.settledPicture();
        keepForInspection (after, juce::String ("recordings-after-") + answer.name);
        EXPECT_TRUE (listed (after)) << (deleted ? "the deleted take is still listed" : "the kept take left the list");
        EXPECT_TRUE (deleted ? waitFor ([&] { return filesOfTakes() == 0; }, 60000) : filesOfTakes() > 0)
            << "in " << takesFolder.getFullPathName() << ": " << takeFiles().joinIntoString (", ");
    }
    EXPECT_FALSE (showsDeleteTake (screen.settledPicture())) << "Delete take shows with no take chosen";

    screen.quit();
    EXPECT_EQ (screen.getHome().queryLibrary ("SELECT count(*) FROM sessionRecordings;"), "0") << "the library still holds the deleted take";
}
