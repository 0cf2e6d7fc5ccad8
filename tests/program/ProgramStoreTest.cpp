#include "tests/program/ProgramSessionFixture.h"

#include "tests/engine/packs/LoopbackServer.h"
#include "tests/engine/session/PackLibrary.h"

#include "engine/packs/Inapplist.h"
#include "engine/packs/PackCollection.h"
#include "engine/packs/StoreComponent.h"
#include "engine/packs/StoreDialogWindow.h"
#include "engine/packs/StoreListComponent.h"
#include "engine/packs/StorePackListCell.h"
#include "program/marlowfen/StoreSettingsProvider.h"
#include "services/settings/SettingsManager.h"

#include <atomic>
#include <thread>

namespace program_store_test
{

using marlowfen_program::ProgramStore;
using marlowfen_program::StoreSettingsProvider;

constexpr const char* showStore = "fam(Session)[0x1].ShowStore";

struct StoreSettings
{
    StoreSettings() { manager.addProvider (provider); }

    StoreSettingsProvider provider;
    settings::SettingsManager manager;
};

struct ProgramStoreFixture : program_session::ProgramSessionFixture
{
    StoreSettings settings;
};

} // namespace program_store_test

using namespace program_store_test;

// The file is edited by hand: only https and a host (with a port) name a server; anything else, also
// junk around a good address, gives the maker's server.
TEST (StoreServerSetting, OnlyAnHttpsHostNamesTheServer)
{
    const juce::String fallback = StoreSettingsProvider::defaultServer;
    const struct { const char* stored; juce::String read; } cases[] = {
        { "https://store.example.org", "https://store.example.org" },
        { "https://store.example.org/", "https://store.example.org" },
        { "https://127.0.0.1:8443", "https://127.0.0.1:8443" },
        { "https://Store-1.example.org:443", "https://Store-1.example.org:443" },
        { "", fallback },
        { "http://store.example.org", fallback },
        { "HTTPS://store.example.org", fallback },
        { "ftp://store.example.org", fallback },
        { "file:///etc/passwd", fallback },
        { "https://", fallback },
        { "https://store.example.org/vantrel", fallback },
        { "https://store.example.org?x=1", fallback },
        { "https://user:secret@store.example.org", fallback },
        { " https://store.example.org", fallback },
        { "https://store.example.org ", fallback },
        { "https://store.example.org\nhttps://other.example", fallback },
        { "https://.example.org", fallback },
        { "https://-store.example.org", fallback },
        { "https://store..example.org", fallback },
        { "https://store.example.org:0", fallback },
        { "https://store.example.org:65536", fallback },
        { "https://store.example.org:99999999999", fallback },
        { "https://store.example.org:", fallback },
        { "https://store.example.org:-1", fallback },
        { "https://st\xc3\xb6re.example.org", fallback },
    };

    for (const auto& c : cases)
    {
        StoreSettings settings;
        settings.manager.setValue (StoreSettingsProvider::storeServer, settings::PropertyValue (juce::String::fromUTF8 (c.stored)));
        EXPECT_EQ (StoreSettingsProvider::read (settings.manager).toString (true), c.read) << c.stored;
    }

    StoreSettings fresh;
    EXPECT_EQ (fresh.manager.getIdForKey ("storeServer"), StoreSettingsProvider::storeServer);
    EXPECT_EQ (StoreSettingsProvider::read (fresh.manager).toString (true), fallback);
}

// Older pack archives are read with the password they were made with, unless the settings file holds
// another one; an emptied entry gives the original back.
TEST (StoreServerSetting, OlderArchivesAreReadWithTheStoredPasswordOrTheOneTheyWereMadeWith)
{
    const juce::String original = marlowfen_engine::PackCollection::builtInArchivePassword;
    StoreSettings settings;
    EXPECT_EQ (settings.manager.getIdForKey ("packArchivePassword"), StoreSettingsProvider::archivePassword);
    EXPECT_EQ (StoreSettingsProvider::readArchivePassword (settings.manager), original);

    for (const auto* stored : { "another one", "" })
    {
        settings.manager.setValue (StoreSettingsProvider::archivePassword, settings::PropertyValue (juce::String (stored)));
        EXPECT_EQ (StoreSettingsProvider::readArchivePassword (settings.manager), *stored != 0 ? juce::String (stored) : original);
    }
}

