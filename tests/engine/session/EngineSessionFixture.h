#pragma once

#include "control/ControlCenter.h"
#include "engine/pads/PadAudioProcessor.h"
#include "engine/session/Session.h"
#include "ombra/rec/Recorder.h"
#include "samples/Collection.h"
#include "samples/LibraryEnvironment.h"
#include "tests/engine/TestPad.h"
#include "tests/engine/pads/MemoryClip.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace session_tests
{

/** A control centre and a library of its own in a fresh temporary user content folder; makes sessions
    of the video product unless told otherwise. */
class EngineSessionFixture : public ::testing::Test
{
protected:
    EngineSessionFixture()
    {
        // mkdtemp: test processes run side by side must never share a library.
        folder = test_support::createUniqueTempFolder ("calderwave-session-test-");
        samples::LibraryEnvironment environment;
        environment.userContentDirectory = folder;
        environment.getEffectNames = [] { return juce::StringArray { "DELAY" }; };
        samples::setEnvironment (environment);
    }

    ~EngineSessionFixture() override
    {
        session.reset();
        // As the shell does at shutdown: the recorder and its thread never outlive the message loop.
        ombra::Recorder::deleteInstance();
        samples::Collection::deleteInstance();
        samples::setEnvironment ({});
        folder.deleteRecursively();
    }

    static marlowfen_engine::Session::Options makeOptions (bool videoProduct = true, bool drumming = false)
    {
        marlowfen_engine::Session::Options options;
        *options.features.findFlag ("Calderwave") = videoProduct;
        *options.features.findFlag ("Drumming") = drumming;
        options.makePadProcessor = engine_tests::makeTestPads();
        options.isShiftHeld = [] { return false; };
        return options;
    }

    marlowfen_engine::Session& makeSession (marlowfen_engine::Session::Options options = makeOptions())
    {
        session.reset();
        session = std::make_unique<marlowfen_engine::Session> (nullptr, std::move (options));
        return *session;
    }

    /** A session of the product's own pads, answering the centre's commands, with a one-bar ramp at
        120 BPM (the session's tempo) ready on the pad at the column and row. */
    marlowfen_engine::Pad& makeSessionWithARampOn (int column, int row)
    {
        auto options = makeOptions();
        options.makePadProcessor = [] (const juce::String& name, bool) -> marlowfen_engine::PadProcessor* {
            return new marlowfen_engine::PadAudioProcessor (name, false);
        };
        auto& s = makeSession (std::move (options));
        centre.setFirstCommandTarget (&s);
        auto& pad = *s.getPad (column, row);
        static_cast<marlowfen_engine::PadAudioProcessor*> (pad.getAudioProcessor())
            ->setSource (pad_tests::makeRampClip (4 * pad_tests::beatSamples), 120.0, 4);
        pad.setSourceReady (true);
        return pad;
    }

    /** The pad loops from the next bar once started, heard alone at full level, the clock running. */
    void loopOnTheBarWithTheClockRunning (marlowfen_engine::Pad& pad)
    {
        pad.setPlayModeId (marlowfen_engine::PadAudioProcessor::loopMode);
        pad.setQuantizeValue (4.0);
        auto* root = session->getAudioProcessor();
        root->setSessionParameter (marlowfen_engine::SessionAudioProcessor::activeColumns, 1.0f, false);
        root->setSessionParameter (marlowfen_engine::SessionAudioProcessor::activePadsPerColumn, 1.0f, false);
        root->setMasterVolume (1.0f);
        session->setClockStopped (false);
        root->getMasterClock().start (0.0);
    }

    control::ControlCenter centre;
    juce::File folder;
    std::unique_ptr<marlowfen_engine::Session> session;
};

} // namespace session_tests
