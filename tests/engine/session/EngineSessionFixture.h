#pragma once

#include "control/ControlCenter.h"
#include "engine/session/Session.h"
#include "ombra/rec/Recorder.h"
#include "samples/Collection.h"
#include "samples/LibraryEnvironment.h"
#include "tests/engine/TestPad.h"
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

    control::ControlCenter centre;
    juce::File folder;
    std::unique_ptr<marlowfen_engine::Session> session;
};

} // namespace session_tests
