#pragma once

// The packs that come with the program, installed as its first start installs them, loaded into a
// session of the program's own pad processors and rendered offline, block by block, as a device
// would ask for them.
#include "engine/audio/SessionAudioProcessor.h"
#include "engine/pads/PadAudioProcessor.h"
#include "engine/tempo/BeatDeviceController.h"
#include "tests/engine/session/PackFixture.h"
#include "tests/program/ProgramSessionFixture.h"
#include "tests/support/BuildPaths.h"

#include <vector>

namespace default_pack_session
{

constexpr double rate = 48000.0;
constexpr int block = 128;
constexpr const char* defaultPackId = "com.zentrova.default.calderwave.drums";

/** One channel of what the session played, sample by sample. */
using Take = std::vector<float>;

class DefaultPackSession : public program_session::ProgramSessionFixture
{
protected:
    void SetUp() override
    {
        auto options = makeOptions();
        options.makePadProcessor = {};   // the program's own pads
        startSession (std::move (options));
        ASSERT_EQ (samples::Collection::getInstance()->open(), samples::Collection::OpenResult::ready);

        bool imported = false, done = false;
        imports.importDefaultPacks (juce::File (test_support::calderwaveExecutable()).getSiblingFile ("default-packs"), {},
                                    [&] (bool succeeded) { imported = succeeded; done = true; });
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return done; }, 120000));
        ASSERT_TRUE (imported);
        openDefaultPack();
    }

    /** A new session of the installed default pack, ready to render. */
    void restartSession()
    {
        processor().releaseResources();
        imports.detachSession();
        centre.setFirstCommandTarget (nullptr);
        auto options = makeOptions();
        options.makePadProcessor = {};
        startSession (std::move (options));
        openDefaultPack();
    }

    void openDefaultPack()
    {
        session->loadSamplePackByProductId (defaultPackId);
        ASSERT_TRUE (waitForPads());

        auto& root = processor();
        root.setSessionParameter (marlowfen_engine::SessionAudioProcessor::activeColumns, 1.0f, false);
        root.setSessionParameter (marlowfen_engine::SessionAudioProcessor::activePadsPerColumn, 1.0f, false);
        root.setMasterVolume (1.0f);
        root.prepareToPlay (rate, block);
    }

    void TearDown() override { processor().releaseResources(); }

    bool waitForPads() { return session_tests::waitForPadsOf (*session, 60000); }

    marlowfen_engine::SessionAudioProcessor& processor() { return *session->getAudioProcessor(); }

    /** The pads of the loaded pack that hold a clip, column by column. */
    std::vector<marlowfen_engine::Pad*> loadedPads() const
    {
        std::vector<marlowfen_engine::Pad*> pads;
        for (int c = 0; c < session->getGridSize(); ++c)
            for (int r = 0; r < session->getGridSize(); ++r)
                if (auto* pad = session->getPad (c, r); pad->getMediaPath().isNotEmpty())
                    pads.push_back (pad);
        return pads;
    }

    marlowfen_engine::Pad* padNamed (const juce::String& name) const
    {
        for (auto* pad : loadedPads())
            if (juce::File (pad->getMediaPath()).getFileNameWithoutExtension() == name)
                return pad;
        return nullptr;
    }

    /** Renders the frames, appending channel 0 to the take; messages posted meanwhile are delivered
        between blocks, as the message thread would. */
    void render (int frames, Take& take)
    {
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        for (int done = 0; done < frames; done += block)
        {
            buffer.clear();
            processor().processBlock (buffer, midi);
            take.insert (take.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
            midi.clear();
        }
    }
};

/** Indices of the samples where the take rises out of silence: above the threshold after at least
    the gap of samples at or below it. */
inline std::vector<int> onsetsOf (const Take& take, float threshold, int gap)
{
    std::vector<int> onsets;
    int quiet = gap;
    for (int i = 0; i < (int) take.size(); ++i)
    {
        if (std::abs (take[(size_t) i]) > threshold)
        {
            if (quiet >= gap)
                onsets.push_back (i);
            quiet = 0;
        }
        else
        {
            ++quiet;
        }
    }
    return onsets;
}

} // namespace default_pack_session