// The skin's Store button sends the session's "ShowStore": the store window opens over the video
// packs of the server's catalogue, reads back as shown, and closes again through the same command.
TEST_F (ProgramStoreFixture, TheSkinsStoreCommandOpensTheStoreOfTheServer)
{
    pack_tests::LoopbackServer server;
    ASSERT_TRUE (server.isRunning());
    const auto catalogue = folder.getChildFile ("inapplist_desktop.json");
    catalogue.replaceWithText (R"({"last date updated":"2026-12-01","inapp":[{"type":"pack_video","title":"Night Drive","inapplink":"com.zentrova.marlowfen.night",)"
                               R"("resourcelink":")" + server.fileUrl ("night.zip") + R"("}]})");
    server.serve (catalogue, "inapplist_desktop.json");

    startSession();
    auto setup = ProgramStore::makeSetup (settings.manager, *session, imports.getCollection());
    EXPECT_EQ (setup.store.endpoint.toString (true), StoreSettingsProvider::defaultServer);
    EXPECT_EQ (setup.store.collection, imports.getCollection());
    EXPECT_EQ (setup.getPreviewPad(), &session->getPreviewPad());
    // The test's server speaks http on the loopback interface, which only tests may allow.
    setup.store.endpoint = juce::URL (server.base() + "/files");
    setup.store.allowLoopbackHttp = true;
    store.start (std::move (setup));

    skin().dispatchLogicControl (showStore, true);
    ASSERT_TRUE (store.isVisible());
    EXPECT_TRUE (session->storeVisible());
    auto* window = program_session::findWindow<marlowfen_engine::StoreDialogWindow> ("Store");
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window, store.getWindowOwner()->getWindow());
    EXPECT_TRUE (window->isVisible());
    auto* panel = dynamic_cast<marlowfen_engine::StoreComponent*> (window->getContentComponent());
    ASSERT_NE (panel, nullptr);

    auto& list = panel->getList();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return list.getListBox().isVisible() && list.getListBox().getModel() != nullptr
                                                                 && list.getListBox().getModel()->getNumRows() == 1; },
                                                    30000));
    EXPECT_EQ (store.getWindowOwner()->getStore()->getCatalogue().getVideoPack (0).title, "Night Drive");
    EXPECT_TRUE (server.requests().contains ("/files/vantrel/inapp/inapplist_desktop.json -")) << server.requests().joinIntoString ("\n");

    // Asked again, the same window comes to the front.
    skin().dispatchLogicControl (showStore, true);
    EXPECT_EQ (store.getWindowOwner()->getWindow(), window);

    skin().dispatchLogicControl (showStore, false);
    EXPECT_FALSE (store.isVisible());
    EXPECT_FALSE (session->storeVisible());
    EXPECT_EQ (program_session::findWindow<marlowfen_engine::StoreDialogWindow> ("Store"), nullptr);
}

