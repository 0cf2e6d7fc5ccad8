// The store of the real program, opened from the skin's drawer: the window shows and the store asks
// the server its setting names for the catalogue; a catalogue that cannot be had is told in the
// notification bar, and the program goes on.
#include "engine/packs/Inapplist.h"
#include "tests/engine/packs/LoopbackServer.h"

#include "tests/support/LoopbackListener.h"

#include "tests/program/skin/SkinProgram.h"

using namespace skin_program;

namespace skin_store_test
{

/** The password of older pack archives, as a build or the performer stores it: never to be shown
    nor logged. */
constexpr const char* archivePassword = "p4ck-Secret-4417";

} // namespace skin_store_test

TEST (SkinStore, TheDrawersStoreButtonOpensTheStoreOfTheServerSetting)
{
    test_support::LoopbackListener server;
    ASSERT_TRUE (server.isListening());
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::declined,
                          "  <VALUE name=\"storeServer\" val=\"" + server.httpsAddress() + "\"/>\n");
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    screen.settledPicture();
    EXPECT_EQ (server.count(), 0) << "the catalogue is loaded only once the store is opened";

    screen.click (at1280::storeX, at1280::storeY);
    const auto store = screen.waitForWindowTitled ("Store");
    ASSERT_NE (store, 0u) << "the drawer's Store did not open the store";
    for (const auto end = juce::Time::getMillisecondCounter() + 60000; server.count() == 0 && juce::Time::getMillisecondCounter() < end;)
        juce::Thread::sleep (25);
    EXPECT_GT (server.count(), 0) << "the store did not ask the server of its setting";
    // The server speaks no TLS: that is told, and the bar, which moves the drawer down, is closed.
    EXPECT_TRUE (showsProblemNotice (screen.waitForPicture (showsProblemNotice))) << "the failed catalogue was not told";
    EXPECT_TRUE (closeProblemNotice (screen)) << "the bar did not close";

    // Closed as a window manager closes it, it goes; the button opens it again.
    requestClose (screen.getDisplay(), store);
    EXPECT_TRUE (screen.waitUntilNoWindowTitled ("Store"));
    screen.click (at1280::storeX, at1280::storeY);
    EXPECT_NE (screen.waitForWindowTitled ("Store"), 0u) << "the store did not open again";

    screen.quit();
    EXPECT_EQ (screen.getExitCode(), 0u);
}

// What the performer sees when the store's catalogue cannot be had: the drawer's Store opens the
// store, and the notification bar under the toolbar says what went wrong; the store closes, the bar
// closes, and the program quits as usual, the archive password never in its output.
TEST (SkinStore, ACatalogueThatCannotBeHadIsToldInTheNotificationBar)
{
    using namespace skin_store_test;
    pack_tests::LoopbackServer server (pack_tests::LoopbackServer::Scheme::https);
    ASSERT_TRUE (server.isRunning());
    if (! server.isTrusted())
        GTEST_SKIP() << "no trusted HTTPS server: " << server.whyNotTrusted();

    const std::string beyondTheBound (marlowfen_engine::Inapplist::maxDocumentBytes, ' ');
    const struct { const char* name; juce::String address; std::optional<std::string> catalogue; } cases[] = {
        { "unreachable", "https://127.0.0.1:" + juce::String (test_support::LoopbackListener::closedPort()), std::nullopt },
        { "error-status", server.base(), std::nullopt },
        { "junk", server.base(), std::string (R"({"inapp":[]}<html><body>Maintenance</body></html>)") },
        { "oversized", server.base(), R"({"inapp":[)" + beyondTheBound + "]}" },
    };
    const auto served = server.files.getChildFile ("inapplist_desktop.json");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        served.deleteFile();
        if (c.catalogue.has_value())
        {
            ASSERT_TRUE (served.replaceWithData (c.catalogue->data(), c.catalogue->size()));
        }

        ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::declined,
                              "  <VALUE name=\"storeServer\" val=\"" + c.address + "\"/>\n"
                              "  <VALUE name=\"packArchivePassword\" val=\"" + archivePassword + "\"/>\n");
        ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
        screen.settledPicture();
        EXPECT_FALSE (showsProblemNotice (screen.picture())) << "a notification shows before the store was opened";

        screen.click (at1280::storeX, at1280::storeY);
        const auto store = screen.waitForWindowTitled ("Store");
        ASSERT_NE (store, 0u) << "the drawer's Store did not open the store";
        const auto told = screen.waitForPicture (showsProblemNotice);
        keepForInspection (told, juce::String ("store-notice-") + c.name);
        ASSERT_TRUE (showsProblemNotice (told)) << "the failure was never told";
        expectLooksLikeReference (told.getClippedImage (at1280::notificationBar), juce::String ("store-notice-") + c.name);

        // The program goes on: the store closes, then the bar.
        requestClose (screen.getDisplay(), store);
        EXPECT_TRUE (screen.waitUntilNoWindowTitled ("Store"));
        EXPECT_TRUE (closeProblemNotice (screen)) << "the bar did not close";

        screen.quit();
        EXPECT_EQ (screen.getExitCode(), 0u);
        EXPECT_FALSE (screen.getOutput().contains (archivePassword)) << "the archive password was logged";
    }
}

// A store server that takes the catalogue's request and never answers holds up nothing: while the
// request waits, no failure is told yet and the store closes and opens again; the program quits,
// its catalogue's thread waited for rather than killed.
TEST (SkinStore, AStoreServerThatNeverAnswersHoldsUpNothing)
{
    using namespace skin_store_test;
    test_support::LoopbackListener server (test_support::LoopbackListener::Connections::held);
    ASSERT_TRUE (server.isListening());
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::declined,
                          "  <VALUE name=\"storeServer\" val=\"" + server.httpsAddress() + "\"/>\n");
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    screen.settledPicture();

    screen.click (at1280::storeX, at1280::storeY);
    const auto store = screen.waitForWindowTitled ("Store");
    ASSERT_NE (store, 0u) << "the drawer's Store did not open the store";
    for (const auto end = juce::Time::getMillisecondCounter() + 60000; server.count() == 0 && juce::Time::getMillisecondCounter() < end;)
        juce::Thread::sleep (25);
    ASSERT_GT (server.count(), 0) << "the store did not ask the server of its setting";

    // Each step is taken while the request still waits: a program held up by it would take them
    // only once the request gave up.
    requestClose (screen.getDisplay(), store);
    EXPECT_TRUE (screen.waitUntilNoWindowTitled ("Store"));
    screen.click (at1280::storeX, at1280::storeY);
    EXPECT_NE (screen.waitForWindowTitled ("Store"), 0u) << "the store did not open again";
    EXPECT_FALSE (showsProblemNotice (screen.picture())) << "a request still waiting is told as a failure";
    EXPECT_TRUE (server.anyHeldOpen()) << "the program answered only once the store's request gave up";

    screen.quit();
    EXPECT_EQ (screen.getExitCode(), 0u);
    EXPECT_FALSE (screen.getOutput().contains ("killing thread by force")) << "a thread was killed as the program quit:\n"
                                                                           << screen.getOutput();
}
