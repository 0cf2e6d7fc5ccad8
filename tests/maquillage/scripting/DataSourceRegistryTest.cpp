/*
 * Exercises the registry that maps a URI to the DataSource widgets should use. Looking up an
 * unknown URI creates a placeholder; registering a real source moves the placeholder's listeners
 * to it, and unregistering brings the placeholder back. Further tests save and restore states
 * through a string setting, check who owns a source, and register from several threads. Lists
 * registered for a skin follow their own rules: a program's source displaces them, and they can be
 * removed together. The registry is a singleton, so the fixture deletes it after each test.
 */
#include "maquillage/scripting/DataSourceRegistry.h"
#include "services/settings/SettingsManager.h"
#include "tests/maquillage/scripting/RecordingDataSourceListener.h"
#include "tests/support/HiddenSettingsProvider.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

using namespace maquillage;
using maquillage_test::RecordingDataSourceListener;

namespace DataSourceRegistryTest
{

/** A fresh registry per test, with one string setting (id 0) for the saved states. */
class DataSourceRegistryFixture : public ::testing::Test
{
protected:
    DataSourceRegistryFixture() : provider ({ settings::PropertyValue (juce::String()) })
    {
        settingsManager.addProvider (provider);
    }

    ~DataSourceRegistryFixture() override
    {
        // The destructor's body runs before the members are destroyed, so a registry attached to
        // settingsManager goes while the manager still exists. The messages left over are run here
        // so that they don't reach the next test.
        DataSourceRegistry::deleteInstance();
        test_support::runPostedMessages();
    }

    static DataSourceRegistry& registry() { return DataSourceRegistry::getInstance(); }

    static std::unique_ptr<DataSource> makeSource (const juce::String& uri)
    {
        return std::make_unique<DataSource> (uri, DataSource::singleSelection, DataSource::allAvailable);
    }

    // The entries are added without notification, so the listeners in these tests hear just what
    // the registry causes. Entries marked as user editable are the ones that a saved state
    // carries.
    static void addEntries (DataSource& source, const juce::StringArray& texts, bool userEditable = false)
    {
        for (const auto& text : texts)
        {
            juce::PropertySet entry;
            entry.setValue ("default", text);

            if (userEditable)
                entry.setValue ("userEditableEntryType", "1");

            source.addItem (entry, false);
        }
    }

    juce::String savedSetting() const { return settingsManager.copyValue (0).getString(); }

