#include "tests/program/ProgramSessionFixture.h"

#include "remote_media/recording/RecordDetails.h"
#include "samples/Collection.h"
#include "samples/Database.h"

#include <thread>

namespace record_details_command_test
{

constexpr const char* showRecordDetails = "fam(Collection)[0x1].ShowRecordDetails";

struct RecordDetailsCommand : program_session::ProgramSessionFixture
{
    ~RecordDetailsCommand() override
    {
        while (auto* dialog = program_session::findWindow<juce::DialogWindow> ("Record"))
            delete dialog;
    }

    juce::int64 addTake (const juce::String& name)
    {
        auto take = folder.getChildFile (name + ".wav");
        take.replaceWithText ("sound");
        return samples::Collection::getInstance()->getDatabase()->insertOrFail (
            "sessionRecordings", { { "name", name }, { "filePath", take.getFullPathName() }, { "bpm", 120.0 }, { "duration", 8000.0 } });
    }

    static marlowfen_engine::RecordDetails* shownDetails()
    {
        auto* dialog = program_session::findWindow<juce::DialogWindow> ("Record");
        return dialog != nullptr ? dynamic_cast<marlowfen_engine::RecordDetails*> (dialog->getContentComponent()) : nullptr;
    }
};

} // namespace record_details_command_test

using namespace record_details_command_test;

// The library's command, sent as the skin sends it from a script or a controller from its thread,
// opens the recording's details in a dialog of its own.
TEST_F (RecordDetailsCommand, TheLibrarysCommandOpensTheRecordingsDetails)
{
    startSession();
    const auto id = addTake ("Night Set");

    std::thread controller ([this, id] { skin().dispatchStringControl (showRecordDetails, juce::String (id)); });
    controller.join();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([] { return shownDetails() != nullptr; }, 20000));

    auto* details = shownDetails();
    EXPECT_TRUE (details->hasRecording());
    EXPECT_EQ (details->getTitleLabel().getText(), "Night Set");
    auto* dialog = program_session::findWindow<juce::DialogWindow> ("Record");
    EXPECT_FALSE (dialog->isResizable());
    EXPECT_EQ (dialog->getBackgroundColour(), juce::Colour (0xff1f1f1f));
    EXPECT_TRUE (dialog->isVisible());

    // Closing deletes it with its panel.
    dialog->closeButtonPressed();
    EXPECT_TRUE (test_support::runMessageLoopUntil ([] { return program_session::findWindow<juce::DialogWindow> ("Record") == nullptr; }));
}

// An id that names no recording, or no id at all, opens the dialog empty: it shows nothing of another take.
TEST_F (RecordDetailsCommand, AnUnknownRecordingShowsAnEmptyDialog)
{
    startSession();
    addTake ("Kept");

    for (auto* unknown : { "999", "", "1x", "-1" })
    {
        skin().dispatchStringControl (showRecordDetails, unknown);
        ASSERT_TRUE (test_support::runMessageLoopUntil ([] { return shownDetails() != nullptr; })) << unknown;
        EXPECT_FALSE (shownDetails()->hasRecording()) << unknown;
        EXPECT_EQ (shownDetails()->getTitleLabel().getText(), "") << unknown;
        delete program_session::findWindow<juce::DialogWindow> ("Record");
    }
}
