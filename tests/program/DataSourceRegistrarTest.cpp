/*
 * Checks, on a session with a library database, how the registrar fills the lists a skin shows and
 * carries a pick back. Rows go one way, into data sources found by their address; a pick goes the
 * other way, into the focused pad's settings or the focused effect place, and a change of focus
 * sets the selection anew. Live video devices go from a published list into rows of the track
 * table. Tests call start() first, and run the posted messages after a database write or a pick
 * before they look at the outcome.
 */
#include "program/marlowfen/DataSourceRegistrar.h"
#include "tests/engine/session/PackFixture.h"

#include "engine/audio/MarlowfenMiniFxFactory.h"
#include "engine/session/FocusedFx.h"
#include "maquillage/scripting/DataSourceRegistry.h"
#include "ombra/fx/MiniFx.h"
#include "samples/LookupTables.h"
#include "samples/SampleTrack.h"

#include <thread>

namespace data_source_registrar_test
{

using marlowfen_program::DataSourceRegistrar;
using maquillage::DataSource;
using maquillage::DataSourceBase;

/** A session over a library of its own, the registry the skin would find, and the registrar
    between them. */
struct RegistrarFixture : session_tests::PackFixture
{
    // The registrar and the device list go before the registry they are registered with. The
    // registry is one per process, so deleting it keeps a test's sources out of the next test.
    ~RegistrarFixture() override
    {
        registrar.reset();
        devices.reset();
        maquillage::DataSourceRegistry::deleteInstance();
    }

    void start (bool videoProduct, bool audioFx)
    {
        // The two flags decide which lists the registrar offers: the video product has the video
        // categories and the devices, the audio effects product has the effect names.
        auto options = packOptions();
        *options.features.findFlag ("Calderwave") = videoProduct;
        *options.features.findFlag ("MarlowfenAudioFx") = audioFx;
        makeSession (std::move (options));
        // Called for its effect alone: the library has to be there before the registrar is built
        // over the session.
        library();
        registrar = std::make_unique<DataSourceRegistrar> (*session);
    }

    // An unknown address gives an empty placeholder, so a missing list shows itself by having no
    // items.
    static DataSourceBase* find (const juce::String& uri) { return maquillage::DataSourceRegistry::getInstance().getDataSource (uri); }

    static juce::StringArray texts (DataSourceBase* source)
    {
        juce::StringArray list;
        // A null source gives an empty list, so a comparison fails with a readable difference
        // instead of a crash.
        for (int i = 0; source != nullptr && i < source->getNumItems(); ++i)
            list.add (source->getStringAt (i, "default"));
        return list;
    }

    juce::StringArray namesInTable (const juce::String& table)
    {
        juce::StringArray list;
        // Rows with a negative id are left out here because the registrar's lists leave them out
        // too.
        for (auto& row : database().getItems (table, {}))
            if (row->getId() >= 0)
                list.add (row->getValue ("name").toString());
        return list;
    }

    juce::StringArray deviceRows()
    {
        juce::StringArray list;
        // Tracks of live devices are told from the others by the video category -1.
        for (auto& row : database().getItems (samples::SampleTrack::tableName, { { "videoCategoryId", -1 } }))
            list.add (row->getValue ("name").toString() + "=" + row->getValue ("filePath").toString());
        // Sorted, so the expected text does not hang on the order in which the database returns
        // its rows.
        list.sort (false);
        return list;
    }

    /** The video engine's device list, registered after the registrar looked for it. */
    void publishDevices (const juce::StringArray& names)
    {
        // Made on the first call and filled again on later ones, so a second call changes a list
        // the registrar already knows instead of registering another.
        if (devices == nullptr)
        {
            devices = std::make_unique<DataSource> (DataSourceRegistrar::devicesUri, DataSource::singleSelection, DataSource::allAvailable);
            maquillage::DataSourceRegistry::getInstance().registerDataSource (devices.get(), false);
        }
        devices->clear();
        for (const auto& name : names)
        {
            juce::PropertySet item;
            item.setValue ("default", name);
            devices->addItem (item, false);
        }
        // Announced after the loop, when the list is complete, and the messages are run so that
        // the device rows can be read as soon as this returns.
        devices->postChangedMessage();
        test_support::runPostedMessages();
    }

