#pragma once

#include "tests/engine/packs/LoopbackServer.h"
#include "tests/engine/packs/PackTestSupport.h"

#include "engine/packs/PackExport.h"
#include "engine/packs/Store.h"
#include "engine/packs/StoreDownloadJob.h"

#include <mutex>

namespace pack_tests
{

using marlowfen_engine::Inapplist;
using marlowfen_engine::PackExport;
using marlowfen_engine::Store;

/** A pack collection, a store over a loopback HTTPS server serving the catalogue and one pack
    archive, and the product states the store told. The store may fetch nothing but https, as it
    does for performers. */
struct StoreDownloads : PackCollectionFixture, Store::StoreItemListener
{
    LoopbackServer server { LoopbackServer::Scheme::https };

    void SetUp() override
    {
        ASSERT_TRUE (server.isRunning());
        if (! server.isTrusted())
            GTEST_SKIP() << "no trusted HTTPS server: " << server.whyNotTrusted();
    }

    std::mutex statesLock;
    juce::StringArray states;
    juce::File archive;

    void productStateChanged (Store&, const juce::String& id, double state) override
    {
        const std::lock_guard<std::mutex> guard (statesLock);
        if (states.isEmpty() || states[states.size() - 1] != id + " " + juce::String (state))
            states.add (id + " " + juce::String (state));
    }

    juce::String lastState()
    {
        const std::lock_guard<std::mutex> guard (statesLock);
        return states[states.size() - 1];
    }

    /** A pack folder of one clip zipped as the archive the server serves. */
    void makeArchive (double clipSeconds = 0.5)
    {
        wav ("pack/samples/kick.wav", clipSeconds);
        text ("pack/2x2.json", R"({"row_number":2,"column_number":2,"grids":[{"grid_type":0,"pads":[{"col":0,"line":0,"sampleName":"kick.wav"}]}]})");
        text ("pack/Downloaded.json", R"({"name":"Downloaded","sessions":["2x2.json"]})");
        archive = folder.getChildFile ("served.zip");
        ASSERT_TRUE (PackExport::archiveFolder (archive, media.getChildFile ("pack")));
        server.serve (archive, "pack.zip");
    }

    /** The catalogue the server answers, with one pack whose link, digest, size and artwork are given. */
    void serveCatalogue (const juce::String& link, const juce::String& sha256, juce::int64 size, const juce::String& artwork = {})
    {
        const auto file = folder.getChildFile ("inapplist_desktop.json");
        file.replaceWithText (R"({"inapp":[{"type":"pack","title":"Downloaded","inapplink":"com.zentrova.marlowfen.downloaded",
            "artwork_272":")" + artwork + R"(","resourcelink":")" + link + R"(","sha256":")" + sha256 + R"(","size":)" + juce::String (size) + "}]}");
        server.serve (file, "inapplist_desktop.json");
    }

    std::unique_ptr<Store> makeStore()
    {
        Store::Setup setup;
        // The catalogue path is fixed; the server answers any path's last name from its folder.
        setup.endpoint = juce::URL (server.base() + "/files");
        setup.collection = collection.get();
        auto made = std::make_unique<Store> (std::move (setup));
        made->addStoreItemListener (this);
        return made;
    }

    bool waitForState (const juce::String& wanted)
    {
        return test_support::runMessageLoopUntil ([&] { return lastState() == wanted; }, 60000);
    }

    /** The last state told, as a number; -1 when none was told. */
    double lastStateValue()
    {
        const auto last = lastState();
        return last.isEmpty() ? -1.0 : last.fromLastOccurrenceOf (" ", false, false).getDoubleValue();
    }

    bool waitForCatalogue (Store& store)
    {
        return test_support::runMessageLoopUntil ([&] { return store.getCatalogue().getNumSamplePacks() > 0; }, 30000);
    }
};

} // namespace pack_tests
