// The store of the real program, opened from the skin's drawer: the window shows and the store asks
// the server its setting names for the catalogue; a catalogue that cannot be had is told in the
// notification bar, and the program goes on.
#include "engine/packs/Inapplist.h"
#include "tests/engine/packs/LoopbackServer.h"

#include "tests/program/skin/SkinProgram.h"

#include <atomic>
#include <thread>

using namespace skin_program;

namespace skin_store_test
{

/** Counts the connections made to it on 127.0.0.1 and closes each at once: enough to see that the
    store turned to this server, which speaks no TLS. */
class ConnectionCounter
{
public:
    ConnectionCounter()
    {
        if (listener.createListener (0, "127.0.0.1"))
            acceptor = std::thread ([this] {
                while (auto* connection = listener.waitForNextConnection())
                {
                    ++connections;
                    delete connection;
                }
            });
    }

    ~ConnectionCounter()
    {
        listener.close();

        if (acceptor.joinable())
            acceptor.join();
    }

    bool isListening() const { return acceptor.joinable(); }
    juce::String address() const { return "https://127.0.0.1:" + juce::String (listener.getBoundPort()); }
    int count() const { return connections.load(); }

private:
    juce::StreamingSocket listener;
    std::atomic<int> connections { 0 };
    std::thread acceptor;
};

/** A port of 127.0.0.1 where nothing listens: taken from the system, then given back. */
int closedPort()
{
    juce::StreamingSocket listener;
    listener.createListener (0, "127.0.0.1");
    const auto port = listener.getBoundPort();
    listener.close();
    return port;
}

/** The password of older pack archives, as a build or the performer stores it: never to be shown
    nor logged. */
constexpr const char* archivePassword = "p4ck-Secret-4417";

} // namespace skin_store_test

TEST (SkinStore, TheDrawersStoreButtonOpensTheStoreOfTheServerSetting)
{
    skin_store_test::ConnectionCounter server;
    ASSERT_TRUE (server.isListening());
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::declined,
                          "  <VALUE name=\"storeServer\" val=\"" + server.address() + "\"/>\n");
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    screen.settledPicture();
    EXPECT_EQ (server.count(), 0) << "the catalogue is loaded only once the store is opened";

    screen.click (at1280::storeX, at1280::storeY);
    const auto store = screen.waitForWindowTitled ("Store");
    ASSERT_NE (store, 0u) << "the drawer's Store did not open the store";
    for (const auto end = juce::Time::getMillisecondCounter() + 60000; server.count() == 0 && juce::Time::getMillisecondCounter() < end;)
        juce::Thread::sleep (25);
    EXPECT_GT (server.count(), 0) << "the store did not ask the server of its setting";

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
        { "unreachable", "https://127.0.0.1:" + juce::String (closedPort()), std::nullopt },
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
        screen.click (at1280::noticeCloseX, at1280::noticeCloseY);
        const auto closed = screen.waitForPicture ([] (const juce::Image& p) { return p.isValid() && ! showsProblemNotice (p); });
        EXPECT_FALSE (showsProblemNotice (closed)) << "the bar did not close";

        screen.quit();
        EXPECT_EQ (screen.getExitCode(), 0u);
        EXPECT_FALSE (screen.getOutput().contains (archivePassword)) << "the archive password was logged";
    }
}
