// The store of the real program, opened from the skin's drawer: the window shows and the store asks
// the server its setting names for the catalogue.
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
