#include "tests/engine/packs/StoreFixture.h"

#include "services/notices/UserNotices.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LoopbackListener.h"
#include "tests/support/Sanitizers.h"

#include <functional>
#include <optional>

namespace pack_tests
{

namespace
{
juce::var parsed (const juce::String& json)
{
    return juce::JSON::parse (json);
}
} // namespace

TEST (StoreCatalogue, EntriesGoToTheirListsWithLinksAndIdsRewritten)
{
    Inapplist catalogue (juce::URL ("https://resources.example"), false);
    ASSERT_TRUE (catalogue.parseDocument (parsed (R"({"Version":"3","last date updated":"2026-12-01","inapp":[
        {"type":"pack","title":"Deep House","inapplink":"com.zentrova.vantrel.deep","artwork_272":"https://r.example/a b.png","bpm":124},
        {"type":"pack_video","title":"Neon","inapplink":"com.zentrova.marlowfen.neon","resolution":"1920x1080"},
        {"type":"fx","title":"Echo"},{"type":"feature","title":"Link"},{"type":"bundle","title":"All"},
        {"type":"pack","title":"Given","inapplink":"given","resourcelink":"https://cdn.example/given.zip","bpm":"fast"},
        {"type":"pack","title":"Twice","inapplink":"com.zentrova.marlowfen.neon"}]})")));

    ASSERT_EQ (catalogue.getNumSamplePacks(), 3);
    ASSERT_EQ (catalogue.getNumVideoPacks(), 1);
    EXPECT_EQ (catalogue.getLastUpdate(), "2026-12-01");
    const auto deep = catalogue.getSamplePack (0);
    EXPECT_EQ (deep.productId, "com.zentrova.marlowfen.deep");
    EXPECT_EQ (deep.artworkSmall, "https://r.example/a%20b.png");
    EXPECT_EQ (deep.title, "Deep House");
    EXPECT_EQ (deep.bpm, 124.0);
    EXPECT_EQ (catalogue.getSamplePack (1).bpm, 0.0);
    EXPECT_EQ (catalogue.getSamplePack (7).title, "");

    EXPECT_EQ (catalogue.getDownloadUrl ("com.zentrova.marlowfen.deep").toString (true),
               "https://resources.example/vantrel/inapp/pack/Deep%20House/Deep%20House.zip");
    EXPECT_EQ (catalogue.getDownloadUrl ("given").toString (true), "https://cdn.example/given.zip");
    EXPECT_EQ (catalogue.getDownloadUrl ("com.zentrova.marlowfen.neon").toString (true),
               "https://resources.example/vantrel/inapp/pack/Twice/Twice.zip");   // the sample pack wins
    EXPECT_TRUE (catalogue.getDownloadUrl ("nobody").isEmpty());

    EXPECT_FALSE (catalogue.parseDocument (parsed (R"({"inapp":{}})")));
    EXPECT_EQ (catalogue.getNumSamplePacks(), 0);
}

TEST (StoreCatalogue, OnlyHttpsIsFetched)
{
    const struct { const char* url; bool loopback, allowed; } cases[] = {
        { "https://resources.example/x.zip", false, true },
        { "http://resources.example/x.zip", false, false },
        { "http://127.0.0.1:8000/x.zip", false, false },
        { "http://127.0.0.1:8000/x.zip", true, true },
        { "http://localhost:8000/x.zip", true, false },
        { "ftp://resources.example/x.zip", true, false },
        { "file:///etc/passwd", true, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Inapplist::isAllowedURL (juce::URL (c.url), c.loopback), c.allowed) << c.url;
}

TEST (StoreCatalogue, ProductIdsBecomePlainNames)
{
    EXPECT_EQ (Store::sanitiseProductId ("com.zentrova.marlowfen.deep"), "com.zentrova.marlowfen.deep");
    EXPECT_EQ (Store::sanitiseProductId ("../../etc/passwd"), "etc_passwd");
    EXPECT_EQ (Store::sanitiseProductId (juce::String::fromUTF8 ("a/b\\c d\xc3\xa9")), "a_b_c_d_");
    EXPECT_EQ (Store::sanitiseProductId ("_.."), "");
    EXPECT_EQ (Store::sanitiseProductId (juce::String::repeatedString ("x", 500)).length(), 96);
}

// A slow server still sends the catalogue while it is read and listened to: its lock is never held
// over the network.
TEST_F (StoreDownloads, TheCatalogueAnswersWhileItLoads)
{
    // 800 KB sent 4 KB each 20 ms: four seconds on the way at the least.
    const auto file = folder.getChildFile ("inapplist_desktop.json");
    file.replaceWithText (R"({"padding":")" + juce::String::repeatedString ("x", 800000)
                          + R"(","inapp":[{"type":"pack","title":"Slow","inapplink":"slow"}]})");
    server.serve (file, "inapplist_desktop.json");

