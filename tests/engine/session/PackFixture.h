#pragma once

#include "engine/media/MediaLoader.h"
#include "samples/DBInfo.h"
#include "tests/engine/session/EngineSessionFixture.h"
#include "tests/engine/session/PackLibrary.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

namespace session_tests
{

/** Runs the message loop until no pad of the session's grid is loading any more and the pads show
    their own states. */
inline bool waitForPadsOf (marlowfen_engine::Session& session, int timeoutMs = 30000)
{
    return test_support::runMessageLoopUntil ([&session] {
        // The first pack's greeting lights the pads as a quantised start does, until it ends.
        if (session.getAnimations().isPlaying())
            return false;
        for (int c = 0; c < session.getGridSize(); ++c)
            for (int r = 0; r < session.getGridSize(); ++r)
                if (session.getPad (c, r)->isLoading())
                    return false;
        return true;
    }, timeoutMs);
}

/** A session over a library that the test fills with packs of generated clips (in a folder of its own),
    collecting the missing-files alerts. */
class PackFixture : public EngineSessionFixture
{
protected:
    PackFixture()
    {
        clipFolder = test_support::createUniqueTempFolder ("calderwave-clips-");
    }

    ~PackFixture() override
    {
        session.reset();
        // A reader made for a cancelled load is released when its delivery runs on the message loop.
        marlowfen_engine::MediaLoader::deleteInstance();
        test_support::runPostedMessages();
        clipFolder.deleteRecursively();
    }

    marlowfen_engine::Session::Options packOptions (bool drumming = false)
    {
        auto options = makeOptions (true, drumming);
        options.showMissingFiles = [this] (const juce::String&, const juce::String& list) { missingAlerts.add (list); };
        options.isImportModifierHeld = [this] { return importAlongRows; };
        return options;
    }

    marlowfen_engine::Session& makePackSession (bool drumming = false) { return makeSession (packOptions (drumming)); }

    /** The library, opened when no session opened it yet. */
    PackLibrary& library()
    {
        auto* collection = samples::Collection::getInstance();

        if (collection->getDatabase() == nullptr)
        {
            EXPECT_EQ (collection->open(), samples::Collection::OpenResult::ready);
        }

        if (packLibrary == nullptr)
            packLibrary = std::make_unique<PackLibrary> (*collection->getDatabase(), clipFolder);

        return *packLibrary;
    }

    samples::Database& database() { return library().database; }

    bool waitForPads() { return waitForPadsOf (*session); }

    /** Each pad of the grid as "<media path>|<play mode>|<track id>", column by column. */
    juce::StringArray describePads() const
    {
        juce::StringArray cells;

        for (int c = 0; c < session->getGridSize(); ++c)
            for (int r = 0; r < session->getGridSize(); ++r)
            {
                auto* pad = session->getPad (c, r);
                auto* row = pad->getPadRow();
                cells.add (pad->getMediaPath() + "|" + juce::String (pad->getPlayModeId()) + "|"
                           + juce::String (row != nullptr ? row->getSampleTrackId() : -1));
            }

        return cells;
    }

    int countPads (const std::function<bool (marlowfen_engine::Pad&)>& test) const
    {
        int count = 0;

        for (int c = 0; c < session->getGridSize(); ++c)
            for (int r = 0; r < session->getGridSize(); ++r)
                count += test (*session->getPad (c, r)) ? 1 : 0;

        return count;
    }

    static int loadedPads (marlowfen_engine::Pad& pad) { return pad.getPadState() == marlowfen_engine::Pad::loaded; }

    engine_tests::TestPad& testPadOf (marlowfen_engine::Pad& pad)
    {
        return *static_cast<engine_tests::TestPad*> (pad.getAudioProcessor());
    }

    juce::File clipFolder;
    std::unique_ptr<PackLibrary> packLibrary;
    juce::StringArray missingAlerts;
    bool importAlongRows = false;
};

} // namespace session_tests