    std::unique_ptr<DataSource> devices;
    std::unique_ptr<DataSourceRegistrar> registrar;
};

TEST_F (RegistrarFixture, EachFocusedPadGetsTheLibrarysListsAndTheListenedTablesRebuildThem)
{
    start (true, false);
    const auto instruments = namesInTable (samples::SampleInstrument::tableName);
    // With an empty table the comparisons below would hold for lists that were never filled.
    ASSERT_FALSE (instruments.isEmpty());
    for (const char* pad : { "loop", "drum" })
    {
        EXPECT_EQ (texts (find (juce::String ("data://focusedSampleInstruments") + pad)), instruments) << pad;
        EXPECT_EQ (texts (find (juce::String ("data://focusedSampleTypes") + pad)), namesInTable (samples::SampleType::tableName));
        EXPECT_EQ (texts (find (juce::String ("data://focusedSampleKeys") + pad)), namesInTable (samples::SampleKey::tableName));
        EXPECT_EQ (texts (find (juce::String ("data://focusedSampleVideoCategories") + pad)),
                   namesInTable (samples::SampleVideoCategory::tableName));
    }

    // Rows written on another thread: the lists change on the message thread, later.
    std::thread writer ([this] {
        database().insertOrFail (samples::SampleInstrument::tableName, { { "name", "Theremin" } });
        database().insertOrFail (samples::SampleKey::tableName, { { "name", "H#" } });
        database().insertOrFail (samples::SampleVideoCategory::tableName, { { "id", -7 }, { "name", "Hidden" } });
        database().insertOrFail (samples::SampleVideoCategory::tableName, { { "name", "Aerial" } });
    });
    // Joined before the messages run, so all four rows are in the database when the lists are
    // rebuilt.
    writer.join();
    test_support::runPostedMessages();
    for (const char* pad : { "loop", "drum" })
    {
        EXPECT_TRUE (texts (find (juce::String ("data://focusedSampleInstruments") + pad)).contains ("Theremin")) << pad;
        // The new key is in its table but not in the list, which was filled at the start and has
        // had no reason to be filled again.
        EXPECT_FALSE (texts (find (juce::String ("data://focusedSampleKeys") + pad)).contains ("H#")) << "keys are not listened to";
        const auto categories = texts (find (juce::String ("data://focusedSampleVideoCategories") + pad));
        EXPECT_TRUE (categories.contains ("Aerial"));
        EXPECT_FALSE (categories.contains ("Hidden")) << "a negative id is never listed";
    }

    // Gone with the registrar: the skin's next look-up finds an empty placeholder.
    registrar.reset();
    EXPECT_EQ (find ("data://focusedSampleInstrumentsloop")->getNumItems(), 0);
}

TEST_F (RegistrarFixture, LiveDevicesKeepOneTrackEachWhileListedAndTheAudioProductHasNoVideoLists)
{
    start (true, false);
    EXPECT_TRUE (deviceRows().isEmpty());
    publishDevices ({ "Cam A", "Cam B" });
    EXPECT_EQ (deviceRows().joinIntoString (" "), "Cam A=device://1 Cam B=device://2");
    publishDevices ({ "Cam B" });
    EXPECT_EQ (deviceRows().joinIntoString (" "), "Cam B=device://2") << "the remaining camera keeps its row";

    // The device list going away takes every live device track with it.
    devices.reset();
    // Read without running any messages, so the rows must be gone by the time the source's
    // destructor returns.
    EXPECT_TRUE (deviceRows().isEmpty());
    // The registrar works on the session that the next start() replaces, so it has to go first.
    registrar.reset();

    start (false, false);
    EXPECT_EQ (find ("data://focusedSampleVideoCategoriesloop")->getNumItems(), 0) << "a placeholder only";
    EXPECT_EQ (find (DataSourceRegistrar::fxNamesUri)->getNumItems(), 0);
    publishDevices ({ "Cam C" });
    // The devices are published as before, but without the video product no registrar turns them
    // into tracks.
    EXPECT_TRUE (deviceRows().isEmpty());
}

TEST_F (RegistrarFixture, AFocusedPadsListsSelectWhatItsPadHasAndAPickWritesIt)
{
    start (true, false);
    const auto pack = library().addPack ("Lists", 2, 2);
    library().addPad (pack.grid, library().addClipTrack ("one", 0.5), 0, 0);
    library().addPad (pack.grid, library().addClipTrack ("two", 0.5), 1, 0);
    session->loadSamplePackById (pack.pack);
    ASSERT_TRUE (waitForPads());
    // Cells are counted from 1 here and pads from 0: the cell 1, 1 is getPad (0, 0), and the cell
    // 2, 1 further down is getPad (1, 0).
    session->focusCell (0, 1, 1);
    auto& pad = *session->getPad (0, 0);
    auto* types = find ("data://focusedSampleTypesloop");
    auto* instruments = find ("data://focusedSampleInstrumentsloop");
    auto* keys = find ("data://focusedSampleKeysloop");

    // Item 0 of the sample types is type 1; item i of the instruments instrument i; a key by its name.
    types->setSelected (0, true, true);
    instruments->setSelected (2, true, true);
    keys->setSelected (3, true, true);
    test_support::runPostedMessages();
    // The item's place and the stored id differ for the types, item 0 being id 1, while instrument
    // item 2 is id 2.
    EXPECT_EQ ((int) pad.getSetting (marlowfen_engine::Pad::sampleTypeIdCommand), 1);
    EXPECT_EQ ((int) pad.getSetting (marlowfen_engine::Pad::instrumentIdCommand), 2);
    EXPECT_EQ (pad.getSettingText (marlowfen_engine::Pad::mediaKeyCommand), keys->getStringAt (3, "default"));

    // Focusing another pad selects its values; coming back selects the first pad's again.
    session->focusCell (0, 2, 1);
    auto& other = *session->getPad (1, 0);
    // Compared with the other pad's own setting, whatever it is; no messages need to run, as the
    // selection follows the focus at once.
    EXPECT_EQ (instruments->getFirstSelectedIndex(), (int) other.getSetting (marlowfen_engine::Pad::instrumentIdCommand));
    session->focusCell (0, 1, 1);
    EXPECT_EQ (instruments->getFirstSelectedIndex(), 2);
    EXPECT_EQ (types->getFirstSelectedIndex(), 0);
    EXPECT_EQ (keys->getFirstSelectedIndex(), 3);
    // The selection changed by the focus must not be taken for a pick, which would have written
    // the first pad's instrument into this one.
    EXPECT_NE ((int) other.getSetting (marlowfen_engine::Pad::instrumentIdCommand), 2) << "the other pad kept its own";
}

/** The mini effects behind the master and the first column, as the audio product runs them. */
struct FxNamesFixture : RegistrarFixture
{
    void SetUp() override
    {
        start (false, true);
        // Place 0 is the master and place 1 the first column. The effects are attached after
        // start() has built the registrar, so the names are refreshed by hand.
        session->getFxSlot (0)->setMiniFx (&hosts[0]);
        session->getFxSlot (1)->setMiniFx (&hosts[1]);
        registrar->refreshFxNames();
        test_support::runPostedMessages();
        names = find (DataSourceRegistrar::fxNamesUri);
    }

