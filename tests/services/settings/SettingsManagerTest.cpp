/*
 * Exercises how the settings manager registers, changes, announces, saves and loads values.
 * TableProvider describes a handful of settings, and the fixture registers it together with a
 * Listener that writes into the manager's own log, so a single vector shows in which order
 * listeners and hook are told. Values can be set at once or asynchronously, and from other
 * threads, so tests that depend on posted delivery run the message loop before checking. The log
 * has no lock of its own; the tests rely on its entries being written on the message thread.
 */
#include "services/babylon/Localisation.h"
#include "services/settings/BoolPropertyEditor.h"
#include "services/settings/SettingsManager.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace settings_manager_test
{

using settings::PropertyValue;

/** Describes settings from a table of (id, key, default, category). */
class TableProvider : public settings::SettingsProvider
{
public:
    struct Row
    {
        int id;
        const char* key;
        // The default also fixes the type a stored value is read back as: a saved 7 becomes a bool
        // where the default is a bool.
        PropertyValue defaultValue;
        const char* category = "General";
        // False keeps the setting out of saveAll() and loadSettings(), though saveDefaults() still
        // writes it.
        bool saved = true;
    };

    explicit TableProvider (std::vector<Row> r) : rows (std::move (r)) {}

    int getNumSettings() const override { return (int) rows.size(); }

    void getSettingIds (juce::Array<int>& ids) const override
    {
        for (const auto& row : rows)
            ids.add (row.id);
    }

    void describeSetting (int id, settings::Setting& setting) override
    {
        // The loop does not stop at a match, so ids should be unique within one table. An id
        // without a row leaves the setting untouched.
        for (const auto& row : rows)
        {
            if (row.id == id)
            {
                // Each setting gets a bool editor whatever its type, which is enough here because
                // no test opens an editor.
                setting.define (row.key, row.defaultValue, "About " + juce::String (row.key), row.category,
                                std::make_unique<settings::BoolPropertyEditor> ("", false, false));
                setting.setSaved (row.saved);
            }
        }
    }

    std::vector<Row> rows;
};

/** A manager that logs its change hook after the listeners. */
class LoggingManager : public settings::SettingsManager
{
public:
    void settingChanged() override { log.push_back ("hook"); }
    std::vector<std::string> log;
};

// Logs the id with the value the manager holds at the time of the call, such as 1=4. A call on the
// wrong thread adds a suffix, which makes the exact comparisons in the tests fail.
class Listener : public settings::SettingsListener
{
public:
    explicit Listener (std::vector<std::string>& l) : log (l) {}

    void settingChanged (settings::SettingsManager* manager, int id) override
    {
        log.push_back (std::to_string (id) + "=" + manager->getValue (id)->toString().toStdString()
                       + (juce::MessageManager::existsAndIsCurrentThread() ? "" : " off the message thread"));
    }

    // Held by reference, so the vector must outlive the listener.
    std::vector<std::string>& log;
};

// Supplies nothing but a name, which is what the manager looks groups up by.
class EmptyGroup : public settings::SettingsGroup
{
public:
    using settings::SettingsGroup::SettingsGroup;
    std::unique_ptr<juce::Component> createComponent() override { return nullptr; }
};

// The top bit is set, so the cast gives a negative number and ids built on it sort before 0.
constexpr int productId = (int) 0xFF020002;

class SettingsManager : public testing::Test
{
protected:
    void SetUp() override
    {
        manager.addProvider (provider);
        manager.addListener (&listener);
    }

    // Members are destroyed in reverse order, the listener before the manager, so it has to be
    // unregistered while both still exist.
    void TearDown() override { manager.removeListener (&listener); }

    // The rows are deliberately not in ascending order of id, so an announcement in table order
    // would be noticed.
    TableProvider provider { {
        { 0, "Window", PropertyValue ("") },
        { 1, "Launches", PropertyValue (0) },
        { productId + 1, "Volume", PropertyValue (0.5) },
        { productId, "Mirror", PropertyValue (false) },
        { 7, "Temporary", PropertyValue (3), "General", false },
        { 5, "Remote", PropertyValue (true), "External Control" } } };

    LoggingManager manager;
    // Must stay between manager and listener: it refers into the first and is bound by the second.
    std::vector<std::string>& log = manager.log;
    Listener listener { log };
};

TEST_F (SettingsManager, FirstDescriptionOfAnIdStaysAndKeysFindIds)
{
    // Id 1 is already described by the fixture's provider, so only 9 is new.
    TableProvider later ({ { 1, "Other", PropertyValue ("x") }, { 9, "New", PropertyValue (9) } });
    manager.addProvider (later);

    EXPECT_EQ (manager.getSetting (1)->getKey(), "Launches");
    EXPECT_TRUE (manager.getValue (1)->isInt());
    EXPECT_EQ (manager.getIdForKey ("New"), 9);
    EXPECT_EQ (manager.getIdForKey ("Missing"), -1);
    EXPECT_EQ (manager.getValueByKey ("Missing"), nullptr);
    EXPECT_EQ (later.getManager(), &manager);
    EXPECT_EQ (later.getValue (9)->getInt(), 9);

    manager.removeProvider (later);
    EXPECT_FALSE (manager.hasSetting (9));
    // Removing a provider drops the ids it lists, so 1 goes too, although its description came
    // from the first provider.
    EXPECT_FALSE (manager.hasSetting (1));
}

TEST_F (SettingsManager, UnknownIdsHaveNoValueAndIgnoreChanges)
{
    EXPECT_EQ (manager.getValue (42), nullptr);
    EXPECT_EQ (manager.getDefault (42), nullptr);
    // The pointer getters can answer null, but copyValue() returns an object and so answers with
    // an unset one.
    EXPECT_FALSE (manager.copyValue (42).isSet());
    manager.setValue (42, PropertyValue (1));
    manager.resetToDefault (42);
    manager.setEnabled (42, false);
    EXPECT_FALSE (manager.isDisabled (42));
    EXPECT_TRUE (log.empty());
}

TEST_F (SettingsManager, AChangeTellsEachListenerOnceThenTheHookAndAnEqualValueNobody)
{
    manager.setValue (1, PropertyValue (0));
    EXPECT_TRUE (log.empty());

    manager.setValue (1, PropertyValue (4));
    // The value is already 4 by now, so this call adds nothing and the log holds a single pair.
    manager.setValueByKey ("Launches", PropertyValue (4));
    EXPECT_EQ (log, (std::vector<std::string> { "1=4", "hook" }));

    manager.resetToDefault (1);
    EXPECT_EQ (log.back(), "hook");
    EXPECT_EQ (manager.getValue (1)->getInt(), 0);
}

TEST_F (SettingsManager, EveryIdIsAnnouncedInAscendingSignedOrder)
{
    manager.notifyAllSettings();
    // The two negative ids come first, then 0, 1, 5 and 7. No "hook" entry appears, since
    // announcing is not a change.
    EXPECT_EQ (log, (std::vector<std::string> { std::to_string (productId) + "=0", std::to_string (productId + 1) + "=0.5",
                                                "0=", "1=0", "5=1", "7=3" }));

    std::vector<std::string> visited;
    Listener visitor (visited);
    // Visiting tells only the given listener; had the registered one been called as well, log
    // would have grown and the comparison below would fail.
    manager.visitSettings (visitor);
    EXPECT_EQ (visited, log);
}

TEST_F (SettingsManager, AListenerMayUnregisterSettingsWhileEveryIdIsAnnounced)
{
    TableProvider later ({ { 20, "Twenty", PropertyValue (20) }, { 21, "TwentyOne", PropertyValue (21) } });
    manager.addProvider (later);

    // Takes its own provider away in the middle of the round, when 20 is being announced and 21 is
    // still due.
    struct Remover : settings::SettingsListener
    {
        Remover (TableProvider& p, std::vector<int>& s) : provider (p), seen (s) {}

        void settingChanged (settings::SettingsManager* m, int id) override
        {
            seen.push_back (id);

            if (id == 20)
                m->removeProvider (provider);
        }

        TableProvider& provider;
        std::vector<int>& seen;
    };

    std::vector<int> seen;
    Remover remover (later, seen);
    manager.visitSettings (remover);

    // Id 21 has to be skipped once it is gone, as a listener that reads its value would be given
    // null.
    EXPECT_EQ (seen.back(), 20);
    EXPECT_FALSE (manager.hasSetting (21));
}

TEST_F (SettingsManager, ValuesSetAsynchronouslyEndWithTheLastOneSet)
{
    std::thread ([this]
    {
        // The last argument makes the set asynchronous. Joining the thread ensures that all three
        // are queued before the checks begin.
        manager.setValue (1, PropertyValue (1), true);
        manager.setValue (1, PropertyValue (2), true);
        manager.setValue (productId, PropertyValue (true), true);
    }).join();

    EXPECT_EQ (manager.getValue (1)->getInt(), 0);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return manager.getValue (1)->getInt() == 2
                                                                 && manager.getValue (productId)->getBool(); }));
    // Runs whatever is still posted, so that a repeated announcement would show up in the log.
    ASSERT_TRUE (test_support::runPostedMessages());

    // The two values for id 1 are not merged: each is announced with its own hook call, in the
    // order they were set.
    EXPECT_EQ (log, (std::vector<std::string> { "1=1", "hook", "1=2", "hook", std::to_string (productId) + "=1", "hook" }));
}