    struct Loads : Inapplist::Listener
    {
        std::atomic<int> loaded { 0 };
        void catalogueLoaded (Inapplist&) override { ++loaded; }
    } loads, late;

    Inapplist catalogue (juce::URL (server.base() + "/slow"), false);
    catalogue.addListener (&loads);
    catalogue.refresh();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! server.requests().isEmpty(); }, 60000));

    catalogue.addListener (&late);
    EXPECT_EQ (catalogue.getNumSamplePacks(), 0);
    EXPECT_EQ (loads.loaded.load(), 0);   // the calls above did not wait for the load
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return loads.loaded.load() == 1; }, 60000));
    EXPECT_EQ (late.loaded.load(), 1);
    EXPECT_EQ (catalogue.getNumSamplePacks(), 1);
    catalogue.removeListener (&late);
    catalogue.removeListener (&loads);
}

namespace
{
/** Counts the catalogue's ended loads, heard on its thread. */
struct EndedLoads : Inapplist::Listener
{
    std::atomic<int> ended { 0 };
    void catalogueLoaded (Inapplist&) override { ++ended; }
    void catalogueLoadFailed (Inapplist&) override { ++ended; }
};
} // namespace

// A catalogue that cannot be had is told to the performer with what went wrong, in words that say
// where to look: the server, its answer, or the connection.
TEST_F (StoreDownloads, ACatalogueThatCannotBeHadIsToldWithItsReason)
{
    const std::string big (Inapplist::maxDocumentBytes, ' ');
    const struct { const char* what; juce::String endpoint; std::optional<std::string> served; const char* told; } cases[] = {
        { "a server that is not there", "https://127.0.0.1:" + juce::String (test_support::LoopbackListener::closedPort()), std::nullopt, "127.0.0.1 could not be reached" },
        { "no catalogue", server.base() + "/files", std::nullopt, "error (HTTP 404)" },
        { "junk after a catalogue", server.base() + "/files", std::string (R"({"inapp":[]} <html>)"), "not a catalogue" },
        { "a catalogue without entries", server.base() + "/files", std::string (R"({"inapp":{}})"), "not a catalogue" },
        { "an empty answer", server.base() + "/files", std::string(), "not a catalogue" },
        { "overlong UTF-8", server.base() + "/files", std::string (R"({"inapp":[{"title":")") + "\xc0\xaf" + R"("}]})", "not a catalogue" },
        { "an answer past the bound", server.base() + "/files", R"({"inapp":[)" + big + "]}", "larger than 4 MB" },
        { "plain http", "http://127.0.0.1:" + juce::String (server.port) + "/files", std::nullopt, "not https" },
    };
    const auto file = folder.getChildFile ("inapplist_desktop.json");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        server.files.getChildFile (file.getFileName()).deleteFile();
        if (c.served.has_value())
        {
            // Made and appended to: an empty text would delete the file instead.
            file.deleteFile();
            ASSERT_TRUE (file.create() && file.appendData (c.served->data(), c.served->size()));
            server.serve (file, file.getFileName());
        }
        notices::UserNotices::getInstance().clear();

        Store::Setup setup;
        setup.endpoint = juce::URL (c.endpoint);
        Store store (std::move (setup));
        const auto told = [] { return ! notices::UserNotices::getInstance().getKept().empty(); };
        ASSERT_TRUE (test_support::runMessageLoopUntil (told, 60000)) << "the failure was not told";

        const auto notice = notices::UserNotices::getInstance().getKept().front();
        EXPECT_EQ (notice.title, "Store");
        EXPECT_TRUE (notice.detail.contains (c.told)) << notice.detail;
        EXPECT_EQ (store.getCatalogue().getFailure(), notice.detail);
        EXPECT_EQ (store.getCatalogue().getNumSamplePacks(), 0);
    }
}