    // Declared before settingsManager, which is given a reference to it, and therefore destroyed
    // after it.
    test_support::HiddenSettingsProvider provider;
    settings::SettingsManager settingsManager;
};

TEST_F (DataSourceRegistryFixture, UnregisteredUrisAnswerOnePlaceholderUntilASourceRegisters)
{
    auto* placeholder = registry().getDataSource ("data://test/later");
    ASSERT_NE (placeholder, nullptr);
    EXPECT_EQ (registry().getDataSource ("data://test/later"), placeholder);
    EXPECT_EQ (placeholder->getNumItems(), 0);

    auto source = makeSource ("data://test/later");
    EXPECT_TRUE (registry().registerDataSource (source.get(), false));
    EXPECT_EQ (registry().getDataSource ("data://test/later"), source.get());

    auto second = makeSource ("data://test/later");
    EXPECT_FALSE (registry().registerDataSource (second.get(), false)) << "the URI is taken";
    EXPECT_EQ (registry().getDataSource ("data://test/later"), source.get());

    // second has the same URI as the registered source, so unregistering has to compare the source
    // itself and not just look up the URI.
    registry().unregisterDataSource (second.get());
    EXPECT_EQ (registry().getDataSource ("data://test/later"), source.get()) << "a refused source unregisters nothing";

    registry().unregisterDataSource (source.get());
    EXPECT_EQ (registry().getDataSource ("data://test/later"), placeholder) << "the old placeholder again";

    // URIs are counted, not sources: both sources were offered under this one, and it stays listed
    // through its placeholder. An index past the end answers an empty text.
    EXPECT_EQ (registry().getNumDataSources(), 1);
    EXPECT_EQ (registry().getUriAt (0), "data://test/later");
    EXPECT_EQ (registry().getUriAt (1), "");
}

TEST_F (DataSourceRegistryFixture, ListenersOfAPlaceholderAreHandedOverToTheRealSource)
{
    auto* placeholder = registry().getDataSource ("data://test/handover");
    RecordingDataSourceListener widget;
    placeholder->addListener (&widget, false);

    auto source = makeSource ("data://test/handover");
    addEntries (*source, { "a", "b" });
    // Registering moves the listener within the call, as this runs on the message thread.
    // "replaced" comes first so that the widget knows its new source before "changed" makes it
    // read the entries.
    registry().registerDataSource (source.get(), false);

    EXPECT_EQ (widget.heard, juce::StringArray ("replaced", "changed"));
    EXPECT_EQ (widget.replacedFrom, placeholder);
    EXPECT_EQ (widget.replacedBy, source.get());
    EXPECT_EQ (widget.getSource(), source.get());
    EXPECT_TRUE (placeholder->getListeners().empty());

    source->removeListener (&widget);
}

TEST_F (DataSourceRegistryFixture, SavedSelectionsAndUserEntriesComeBackFromTheSettings)
{
    {
        auto fonts = makeSource ("data://test/saved");
        addEntries (*fonts, { "a", "b", "c" });
        // Set before registering, because a source is given its saved state at registration only
        // if it already asks for saving.
        fonts->setSelectionSaved (true);
        registry().registerDataSource (fonts.get(), false);
        registry().attachSettings (&settingsManager, 0);

        fonts->setSelected (2, true, false);
        // The line break and the accented letter have to survive two layers of text: the source's
        // state and the setting that holds it.
        addEntries (*fonts, juce::StringArray (juce::String (juce::CharPointer_UTF8 ("mine\nsecond line \xc3\xa9"))), true);
        registry().saveStates();
        // The registry does not own this source, which is destroyed at the end of the block, so
        // its address has to be taken out first.
        registry().unregisterDataSource (fonts.get());
    }

    ASSERT_TRUE (savedSetting().contains ("maquillageDatasourceSettings"));

    // The next run: a new registry reads the setting; a source registering later gets its state.
    DataSourceRegistry::deleteInstance();
    registry().attachSettings (&settingsManager, 0);

    auto again = makeSource ("data://test/saved");
    // The built-in entries must be there before registering: the saved selection is index 2, which
    // an empty source could not accept.
    addEntries (*again, { "a", "b", "c" });
    again->setSelectionSaved (true);
    registry().registerDataSource (again.get(), false);

    EXPECT_EQ (again->getFirstSelectedIndex(), 2);
    // Three built-in entries plus the one restored from the user. Had the built-in ones been saved
    // too, they would now appear twice.
    ASSERT_EQ (again->getNumItems(), 4);
    EXPECT_EQ (again->getStringAt (3, {}), juce::String (juce::CharPointer_UTF8 ("mine\nsecond line \xc3\xa9")));

    // One that asks for saving only after registering is restored by a later load.
    auto lateFlag = makeSource ("data://test/late-flag");
    registry().registerDataSource (lateFlag.get(), false);
    lateFlag->setSelectionSaved (true);
    // No state was saved under this URI, so the load has nothing to add and the source stays
    // empty.
    registry().loadSavedStates();
    EXPECT_EQ (lateFlag->getNumItems(), 0);
    registry().unregisterDataSource (again.get());
    registry().unregisterDataSource (lateFlag.get());
}

TEST_F (DataSourceRegistryFixture, SettingTextsFromOutsideLeaveTheSavedStatesAlone)
{
    registry().attachSettings (&settingsManager, 0);
    // Saving with nothing to save writes an empty root element, which serves as the reference for
    // each text below.
    registry().saveStates();
    const auto empty = savedSetting();
    EXPECT_TRUE (empty.contains ("<maquillageDatasourceSettings/>")) << empty;

    // The texts range from broken or plain text to a well-formed one with the right root but an
    // entry that holds no state. Each is loaded and saved again, and nothing of it may show up in
    // the result.
    for (const auto* text : { "<broken", "plain text", "<?xml version='1.0'?><a/><?pi?>", "<maquillageDatasourceSettings><VALUE name='data://x'/></maquillageDatasourceSettings>" })
    {
        SCOPED_TRACE (text);
        settingsManager.setValue (0, settings::PropertyValue (juce::String (text)));
        registry().loadSavedStates();
        registry().saveStates();
        EXPECT_EQ (savedSetting(), empty);
    }

    // A setting of another type is ignored, and so is a missing one.
    registry().attachSettings (&settingsManager, 77);
    registry().saveStates();
}

TEST_F (DataSourceRegistryFixture, DeletingTheRegistryDeletesOwnedSourcesAndPlaceholders)
{
    RecordingDataSourceListener ownedWidget, placeholderWidget;

    auto* owned = makeSource ("data://test/owned").release();
    // The true hands ownership to the registry, which is why the pointer was released from its
    // unique_ptr first.
    registry().registerDataSource (owned, true);
    owned->addListener (&ownedWidget, false);

    // Unregistered sources stay owned.
    auto* unregistered = makeSource ("data://test/owned-unregistered").release();
    registry().registerDataSource (unregistered, true);
    registry().unregisterDataSource (unregistered);

    registry().getDataSource ("data://test/nobody")->addListener (&placeholderWidget, false);

    // Deleted here and not left to the fixture, because the widgets are on this test's stack and
    // would be gone by then.
    DataSourceRegistry::deleteInstance();
    EXPECT_EQ (ownedWidget.heard, juce::StringArray ("deleted"));
    EXPECT_EQ (placeholderWidget.heard, juce::StringArray ("deleted"));
    // Asks without creating, since getInstance would make a new registry just to answer the
    // question.
    EXPECT_EQ (DataSourceRegistry::getInstanceWithoutCreating(), nullptr);
}

TEST_F (DataSourceRegistryFixture, RegistrationsFromScriptThreadsArePostedAndFoundAtOnce)
{
    RecordingDataSourceListener widget;
    // Creates the placeholder, and the registry itself, before any script thread starts.
    registry().getDataSource ("data://test/script-0")->addListener (&widget, false);

    constexpr int threads = 4;
    std::vector<std::thread> scripts;
    std::atomic<int> accepted { 0 };

    for (int t = 0; t < threads; ++t)
    {
        scripts.emplace_back ([t, &accepted] {
            // The four threads make 4 * 25 = 100 attempts for 25 URIs, so 25 are accepted and 75
            // are refused.
            for (int i = 0; i < 25; ++i)
            {
                const auto uri = "data://test/script-" + juce::String (i);

                // Every thread tries every URI: exactly one registration per URI wins.
                auto* source = new DataSource (uri, 0, 0);

                // Ownership passes to the registry only when it accepts the source; a refused one
                // still belongs to the caller, who must delete it.
                if (registry().registerDataSource (source, true))
                    ++accepted;
                else
                    delete source;

                registry().getDataSource ("data://test/looked-up-" + juce::String (t));
                // Holds for the winner and the losers alike: the URI is taken as soon as one
                // registration is accepted, even though moving the listeners waits for the message
                // thread.
                EXPECT_NE (registry().getDataSource (uri), nullptr);
                registry().getNumDataSources();
            }
        });
    }

    // The message thread hands placeholders over while the scripts still register.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return widget.getSource() != registry().getDataSource ("data://test/script-0") || widget.heard.contains ("replaced"); }, 60000));

    for (auto& script : scripts)
        script.join();

    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (accepted.load(), 25);
    // Four threads competed for this URI, but the listener must be moved just once.
    EXPECT_EQ (widget.heard, juce::StringArray ("replaced", "changed"));
    EXPECT_EQ (widget.getSource(), registry().getDataSource ("data://test/script-0"));
    // The registry owns this source, which outlives the widget, so the widget has to be detached
    // before it goes out of scope.
    widget.getSource()->removeListener (&widget);
}

} // namespace DataSourceRegistryTest