TEST_F (SettingsManager, ASynchronousSetFlushesEarlierAsynchronousOnesFirst)
{
    manager.setValue (1, PropertyValue (5), true);
    // The 5 is still waiting at this point. If it were not applied first, it would arrive later
    // and overwrite the 6, which the check after the message loop would reveal.
    manager.setValue (1, PropertyValue (6));
    EXPECT_EQ (manager.getValue (1)->getInt(), 6);

    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (manager.getValue (1)->getInt(), 6);
}

TEST_F (SettingsManager, SynchronousSetOnAnotherThreadReachesListenersOnTheMessageThread)
{
    // The worker must not wait for the listeners: join() blocks the message thread, so waiting for
    // it here would never end.
    std::thread ([this] { manager.setValue (0, PropertyValue ("from a worker")); }).join();
    EXPECT_TRUE (log.empty());

    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return log.size() == 2; }));
    EXPECT_EQ (log[0], "0=from a worker");
}

TEST_F (SettingsManager, OtherThreadsReadWholeCopiesWhileTheMessageThreadReplacesTexts)
{
    std::atomic<bool> stop { false };
    std::atomic<int> bad { 0 };

    std::thread reader ([&]
    {
        while (! stop.load())
        {
            const auto text = manager.copyValue (0).getString();
            // The message thread may replace the value while it is being copied through this
            // pointer, so a replaced value has to remain readable.
            const auto viaPointer = PropertyValue (*manager.getValue (0)).getString();

            // Empty is the default before the first write. After that a text holds only a or b, so
            // other characters point to a damaged read.
            if (! (text.isEmpty() || text.containsOnly ("ab")) || ! (viaPointer.isEmpty() || viaPointer.containsOnly ("ab")))
                ++bad;
        }
    });

    // Alternates letters and varies the length from 1 to 50, giving "a", "bb", "aaa" and so on, so
    // that the text keeps changing size.
    for (int i = 0; i < 3000; ++i)
        manager.setValue (0, PropertyValue (juce::String::repeatedString (i % 2 == 0 ? "a" : "b", 1 + i % 50)));

    // Must precede join(), since the reader loops until it sees the flag.
    stop.store (true);
    reader.join();
    EXPECT_EQ (bad.load(), 0);
}