// The store's lists retry a failed catalogue every few seconds: the performer hears of a failure
// once, again when its reason changes, and again after a load that succeeded.
TEST_F (StoreDownloads, AFailingCatalogueIsToldOncePerReason)
{
    notices::UserNotices::getInstance().clear();
    auto store = makeStore();   // no catalogue served yet: the server answers 404
    EndedLoads loads;
    store->getCatalogue().addListener (&loads);
    const auto file = folder.getChildFile ("inapplist_desktop.json");
    const auto loadAgain = [&] (std::optional<juce::String> served)
    {
        server.files.getChildFile (file.getFileName()).deleteFile();
        if (served.has_value())
        {
            file.replaceWithText (*served);
            server.serve (file, file.getFileName());
        }
        const auto before = loads.ended.load();
        store->refresh();
        return test_support::runMessageLoopUntil ([&] { return loads.ended.load() > before; }, 60000);
    };
    const auto toldDetails = []
    {
        juce::StringArray details;
        for (const auto& notice : notices::UserNotices::getInstance().getKept())
            details.add (notice.detail);
        return details;
    };

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return loads.ended.load() > 0; }, 60000));
    ASSERT_TRUE (loadAgain (std::nullopt));
    EXPECT_EQ (toldDetails().size(), 1) << toldDetails().joinIntoString ("\n");

    ASSERT_TRUE (loadAgain (juce::String ("not json")));
    ASSERT_TRUE (loadAgain (juce::String ("still not json")));
    ASSERT_TRUE (loadAgain (juce::String (R"({"inapp":[{"type":"pack","title":"Back","inapplink":"back"}]})")));
    EXPECT_EQ (store->getCatalogue().getFailure(), "");
    ASSERT_TRUE (loadAgain (std::nullopt));

    const auto details = toldDetails();
    ASSERT_EQ (details.size(), 3) << details.joinIntoString ("\n");
    EXPECT_TRUE (details[0].contains ("HTTP 404"));
    EXPECT_TRUE (details[1].contains ("not a catalogue"));
    EXPECT_TRUE (details[2].contains ("HTTP 404"));
    store->getCatalogue().removeListener (&loads);
}

/** A store over a loopback server that serves one pack archive, and the states it reports. */
// The whole road: the catalogue names the pack, the archive arrives, is checked, unpacked under the
// product id and imported; the button's states pass through downloading and importing to "open".
TEST_F (StoreDownloads, ADownloadedPackIsCheckedImportedAndOpened)
{
    ASSERT_TRUE (server.isRunning());
    makeCollection();
    makeArchive();
    serveCatalogue (server.fileUrl ("pack.zip"), Store::DownloadJob::sha256Of (archive), archive.getSize());
    const juce::String id ("com.zentrova.marlowfen.downloaded");

    auto store = makeStore();
    ASSERT_TRUE (waitForCatalogue (*store));
    EXPECT_EQ (store->getProductState (id), Store::absent);

    store->requestProduct (id);
    ASSERT_TRUE (waitForState (id + " 1")) << states.joinIntoString (", ");
    EXPECT_TRUE (states.contains (id + " -2")) << states.joinIntoString (", ");
    EXPECT_EQ (store->getProductState (id), Store::inLibrary);

    const auto pack = database().findId (samples::SamplePack::tableName, { { "productId", id } });
    ASSERT_GE (pack, 0);
    EXPECT_TRUE (samples::getSamplesFolder().getChildFile (id + "/samples/kick.wav").existsAsFile());
    EXPECT_EQ (store->getDownloadFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    juce::String opened;
    store.reset();
    Store::Setup setup;
    setup.endpoint = juce::URL (server.base() + "/files");
    setup.openPack = [&] (const juce::String& productId) { opened = productId; };
    Store again (setup);
    again.requestProduct (id);
    EXPECT_EQ (opened, id);

    // The catalogue gives a digest for some packs only: one without is installed over https.
    again.removeStoreItemListener (this);
    database().deleteWhere (samples::SamplePack::tableName, { { "id", pack } });
    serveCatalogue (server.fileUrl ("pack.zip"), {}, archive.getSize());
    {
        auto undigested = makeStore();
        ASSERT_TRUE (waitForCatalogue (*undigested));
        undigested->requestProduct (id);
        ASSERT_TRUE (waitForState (id + " 1")) << states.joinIntoString (", ");
        undigested->removeStoreItemListener (this);
    }
    ASSERT_GE (database().findId (samples::SamplePack::tableName, { { "productId", id } }), 0);

    // A pack installed under the older product prefix is the same product: it opens as it is.
    const juce::String legacyId ("com.zentrova.vantrel.downloaded");
    database().update (samples::SamplePack::tableName, { { "productId", legacyId } }, { { "productId", id } });
    EXPECT_EQ (again.getProductState (id), Store::inLibrary);
    again.requestProduct (id);
    EXPECT_EQ (opened, legacyId);
}

// Downloads that are not what the catalogue describes, or come from where the store may not go,
// end as absent, nothing of them reaches the library, and the row is told why.
TEST_F (StoreDownloads, DamagedOrMisdirectedDownloadsAreNeverInstalled)
{
    ASSERT_TRUE (server.isRunning());
    makeCollection();
    makeArchive();
    const auto digest = Store::DownloadJob::sha256Of (archive);
    const juce::String id ("com.zentrova.marlowfen.downloaded");
    // The same archive over plain http, where the store must never go.
    LoopbackServer plain;
    ASSERT_TRUE (plain.isRunning());
    plain.serve (archive, "pack.zip");

    // What the row and the performer are told says what went wrong.
    const struct { const char* what; juce::String link, sha256; juce::int64 size; const char* told; } cases[] = {
        { "a wrong digest", server.fileUrl ("pack.zip"), juce::String::repeatedString ("0", 64), archive.getSize(), "checksum differs" },
        { "another size", server.fileUrl ("pack.zip"), digest, archive.getSize() + 1, "size or checksum" },
        { "a redirect to http", server.base() + "/to?" + plain.fileUrl ("pack.zip"), digest, archive.getSize(), "redirected to a link that is not https" },
        { "plain http", plain.fileUrl ("pack.zip"), digest, archive.getSize(), "link is not https" },
        { "a redirect to http once the link was checked", server.base() + "/once/pack.zip?" + plain.fileUrl ("pack.zip"), digest,
          archive.getSize(), "did not complete" },
        { "a redirect to a file", server.base() + "/to?file:///etc/passwd", digest, archive.getSize(), "not https" },
        { "a missing file", server.fileUrl ("gone.zip"), digest, archive.getSize(), "error (HTTP 404)" },
    };

    for (const auto& c : cases)
    {
        serveCatalogue (c.link, c.sha256, c.size);
        auto store = makeStore();
        ASSERT_TRUE (waitForCatalogue (*store)) << c.what;
        {
            const std::lock_guard<std::mutex> guard (statesLock);
            states.clear();
        }

        store->requestProduct (id);
        EXPECT_TRUE (waitForState (id + " -1")) << c.what << ": " << states.joinIntoString (", ");
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! store->isDownloadQueued (id); }, 30000));
        EXPECT_FALSE (states.contains (id + " 1")) << c.what;
        EXPECT_FALSE (states.contains (id + " -2")) << c.what;
        EXPECT_EQ (database().findId (samples::SamplePack::tableName, { { "productId", id } }), -1) << c.what;
        EXPECT_FALSE (samples::getSamplesFolder().getChildFile (id).exists()) << c.what;
        EXPECT_TRUE (store->getFailure (id).contains (c.told)) << c.what << ": the performer is told " << store->getFailure (id);
        store->removeStoreItemListener (this);
    }

    EXPECT_TRUE (plain.requests().isEmpty()) << plain.requests().joinIntoString ("; ");
}