// A row's play button plays its pack's preview on the session's preview pad, from the copy the store
// fetched: the pad never opens the catalogue's address itself. The session's audio runs about as
// fast as a sound card would ask for it.
TEST_F (ProgramStoreFixture, ARowsPlayButtonPlaysThePreviewFromTheStoresCopy)
{
    pack_tests::LoopbackServer server;
    ASSERT_TRUE (server.isRunning());
    // A preview plays once through; long enough to be still playing when a loaded machine gets round to looking.
    server.serve (session_tests::PackLibrary::writeClip (folder.getChildFile ("deep.wav"), 20.0, 48000.0), "deep.wav");
    startSession();

    auto* root = session->getAudioProcessor();
    root->prepareToPlay (48000.0, 256);
    std::atomic<bool> done { false };
    std::atomic<float> loudest { 0.0f };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        while (! done.load())
        {
            buffer.clear();
            root->processBlock (buffer, midi);
            loudest.store (std::max (loudest.load(), buffer.getMagnitude (0, 256)));
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    });

    marlowfen_engine::Store::Setup setup;
    // The test's server speaks http on the loopback interface, which only tests may allow.
    setup.endpoint = juce::URL (server.base() + "/files");
    setup.allowLoopbackHttp = true;
    marlowfen_engine::Store model (std::move (setup));
    auto& pad = session->getPreviewPad();
    {
        marlowfen_engine::StorePackListCell cell (model, &pad, false);
        marlowfen_engine::Inapplist::Item item;
        item.productId = "com.zentrova.marlowfen.deep";
        item.preview = server.fileUrl ("deep.wav");
        cell.setItem (item);
        const auto kept = cell.getPreviewFile();
        EXPECT_NE (kept, juce::File());

        cell.getPlayButton().triggerClick();
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return pad.getMediaPath() == kept.getFullPathName() && pad.isPlaying(); }, 60000))
            << pad.getMediaPath();
        EXPECT_TRUE (pad.isFreePlay());
        EXPECT_TRUE (kept.hasIdenticalContentTo (folder.getChildFile ("deep.wav")));
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return cell.isShowingStop() && loudest.load() > 0.1f; }, 30000))
            << loudest.load();

        // The same button stops it again.
        cell.getPlayButton().triggerClick();
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return ! pad.isFreePlay() && ! cell.isShowingStop(); }));
    }

    done.store (true);
    audio.join();
    root->releaseResources();
}

// A request from a controller's thread opens the store on the message thread.
TEST_F (ProgramStoreFixture, AStoreRequestFromAnotherThreadOpensTheStore)
{
    startSession();
    auto setup = ProgramStore::makeSetup (settings.manager, *session, imports.getCollection());
    setup.store.endpoint = juce::URL ("https://127.0.0.1:1");
    store.start (std::move (setup));

    std::thread controller ([this] { session->openStoreItem (1); });
    controller.join();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return store.isVisible(); }, 20000));
    auto* panel = dynamic_cast<marlowfen_engine::StoreComponent*> (store.getWindowOwner()->getWindow()->getContentComponent());
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getCurrentTab(), 1);
}

// Once the editor has stopped the store (its downloads gone with it), the command opens nothing.
TEST_F (ProgramStoreFixture, AStoppedStoreStaysClosed)
{
    startSession();
    auto setup = ProgramStore::makeSetup (settings.manager, *session, imports.getCollection());
    setup.store.endpoint = juce::URL ("https://127.0.0.1:1");
    store.start (std::move (setup));
    skin().dispatchLogicControl (showStore, true);
    ASSERT_TRUE (store.isVisible());

    store.stop();
    EXPECT_EQ (program_session::findWindow<marlowfen_engine::StoreDialogWindow> ("Store"), nullptr);
    skin().dispatchLogicControl (showStore, true);
    EXPECT_FALSE (store.isVisible());
    EXPECT_FALSE (session->storeVisible());
}

// A plug-in offers no store: it says where the store is, and ShowStore stays false.
TEST (PluginStore, SaysWhereTheStoreIs)
{
    ProgramStore store (true, "Calderwave");
    marlowfen_engine::StoreWindowOwner::Setup setup;
    setup.store.endpoint = juce::URL ("https://127.0.0.1:1");
    store.start (std::move (setup));

    store.show (true);
    EXPECT_FALSE (store.isVisible());
    juce::AlertWindow* notice = nullptr;
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
        notice = program_session::findWindow<juce::AlertWindow> ("Launch Calderwave application to access the Store");
        return notice != nullptr;
    }));
    EXPECT_EQ (store.getWindowOwner()->getStore(), nullptr) << "no catalogue is loaded";
    notice->exitModalState (0);
    test_support::runPostedMessages();
}