TEST_F (SettingsManager, ExternalControlSettingsAreSavedOnlyWithTheVinylGroup)
{
    juce::PropertySet before, after;
    manager.saveAll (before);
    // The setting belongs to the "External Control" category, which is left out until a group
    // named "Vinyl/CD" has been added.
    EXPECT_FALSE (before.containsKey ("Remote"));
    EXPECT_FALSE (before.containsKey ("Temporary"));
    EXPECT_TRUE (before.containsKey ("Mirror"));

    manager.addGroup (std::make_unique<EmptyGroup> ("Vinyl/CD"));
    EXPECT_TRUE (manager.hasGroup ("Vinyl/CD"));
    EXPECT_TRUE (manager.isGroupAvailable ("Vinyl/CD"));
    EXPECT_FALSE (manager.isGroupAvailable ("Midi"));
    EXPECT_EQ (manager.createGroupComponent ("Midi"), nullptr);

    manager.saveAll (after);
    EXPECT_EQ (after.getValue ("Remote"), "1");
}

TEST_F (SettingsManager, LoadingReadsSavedSettingsWithTheirDefaultsAsFallback)
{
    juce::PropertySet set;
    set.setValue ("Launches", 12);
    set.setValue ("Temporary", 99);

    manager.setValue (productId + 1, PropertyValue (0.9));
    manager.loadSettings (set);

    EXPECT_EQ (manager.getValue (1)->getInt(), 12);
    // The stored 99 is ignored because the setting is not a saved one.
    EXPECT_EQ (manager.getValue (7)->getInt(), 3);
    // Volume is missing from the set, so loading returns it from 0.9 to its default instead of
    // keeping the current value.
    EXPECT_EQ (manager.getValue (productId + 1)->getDouble(), 0.5);

    juce::PropertySet defaults;
    manager.saveDefaults (defaults);
    // The default is written although the current value is 12.
    EXPECT_EQ (defaults.getValue ("Launches"), "0");
    EXPECT_EQ (defaults.getValue ("Temporary"), "3");
}

TEST_F (SettingsManager, AnIntSetIntoABoolSettingIsSavedAsDecimalAndReadBackAsABool)
{
    manager.setValue (productId, PropertyValue (7));
    // Setting a value does not convert it to the setting's type, so the 7 stays an int until it is
    // saved and loaded again.
    EXPECT_TRUE (manager.getValue (productId)->isInt());

    juce::PropertySet set;
    manager.saveAll (set);
    EXPECT_EQ (set.getValue ("Mirror"), "7");

    LoggingManager restarted;
    restarted.addProvider (provider);
    restarted.loadSettings (set);
    EXPECT_TRUE (restarted.getValue (productId)->isBool());
    EXPECT_TRUE (restarted.getValue (productId)->getBool());
}

TEST_F (SettingsManager, TheLanguageSettingFollowsTheInterfaceLanguage)
{
    auto& localisation = *babylon::Localisation::getInstance();
    manager.setLanguageSettingId (1);

    localisation.setLanguage (3);
    EXPECT_EQ (manager.getValue (1)->getInt(), 3);

    // The link is moved off setting 1 before the language changes again, so the -1 must not reach
    // it and the 3 stays.
    manager.setLanguageSettingId (0);
    localisation.setLanguage (-1);
    EXPECT_EQ (manager.getValue (1)->getInt(), 3);
}

TEST_F (SettingsManager, DisablingReachesTheValue)
{
    manager.setEnabled (1, false);
    // The manager and the setting itself must report the same state.
    EXPECT_TRUE (manager.isDisabled (1));
    EXPECT_FALSE (manager.getSetting (1)->isEnabled());
}

} // namespace settings_manager_test