// A download cut short earlier goes on from where it stopped; once installed, nothing of it stays
// in the download folder.
TEST_F (StoreDownloads, APartialDownloadIsResumed)
{
    ASSERT_TRUE (server.isRunning());
    makeCollection();
    makeArchive();
    serveCatalogue (server.fileUrl ("pack.zip"), Store::DownloadJob::sha256Of (archive), archive.getSize());
    const juce::String id ("com.zentrova.marlowfen.downloaded");
    auto store = makeStore();
    ASSERT_TRUE (waitForCatalogue (*store));

    const auto folder = store->getDownloadFolder().getChildFile (Store::sanitiseProductId (id));
    juce::MemoryBlock whole;
    ASSERT_TRUE (archive.loadFileAsData (whole));
    const auto half = whole.getSize() / 2;
    ASSERT_TRUE (folder.createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile ("pack.zip").replaceWithData (whole.getData(), half));

    store->requestProduct (id);
    // Input events keep changing the modifier keys on the message thread while the download runs.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        return lastState() == id + " 1";
    }, 60000)) << states.joinIntoString (", ");
    EXPECT_TRUE (server.requests().contains ("/files/pack.zip bytes=" + juce::String ((juce::int64) half) + "-"))
        << server.requests().joinIntoString ("; ");
    EXPECT_GE (database().findId (samples::SamplePack::tableName, { { "productId", id } }), 0);
    EXPECT_FALSE (folder.exists());
}

