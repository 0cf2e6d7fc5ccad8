#include "tests/engine/session/EngineSessionFixture.h"
#include "tests/engine/session/StateCollector.h"

#include "services/settings/Setting.h"
#include "services/settings/SettingsManager.h"
#include "services/settings/SettingsProvider.h"
#include "tests/support/MessageLoop.h"

#include <thread>

namespace session_tests
{

using marlowfen_engine::Pad;
using marlowfen_engine::Session;

/** The settings the session follows, under the keys the shell's schema gives them and with ids of
    the shell's kind: negative ones. */
struct SessionSettings : settings::SettingsProvider
{
    static constexpr const char* keys[] { "Exclusive Column Mode", "One Shot Retrigger Mode", "MIDI Velocity Enabled",
                                          "Focus Pad On Play", "Metronome Sound", "Generators React to Audio Input Features" };
    static constexpr int firstId = (int) 0xFF020000;

    int getNumSettings() const override { return 6; }
    void getSettingIds (juce::Array<int>& ids) const override
    {
        for (int i = 0; i < getNumSettings(); ++i)
            ids.add (firstId + i);
    }
    void describeSetting (int id, settings::Setting& setting) override
    {
        const int index = id - firstId;
        const bool isInteger = index == 0 || index == 4;
        setting.defineHidden (keys[index], isInteger ? settings::PropertyValue (index == 0 ? 1 : 0) : settings::PropertyValue (false));
    }
};

struct SessionSettingsFixture : EngineSessionFixture
{
    SessionSettingsFixture() { manager.addProvider (provider); }
    // The settings outlive the session that listens to them.
    ~SessionSettingsFixture() override { session.reset(); }

    Session& makeSessionWithSettings (std::function<void (Session::Options&)> adjust = {})
    {
        auto options = makeOptions();
        options.settings = &manager;
        if (adjust)
            adjust (options);
        return makeSession (options);
    }

    SessionSettings provider;
    settings::SettingsManager manager;
};

TEST_F (SessionSettingsFixture, TheSessionFollowsItsSettings)
{
    auto& s = makeSessionWithSettings();
    auto& pad = *s.getPad (2, 3);

    manager.setValueByKey ("Exclusive Column Mode", settings::PropertyValue (2));
    EXPECT_EQ (s.getExclusiveMode(), 2);

    manager.setValueByKey ("Focus Pad On Play", settings::PropertyValue (true));
    EXPECT_TRUE (s.isFocusPadOnPlay());
    pad.setPlayingFlag (true);
    pad.notifyPlayState();
    EXPECT_EQ (s.getFocusedCell (0), std::make_pair (3, 4));

    manager.setValueByKey ("Generators React to Audio Input Features", settings::PropertyValue (true));
    EXPECT_TRUE (s.isReactingToAudioInput());

    // Velocity off: a press at half velocity leaves the pad's volume alone.
    manager.setValueByKey ("MIDI Velocity Enabled", settings::PropertyValue (false));
    pad.setVolume (1.0);
    pad.setPlayAndVolume (0.5);
    EXPECT_DOUBLE_EQ (pad.getVolume(), 1.0);
    pad.setPlayAndVolume (0.0);
    manager.setValueByKey ("MIDI Velocity Enabled", settings::PropertyValue (true));
    pad.setPlayAndVolume (0.5);
    EXPECT_DOUBLE_EQ (pad.getVolume(), 0.5);

    manager.setValueByKey ("Metronome Sound", settings::PropertyValue (1));
    manager.setValueByKey ("One Shot Retrigger Mode", settings::PropertyValue (true));
}

TEST_F (SessionSettingsFixture, SettingsAlreadyStoredApplyAtStart)
{
    manager.setValueByKey ("Exclusive Column Mode", settings::PropertyValue (0));
    manager.setValueByKey ("Generators React to Audio Input Features", settings::PropertyValue (true));
    auto& s = makeSessionWithSettings();
    EXPECT_EQ (s.getExclusiveMode(), 0);
    EXPECT_TRUE (s.isReactingToAudioInput());

    // The command writes the setting back, which the session then finds unchanged.
    s.setReactToAudioInput (false);
    EXPECT_FALSE (manager.copyValue (manager.getIdForKey ("Generators React to Audio Input Features")).getBool());
}

TEST_F (SessionSettingsFixture, NonExclusiveColumnsWarnOnlyInTheVideoProductOnceStarted)
{
    juce::StringArray warnings;
    bool started = false;
    auto& s = makeSessionWithSettings ([&] (Session::Options& o) {
        o.showWarning = [&warnings] (const juce::String&, const juce::String& text) { warnings.add (text); };
        o.isApplicationStarted = [&started] { return started; };
    });

    manager.setValueByKey ("Exclusive Column Mode", settings::PropertyValue (3));
    EXPECT_TRUE (warnings.isEmpty());
    EXPECT_EQ (s.getExclusiveMode(), 3);

    started = true;
    s.setExclusiveMode (1);
    s.setExclusiveMode (3);
    EXPECT_EQ (warnings, juce::StringArray ("Video is not compatible with non-exclusive column mode."));
    EXPECT_EQ (s.getExclusiveMode(), 3);
}

TEST_F (SessionSettingsFixture, WindowsAskedForOffTheMessageThreadOpenOnIt)
{
    std::vector<std::pair<juce::String, bool>> calls;
    auto& s = makeSessionWithSettings ([&] (Session::Options& o) {
        const auto record = [&calls] (const char* what) {
            return [&calls, what] (bool show) {
                calls.emplace_back (what, juce::MessageManager::getInstance()->isThisTheMessageThread() && show);
            };
        };
        o.showPreferences = record ("preferences");
        o.showStore = record ("store");
        o.showPackDetails = [&calls] { calls.emplace_back ("details", juce::MessageManager::getInstance()->isThisTheMessageThread()); };
    });

    std::thread script ([&s] {
        s.showPreferences (true);
        s.setStoreVisible (true);
        s.showPackDetails();
    });
    script.join();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return calls.size() == 3; }, 20000));

    using Call = std::pair<juce::String, bool>;
    EXPECT_EQ (calls, (std::vector<Call> { { "preferences", true }, { "store", true }, { "details", true } }));
}

TEST_F (SessionSettingsFixture, LinksPeerCountReachesTheSessionAndStopsTheInputsTempo)
{
    auto& s = makeSessionWithSettings();
    auto& processor = *s.getAudioProcessor();
    s.getBeatDeviceController()->setAudioInputBpmAnalysis (true);

    StateCollector collector;
    centre.addListener (&collector);
    std::thread link ([&processor] { processor.linkNumPeersChanged (3); });
    link.join();

    const auto peers = control::ControlAddress (control::FamilyIndex (1u), control::DeviceIndex (1u),
                                                control::ControlIndex ((std::uint32_t) Session::linkPeersCommand));
    ASSERT_TRUE (collector.waitFor (peers, 1));
    EXPECT_EQ (collector.valuesOf (peers).back(), control::ControlValue::integer (3));
    EXPECT_EQ (s.getLinkPeerCount(), 3);
    EXPECT_FALSE (s.getBeatDeviceController()->isAudioInputBpmAnalysis());
    centre.removeListener (&collector);
}

} // namespace session_tests