namespace DataSourceRegistryTest
{

TEST_F (DataSourceRegistryFixture, AProgramListTakesItsUriBackFromASkinListWithItsListeners)
{
    auto skinList = makeSource ("data://program/devices");
    // Taken beforehand, because registerSkinDataSource empties the unique_ptr when it accepts the
    // list.
    auto* skinListAddress = skinList.get();
    ASSERT_TRUE (registry().registerSkinDataSource (skinList));
    EXPECT_EQ (skinList, nullptr) << "the registry took it";

    RecordingDataSourceListener widget;
    skinListAddress->addListener (&widget, false);

    auto programList = makeSource ("data://program/devices");
    // A URI held by a program's source would refuse this, but a skin's list gives way and its
    // listeners move over.
    ASSERT_TRUE (registry().registerDataSource (programList.get(), false));
    EXPECT_EQ (registry().getDataSource ("data://program/devices"), programList.get());
    EXPECT_EQ (registry().getSkinDataSource ("data://program/devices"), nullptr);
    EXPECT_EQ (widget.replacedBy, programList.get());

    // The other way round the program keeps its list.
    auto late = makeSource ("data://program/devices");
    // A refused list is left in the caller's unique_ptr, so nothing is lost or deleted behind its
    // back.
    EXPECT_FALSE (registry().registerSkinDataSource (late));
    EXPECT_NE (late, nullptr);

    registry().removeSkinDataSources();
    EXPECT_EQ (registry().getDataSource ("data://program/devices"), programList.get());
    programList->removeListener (&widget);
    // programList is a local the registry does not own, so it must be taken out before it is
    // destroyed.
    registry().unregisterDataSource (programList.get());
}

TEST_F (DataSourceRegistryFixture, ASkinsListsGoWithTheSkinAndTheirListenersWaitForTheNextOnes)
{
    auto first = makeSource ("data://skin/fruits");
    auto* firstAddress = first.get();
    ASSERT_TRUE (registry().registerSkinDataSource (first));
    RecordingDataSourceListener widget;
    firstAddress->addListener (&widget, false);

    // One registered from a script's thread and removed before its registration reached the
    // message thread.
    std::thread ([] { auto pending = makeSource ("data://skin/pending"); EXPECT_TRUE (registry().registerSkinDataSource (pending)); }).join();

    // The thread has been joined, so its list is accepted but its posted part has not run. Running
    // the loop afterwards must not bring the removed list back.
    registry().removeSkinDataSources();
    EXPECT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (registry().getSkinDataSource ("data://skin/fruits"), nullptr);
    EXPECT_EQ (registry().getSkinDataSource ("data://skin/pending"), nullptr);
    // The listener was moved off the list before that went, which is why it heard no "deleted".
    // firstAddress is only compared here, not followed.
    EXPECT_EQ (widget.replacedFrom, firstAddress);
    EXPECT_FALSE (widget.heard.contains ("deleted"));

    auto next = makeSource ("data://skin/fruits");
    auto* nextAddress = next.get();
    ASSERT_TRUE (registry().registerSkinDataSource (next)) << "the URI is free again";
    // The widget was not attached again by hand: it waited under the URI and was moved to the new
    // list on registration.
    EXPECT_EQ (widget.replacedBy, nextAddress);
    EXPECT_EQ (registry().getSkinDataSource ("data://skin/fruits"), nextAddress);
    nextAddress->removeListener (&widget);
}

} // namespace DataSourceRegistryTest