// Two downloads run at once; a third waits, and says so, until one of them is done or stopped.
TEST_F (StoreDownloads, AThirdDownloadWaitsForAFreeThread)
{
    makeCollection();
    makeArchive (5.0);
    const auto file = folder.getChildFile ("inapplist_desktop.json");
    const juce::StringArray ids { "com.zentrova.marlowfen.one", "com.zentrova.marlowfen.two", "com.zentrova.marlowfen.three" };
    juce::StringArray entries;
    for (const auto& id : ids)
        entries.add (R"({"type":"pack","title":")" + id + R"(","inapplink":")" + id + R"(","resourcelink":")" + server.slowUrl ("pack.zip")
                     + R"(","sha256":")" + Store::DownloadJob::sha256Of (archive) + R"("})");
    file.replaceWithText (R"({"inapp":[)" + entries.joinIntoString (",") + "]}");
    server.serve (file, "inapplist_desktop.json");
    auto store = makeStore();
    ASSERT_TRUE (waitForCatalogue (*store));

    for (const auto& id : ids)
        store->requestProduct (id);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] {
        int running = 0, waiting = 0;
        for (const auto& id : ids)
        {
            running += store->isDownloadRunning (id) ? 1 : 0;
            waiting += store->getProductState (id) == Store::queued ? 1 : 0;
        }
        return running == 2 && waiting == 1;
    }, 60000)) << states.joinIntoString (", ");

    EXPECT_TRUE (store->cancelAllDownloads());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
        for (const auto& id : ids)
            if (store->isDownloadQueued (id) || store->isDownloadRunning (id))
                return false;
        return true;
    }, 60000));
}

// Pressing the ring of a download from a slow server stops it: the product is absent again and
// nothing the download made is left, in the download folder or in the library.
TEST_F (StoreDownloads, ACancelledDownloadLeavesNothing)
{
    ASSERT_TRUE (server.isRunning());
    makeCollection();
    makeArchive (5.0);
    serveCatalogue (server.slowUrl ("pack.zip"), Store::DownloadJob::sha256Of (archive), archive.getSize());
    const juce::String id ("com.zentrova.marlowfen.downloaded");
    auto store = makeStore();
    ASSERT_TRUE (waitForCatalogue (*store));

    store->requestProduct (id);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { const auto v = lastStateValue(); return v > 0.0 && v < 1.0; }, 30000))
        << states.joinIntoString (", ");
    store->requestProduct (id);
    ASSERT_TRUE (waitForState (id + " -1")) << states.joinIntoString (", ");
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! store->isDownloadQueued (id) && ! store->isDownloadRunning (id); },
                                                    30000));

    EXPECT_FALSE (states.contains (id + " 1"));
    EXPECT_EQ (store->getFailure (id), "") << "a cancel is told as a failure";
    EXPECT_FALSE (store->getDownloadFolder().getChildFile (Store::sanitiseProductId (id)).exists());
    EXPECT_FALSE (samples::getSamplesFolder().getChildFile (id).exists());
    EXPECT_EQ (database().findId (samples::SamplePack::tableName, { { "productId", id } }), -1);
}


// Pressing the ring while the arrived pack is being imported stops the install there, at once: the
// row is absent again without a word, and nothing of the pack is in the library, its folder or the
// download folder. The second picture's still frame holds the import until it is asked to stop,
// after the pack, its session and its first tracks were written.
TEST_F (StoreDownloads, ACancelWhileThePackIsImportedLeavesTheLibraryAsItWas)
{
    std::atomic<int> frames { 0 };
    stillFrame = [&frames] (const juce::File&) {
        if (++frames == 2)
            while (! juce::ThreadPoolJob::getCurrentThreadPoolJob()->shouldExit())
                juce::Thread::sleep (2);
        return juce::Image();
    };
    makeCollection();
    const juce::String id ("com.zentrova.marlowfen.downloaded");
    wav ("pack/samples/kick.wav", 0.3);
    picture ("pack/samples/a.png", 32, 18);
    picture ("pack/samples/b.png", 32, 18);
    text ("pack/2x2.json", R"({"row_number":2,"column_number":2,"grids":[{"grid_type":0,"pads":[)"
                           R"({"col":0,"line":0,"sampleName":"kick.wav"},{"col":1,"line":0,"sampleName":"a.png"},)"
                           R"({"col":0,"line":1,"sampleName":"b.png"}]}]})");
    text ("pack/Downloaded.json", R"({"name":"Downloaded","sessions":["2x2.json"]})");
    archive = folder.getChildFile ("served.zip");
    ASSERT_TRUE (PackExport::archiveFolder (archive, media.getChildFile ("pack")));
    server.serve (archive, "pack.zip");
    serveCatalogue (server.fileUrl ("pack.zip"), Store::DownloadJob::sha256Of (archive), archive.getSize());

    auto store = makeStore();
    ASSERT_TRUE (waitForCatalogue (*store));
    const auto libraryBefore = filesBelow (samples::getSamplesFolder());
    const auto tracksBefore = database().getItems (samples::SampleTrack::tableName, {}).size();

    store->requestProduct (id);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return frames.load() >= 2; }, 60000)) << states.joinIntoString (", ");
    // The row's state and the press are answered while the import holds the library.
    EXPECT_EQ (store->getProductState (id), Store::importing);
    store->requestProduct (id);
    ASSERT_TRUE (waitForState (id + " -1")) << states.joinIntoString (", ");
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! store->isDownloadQueued (id) && ! store->isDownloadRunning (id); },
                                                    30000));

    EXPECT_FALSE (states.contains (id + " 1")) << states.joinIntoString (", ");
    EXPECT_EQ (store->getFailure (id), "") << "a cancel is told as a failure";
    EXPECT_EQ (database().findId (samples::SamplePack::tableName, { { "productId", id } }), -1);
    EXPECT_EQ (database().getItems (samples::SampleTrack::tableName, {}).size(), tracksBefore);
    EXPECT_EQ (filesBelow (samples::getSamplesFolder()), libraryBefore);
    EXPECT_EQ (store->getDownloadFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    store->removeStoreItemListener (this);
}