    void TearDown() override
    {
        // The effects are members of this fixture and are destroyed before the session in its
        // base, so the session has to let go of them here, after the registrar that reads them.
        registrar.reset();
        session->getFxSlot (0)->setMiniFx (nullptr);
        session->getFxSlot (1)->setMiniFx (nullptr);
    }

    ombra::MiniFxCatalogue catalogues[2];
    // Declared between the catalogues it refers to and the hosts that point to it, so each is
    // built after what it needs and destroyed before it.
    marlowfen_engine::MarlowfenMiniFxFactory factory { catalogues[0], catalogues[1] };
    ombra::MiniFx hosts[2] { { &factory, true }, { &factory, true } };
    DataSourceBase* names = nullptr;
};

TEST_F (FxNamesFixture, TheNamesFollowTheFocusedPlaceAndAPickSelectsItsEffect)
{
    // Fifteen names, at the indices 0 to 14; the first and the last are checked to fix the order.
    ASSERT_EQ (names->getNumItems(), 15);
    EXPECT_EQ (names->getStringAt (0, "default"), "LOW-PASS");
    EXPECT_EQ (names->getStringAt (14, "default"), "REACTOR");
    EXPECT_TRUE (names->isAvailable (3));
    EXPECT_EQ (names->getFirstSelectedIndex(), hosts[0].getSelectedIndex()) << "the list shows the master's effect";

    // A pick in the list selects the effect in the focused place (the master).
    names->setSelected (4, true, true);
    test_support::runPostedMessages();
    EXPECT_EQ (hosts[0].getSelectedIndex(), 4);
    // The pick reaches the focused place alone, so the first column's effect is not the one just
    // chosen.
    EXPECT_NE (hosts[1].getSelectedIndex(), 4);

    // The focus moves to the first column's place, whose effect then changes: the list follows both.
    session->getFocusedFx()->setFocusedFx (1);
    EXPECT_EQ (names->getFirstSelectedIndex(), hosts[1].getSelectedIndex());
    // Selected in the place itself and not through the list, so this checks the way back, from the
    // effect to the selection.
    session->getFxSlot (1)->selectFx (9);
    EXPECT_EQ (names->getFirstSelectedIndex(), 9);
    EXPECT_EQ (hosts[0].getSelectedIndex(), 4) << "the master keeps its effect";

    // Refilling the list shows the focused place's effect again rather than picking the first.
    registrar->refreshFxNames();
    // A refill that selected the first item would also send a pick to the effect, so both the list
    // and the host are checked once the messages have run.
    test_support::runPostedMessages();
    EXPECT_EQ (names->getFirstSelectedIndex(), 9);
    EXPECT_EQ (hosts[1].getSelectedIndex(), 9);
}

} // namespace data_source_registrar_test