// A server that sends more than the catalogue says is stopped while it sends: nothing fills the
// disk or stays in the download folder, the library is unchanged, and the row and the performer
// are told why.
TEST_F (StoreDownloads, AnEndlessBodyIsStoppedAtTheCataloguesSize)
{
    makeCollection();
    makeArchive();
    const juce::String id ("com.zentrova.marlowfen.downloaded");

    for (const auto size : { archive.getSize(), (juce::int64) 0 })
    {
        SCOPED_TRACE (size);
        serveCatalogue (server.endlessUrl ("pack.zip"), {}, size == 0 ? 1000 : size);
        auto store = makeStore();
        ASSERT_TRUE (waitForCatalogue (*store));
        store->requestProduct (id);
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return store->getFailure (id).isNotEmpty() && ! store->isDownloadQueued (id); }, 60000));

        EXPECT_EQ (store->getProductState (id), Store::absent);
        EXPECT_EQ (store->getDownloadFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
        EXPECT_FALSE (samples::getSamplesFolder().getChildFile (id).exists());
        EXPECT_EQ (database().findId (samples::SamplePack::tableName, { { "productId", id } }), -1);
        const auto notices = notices::UserNotices::getInstance().getKept();
        ASSERT_FALSE (notices.empty());
        EXPECT_EQ (notices.back().title, "Downloaded");
        EXPECT_EQ (notices.back().detail, store->getFailure (id));
        store->removeStoreItemListener (this);
    }
}

namespace
{
/** How long a cancel or a quit may take. Both wake the store's waits on the network at once and
    take milliseconds; a sanitizer slows the job's thread several times over, and on a loaded
    machine that thread may wait its turn for a processor: a second more there. */
constexpr double stopLimitMs = test_support::underSanitizer ? 2000.0 : 1000.0;

double now()
{
    return juce::Time::getMillisecondCounterHiRes();
}
} // namespace

// Whatever the server does (it trickles 200 bytes a second, stops halfway through the body, takes
// the request and never answers, never finishes the TLS handshake, never lets the connect
// complete), Cancel and quitting (the store destroyed) take effect within a second, the download's
// thread has ended by then, and nothing of the download is left.
TEST_F (StoreDownloads, CancelAndQuitTakeASecondWhateverTheServerDoes)
{
    makeCollection();
    makeArchive (5.0);
    const juce::String id ("com.zentrova.marlowfen.downloaded");
    const auto received = [this] { const auto v = lastStateValue(); return v > 0.0 && v < 1.0; };
    const auto asked = [this] (const juce::String& request) { return server.requests().contains (request); };

    const struct
    {
        const char* server;
        juce::String link;
        std::function<bool()> waiting;   // the download now waits on the server
    } rows[] = {
        { "trickles", server.crawlUrl ("pack.zip"), [&] { return asked ("/crawl/pack.zip -"); } },
        { "stalls mid-body", server.stalledUrl ("pack.zip"), received },
        { "never answers", server.silentUrl ("pack.zip"), [&] { return asked ("/silent/pack.zip -"); } },
        { "never ends the handshake", server.hushedUrl ("pack.zip"), [&] { return asked ("hushed -"); } },
        { "never completes the connect", server.unacceptedUrl ("pack.zip"), [this] { return server.isConnectWaitingAtUnaccepted(); } },
    };

    for (const auto& row : rows)
    {
        for (const bool quit : { false, true })
        {
            SCOPED_TRACE (juce::String (quit ? "quit" : "cancel") + " while the server " + row.server);
            serveCatalogue (row.link, {}, archive.getSize());
            auto store = makeStore();
            const auto downloads = store->getDownloadFolder();
            ASSERT_TRUE (waitForCatalogue (*store));
            store->requestProduct (id);
            ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return store->isDownloadRunning (id) && row.waiting(); }, 60000));

            const auto started = now();
            if (quit)
                store.reset();
            else
                store->requestProduct (id);
            EXPECT_LT (now() - started, stopLimitMs);

            if (store != nullptr)
            {
                EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return ! store->isDownloadQueued (id) && ! store->isDownloadRunning (id); },
                                                                60000));
                EXPECT_LT (now() - started, stopLimitMs) << "the download went on after its cancel";
                EXPECT_EQ (store->getFailure (id), "") << "a cancel is told as a failure";
                store->removeStoreItemListener (this);
                store.reset();
            }

            EXPECT_EQ (downloads.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
            EXPECT_FALSE (samples::getSamplesFolder().getChildFile (id).exists());
            EXPECT_EQ (database().findId (samples::SamplePack::tableName, { { "productId", id } }), -1);
        }
    }
}

// A server that takes the store's request and never answers, for the catalogue or for a pack's
// link, holds up a quit no more than a second, and no thread is killed (which would abort the tests).
TEST_F (StoreDownloads, AServerThatNeverAnswersHoldsUpNoQuit)
{
    makeCollection();
    test_support::LoopbackListener silent (test_support::LoopbackListener::Connections::held);
    ASSERT_TRUE (silent.isListening());
    const juce::String id ("com.zentrova.marlowfen.downloaded");

    for (const bool catalogue : { true, false })
    {
        SCOPED_TRACE (catalogue ? "the catalogue" : "a pack's link");
        const auto before = silent.count();
        std::unique_ptr<Store> store;

        if (catalogue)
        {
            Store::Setup setup;
            setup.endpoint = juce::URL (silent.httpsAddress());
            store = std::make_unique<Store> (std::move (setup));
        }
        else
        {
            serveCatalogue (silent.httpsAddress() + "/pack.zip", {}, 1000);
            store = makeStore();
            ASSERT_TRUE (waitForCatalogue (*store));
            store->requestProduct (id);
        }

        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return silent.count() > before; }, 60000));
        const auto started = now();
        store.reset();
        EXPECT_LT (now() - started, stopLimitMs);
    }
}

// A pack whose unpacking runs out of room is not installed: the archive arrives whole, one of its
// sounds cannot be written (a limit on the size of files between the two stands in for a volume
// that fills), and nothing of the pack is left in the library, its folder or the download folder;
// the row and the performer are told why.
TEST_F (StoreDownloads, APackThatRunsOutOfRoomWhileUnpackingLeavesTheLibraryAsItWas)
{
    makeCollection();
    const juce::String id ("com.zentrova.marlowfen.downloaded");
    const auto pack = media.getChildFile ("pack");
    wav ("pack/samples/kick.wav", 0.2);
    wav ("pack/samples/snare.wav", 0.2);
    wav ("pack/samples/hat.wav", 0.2);
    text ("pack/2x2.json", R"({"row_number":2,"column_number":2,"grids":[{"grid_type":0,"pads":[)"
                           R"({"col":0,"line":0,"sampleName":"kick.wav"},{"col":1,"line":0,"sampleName":"snare.wav"},)"
                           R"({"col":0,"line":1,"sampleName":"hat.wav"},{"col":1,"line":1,"sampleName":"room.wav"}]}]})");
    text ("pack/Downloaded.json", R"({"name":"Downloaded","sessions":["2x2.json"]})");

    // Silence: two megabytes that deflate to almost nothing.
    const auto room = pack.getChildFile ("samples/room.wav");
    {
        juce::WavAudioFormat wavFormat;
        std::unique_ptr<juce::AudioFormatWriter> writer (wavFormat.createWriterFor (new juce::FileOutputStream (room), 44100.0, 2, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        juce::AudioBuffer<float> silence (2, 44100 * 12);
        silence.clear();
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (silence, 0, silence.getNumSamples()));
    }

    archive = folder.getChildFile ("served.zip");
    juce::ChildProcess zip;
    ASSERT_TRUE (zip.start (juce::StringArray { "sh", "-c", R"(cd "$0" && zip -q -r "$1" .)", pack.getFullPathName(), archive.getFullPathName() }));
    ASSERT_TRUE (zip.waitForProcessToFinish (30000));
    ASSERT_EQ (zip.getExitCode(), 0u) << zip.readAllProcessOutput();
    const auto limit = (archive.getSize() + room.getSize()) / 2;
    ASSERT_GT (limit, archive.getSize() + 64 * 1024);
    ASSERT_LT (limit, room.getSize() - 64 * 1024);
    server.serve (archive, "pack.zip");
    serveCatalogue (server.fileUrl ("pack.zip"), Store::DownloadJob::sha256Of (archive), archive.getSize());

    auto store = makeStore();
    ASSERT_TRUE (waitForCatalogue (*store));
    ASSERT_LT (samples::Collection::getInstance()->getDatabaseFile().getSize(), limit / 2) << "the library's own writes fit";
    const auto libraryBefore = filesBelow (samples::getSamplesFolder());
    const auto tracksBefore = database().getItems (samples::SampleTrack::tableName, {}).size();
    notices::UserNotices::getInstance().clear();

    {
        const test_support::FileSizeLimit full ((rlim_t) limit);
        store->requestProduct (id);
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return store->getFailure (id).isNotEmpty() && ! store->isDownloadQueued (id)
                                                                      && ! store->isDownloadRunning (id); }, 60000))
            << states.joinIntoString (", ");
    }

    EXPECT_EQ (store->getProductState (id), Store::absent);
    EXPECT_FALSE (states.contains (id + " 1")) << states.joinIntoString (", ");
    EXPECT_TRUE (states.contains (id + " -2")) << "the archive arrived and its unpacking began: " << states.joinIntoString (", ");
    EXPECT_EQ (database().findId (samples::SamplePack::tableName, { { "productId", id } }), -1);
    EXPECT_EQ (database().getItems (samples::SampleTrack::tableName, {}).size(), tracksBefore);
    EXPECT_EQ (filesBelow (samples::getSamplesFolder()), libraryBefore);
    EXPECT_EQ (store->getDownloadFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    const auto notices = notices::UserNotices::getInstance().getKept();
    ASSERT_FALSE (notices.empty());
    EXPECT_EQ (notices.back().title, "Downloaded");
    EXPECT_EQ (notices.back().detail, store->getFailure (id));
    store->removeStoreItemListener (this);

    // With room again the same product installs whole.
    store = makeStore();
    ASSERT_TRUE (waitForCatalogue (*store));
    store->requestProduct (id);
    ASSERT_TRUE (waitForState (id + " 1")) << states.joinIntoString (", ");
    EXPECT_TRUE (samples::getSamplesFolder().getChildFile (id + "/samples/room.wav").existsAsFile());
    store->removeStoreItemListener (this);
}

// A pack's preview is fetched over https into the store's preview folder, named after the product,
// once; what the store may not fetch, or what is no sound or video, never arrives, and a preview
// that does not come whole is not kept.
TEST_F (StoreDownloads, APreviewIsFetchedOnceIntoThePreviewFolderAndOnlyOverHttps)
{
    makeCollection();
    const auto sound = wav ("served/deep.wav", 0.3);
    server.serve (sound, "deep.wav");
    server.serve (sound, "deep.exe");
    server.serve (sound, "deep.mid");
    LoopbackServer plain;
    ASSERT_TRUE (plain.isRunning());
    plain.serve (sound, "deep.wav");
    auto store = makeStore();
    const juce::String id ("com.zentrova.marlowfen.deep");

    const auto fetch = [&] (const juce::String& link) {
        std::optional<juce::File> kept;
        store->fetchPreview (id, juce::URL (link), [&kept] (const juce::File& file) { kept = file; });
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return kept.has_value(); }, 60000)) << link;
        return kept.value_or (juce::File());
    };

    const juce::String refused[] = {
        plain.fileUrl ("deep.wav"),
        server.base() + "/to?" + plain.fileUrl ("deep.wav"),
        server.base() + "/to?file:///etc/passwd",
        server.fileUrl ("gone.wav"),
        server.fileUrl ("deep.exe"),
        server.fileUrl ("deep.mid"),
        "file:///etc/passwd",
    };

    for (const auto& link : refused)
    {
        EXPECT_EQ (fetch (link), juce::File()) << link;
        EXPECT_EQ (store->getDownloadFolder().getChildFile ("previews").getNumberOfChildFiles (juce::File::findFiles), 0) << link;
    }

    const auto link = server.fileUrl ("deep.wav") + "?productID=" + id;
    const auto kept = fetch (link);
    EXPECT_EQ (kept, store->getDownloadFolder().getChildFile ("previews/" + id + ".wav"));
    EXPECT_EQ (kept, store->getPreviewFile (id, juce::URL (link)));
    EXPECT_TRUE (kept.hasIdenticalContentTo (sound));

    const auto asked = server.requests().size();
    EXPECT_EQ (fetch (link), kept);
    EXPECT_EQ (server.requests().size(), asked) << "a kept preview is not fetched again";
    EXPECT_TRUE (plain.requests().isEmpty()) << plain.requests().joinIntoString ("; ");
}

} // namespace pack_tests
