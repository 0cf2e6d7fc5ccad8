#include "tests/engine/packs/StoreFixture.h"

#include "engine/packs/ListFooter.h"
#include "engine/packs/StoreComponent.h"
#include "engine/packs/StoreDialogWindow.h"
#include "engine/packs/StorePackList.h"
#include "engine/packs/StorePackListCell.h"
#include "engine/packs/StoreWindowOwner.h"

namespace pack_tests
{

using marlowfen_engine::PriceButon;
using marlowfen_engine::StoreListComponent;
using marlowfen_engine::StorePackList;
using marlowfen_engine::StorePackListCell;

struct StorePanel : StoreDownloads
{
    static bool showsRows (StoreListComponent& list)
    {
        return list.getListBox().isVisible() && ! list.isWaiting() && ! list.isCountingDown();
    }

    StorePackListCell* cellOf (StoreListComponent& list, int row)
    {
        list.getListBox().updateContent();
        return dynamic_cast<StorePackListCell*> (list.getListBox().getComponentForRowNumber (row));
    }
};

// A failing catalogue counts down to its retry; after five failures in a row the error and "Retry"
// show, and a retry that loads brings the rows and the footer's date.
TEST_F (StorePanel, AFailingCatalogueIsRetriedThenOffersRetry)
{
    ASSERT_TRUE (server.isRunning());
    makeCollection();
    auto store = makeStore();   // no catalogue served yet: each load fails
    StorePackList list (*store, nullptr, false);
    list.setBounds (0, 0, 600, 640);

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return list.isCountingDown(); }, 30000));
    EXPECT_EQ (list.getCountdownText(), "Retrying in 5s");
    EXPECT_FALSE (list.getListBox().isVisible());
    EXPECT_FALSE (list.getRetryButton().isVisible());

    // A list opened now hears of that failure once; the list that heard it already does not again.
    {
        StorePackList second (*store, nullptr, false);
        test_support::runPostedMessages();
        EXPECT_EQ (second.getFailures(), 1);
        EXPECT_EQ (list.getFailures(), 1);
    }

    for (int failures = 2; failures <= StoreListComponent::failuresBeforeError; ++failures)
    {
        store->refresh();
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return list.getFailures() == failures; }, 30000));
    }

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return list.getRetryButton().isVisible(); }));
    EXPECT_TRUE (list.getErrorLabel().isVisible());
    EXPECT_FALSE (list.isCountingDown());
    EXPECT_EQ (list.getRetryButton().getBounds(), list.getLocalBounds().withSizeKeepingCentre (100, 100));
    EXPECT_FALSE (list.getFooter()->isVisible());

    makeArchive();
    serveCatalogue (server.fileUrl ("pack.zip"), Store::DownloadJob::sha256Of (archive), archive.getSize());
    list.getRetryButton().triggerClick();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return showsRows (list) && list.getListBox().getModel()->getNumRows() == 1; },
                                                    30000));
    EXPECT_EQ (list.getFailures(), 0);
    EXPECT_FALSE (list.getRetryButton().isVisible());
    auto* footer = dynamic_cast<marlowfen_engine::ListFooter*> (list.getFooter());
    ASSERT_NE (footer, nullptr);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return footer->getLabel().isVisible(); }));
    EXPECT_TRUE (footer->getLabel().getText().startsWith ("Last store update: "));

    // A list opened after the load shows its rows at once, without another load.
    StorePackList again (*store, nullptr, false);
    test_support::runPostedMessages();
    EXPECT_TRUE (showsRows (again));
    EXPECT_EQ (again.getListBox().getModel()->getNumRows(), 1);
}

// The header keeps its picture's shape at the list's width; title and subtitle share its height.
TEST_F (StorePanel, TheHeaderFollowsItsPicturesShape)
{
    makeCollection();
    Store::Setup setup;
    setup.endpoint = juce::URL ("https://resources.invalid");
    Store store (setup);
    StorePackList list (store, nullptr, true);
    list.setBounds (0, 0, 568, 600);
    EXPECT_EQ (list.getHeader()->getBoundsInParent(), juce::Rectangle<int> (0, 0, 568, 88));
    EXPECT_EQ (list.getTitleLabel().getBounds(), juce::Rectangle<int> (0, 0, 568, 44));
    EXPECT_EQ (list.getSubtitleLabel().getBounds(), juce::Rectangle<int> (0, 44, 568, 44));
    EXPECT_EQ (list.getListBox().getBounds(), juce::Rectangle<int> (0, 88, 568, 600 - 40 - 88));
    EXPECT_EQ (list.getTitleLabel().getText(), "VIDEO PACKS");
}

// A row shows its entry, builds its preview link, and its button follows the pack's states.
TEST_F (StorePanel, ARowFollowsItsEntryAndItsState)
{
    makeCollection();
    Store::Setup setup;
    setup.endpoint = juce::URL ("https://resources.invalid");
    Store store (setup);
    StorePackListCell cell (store, nullptr);
    cell.setBounds (0, 0, 600, 80);

    Inapplist::Item item;
    item.productId = "com.zentrova.marlowfen.deep";
    item.title = "Deep";
    item.shortDescription = "Warm chords";
    item.bpm = 124.0;
    item.key = "Am";
    item.preview = "https://cdn.example/deep.mp3?x=1";
    cell.setItem (item);

    EXPECT_EQ (cell.getTitleLabel().getText(), "Deep");
    EXPECT_EQ (cell.getBpmLabel().getText(), "124");
    EXPECT_EQ (cell.getKeyLabel().getText(), "Am");
    EXPECT_EQ (cell.getPreviewUrl(), "https://cdn.example/deep.mp3?x=1&productID=com.zentrova.marlowfen.deep");
    EXPECT_EQ (StorePackListCell::makePreviewUrl ("https://cdn.example/a.mp3", "p.1"), "https://cdn.example/a.mp3?productID=p.1");
    EXPECT_EQ (cell.getActionButton().getLabel(), "DOWNLOAD");

    // The same entry again leaves the row alone.
    cell.getTitleLabel().setText ("edited", juce::dontSendNotification);
    cell.setItem (item);
    EXPECT_EQ (cell.getTitleLabel().getText(), "edited");

    auto& button = cell.getActionButton();
    const auto tell = [&store] (const juce::String& id, double state) { store.notifyProductState (id, state); };
    struct Step { const char* id; double state; const char* label; bool enabled; };
    const Step steps[] = {
        { "com.zentrova.marlowfen.deep", 0.0, "OPEN", true },   // a ring: the label is not painted
        { "another.pack", -2.0, "OPEN", true },                  // not this row's product
        { "com.zentrova.marlowfen.deep", -2.0, "WAIT", false },
        { "com.zentrova.marlowfen.deep", 1.0, "OPEN", true },
        { "com.zentrova.marlowfen.deep", -1.0, "DOWNLOAD", true },
    };

    for (const auto& step : steps)
    {
        std::thread downloader ([&] { tell (step.id, step.state); });
        downloader.join();
        test_support::runPostedMessages();
        EXPECT_EQ (button.getLabel(), step.label) << step.id << " " << step.state;
        EXPECT_EQ (button.isEnabled(), step.enabled) << step.id << " " << step.state;
    }
}

// A video pack's row shows its resolution, with more room, where a sample pack's shows its key; no
// preview plays for it yet.
TEST_F (StorePanel, AVideoRowShowsItsResolution)
{
    makeCollection();
    Store::Setup setup;
    setup.endpoint = juce::URL ("https://resources.invalid");
    Store store (setup);
    StorePackListCell cell (store, nullptr, true);
    cell.setBounds (0, 0, 600, 80);
    Inapplist::Item item;
    item.productId = "com.zentrova.marlowfen.neon";
    item.key = "Am";
    item.resolution = "1920x1080";
    cell.setItem (item);
    EXPECT_EQ (cell.getKeyLabel().getText(), "1920x1080");
    EXPECT_EQ (cell.getKeyLabel().getBounds(), juce::Rectangle<int> (600 - 30 - 50 - 70, 15, 70, 17));
    EXPECT_EQ (cell.getPreviewPosition(), -1.0);
}

TEST (StorePriceButton, TellsTheTimeLeftWhileItDownloads)
{
    PriceButon button;
    button.setState (0.0);
    juce::Thread::sleep (20);   // a measurable interval between two reports, not a wait for an event
    button.setState (0.5);
    EXPECT_TRUE (button.getPendingTooltip().endsWith (" remaining")) << button.getPendingTooltip();
    button.setState (1.0);
    EXPECT_EQ (button.getPendingTooltip(), "");
    button.reset();
    EXPECT_EQ (button.getState(), -1.0);
}

// The whole road through the row: it shows the pack's artwork from the store, its button downloads
// the pack, which then opens from it.
TEST_F (StorePanel, TheRowsButtonDownloadsThePack)
{
    ASSERT_TRUE (server.isRunning());
    makeCollection();
    makeArchive();
    server.serve (picture ("art.png", 272, 136), "art.png");
    serveCatalogue (server.fileUrl ("pack.zip"), Store::DownloadJob::sha256Of (archive), archive.getSize(), server.fileUrl ("art.png"));
    auto store = makeStore();
    ASSERT_TRUE (waitForCatalogue (*store));
    StorePackList list (*store, nullptr, false);
    list.setBounds (0, 0, 600, 640);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return showsRows (list); }));
    auto* cell = cellOf (list, 0);
    ASSERT_NE (cell, nullptr);
    EXPECT_EQ (cell->getTitleLabel().getText(), "Downloaded");
    vice::ImageURLComponent* artwork = nullptr;
    for (auto* child : cell->getChildren())
        if (child->getName() == "artwork")
            artwork = dynamic_cast<vice::ImageURLComponent*> (child);
    ASSERT_NE (artwork, nullptr);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return artwork->getImageAspectRatio() == 2.0f; }, 60000));

    cell->getActionButton().triggerClick();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return cell->getActionButton().getLabel() == "OPEN"
                                                                 && cell->getActionButton().getState() == Store::inLibrary; },
                                                    60000));
    EXPECT_GE (database().findId (samples::SamplePack::tableName, { { "productId", cell->getProductId() } }), 0);
}

// A row whose install failed says why in its description, until a later download of the pack
// installs it: the row then no longer speaks of a failure.
TEST_F (StorePanel, ARowSaysWhyItsInstallFailedUntilALaterDownloadInstallsThePack)
{
    ASSERT_TRUE (server.isRunning());
    makeCollection();
    makeArchive();
    // Not on the server yet: the first download finds nothing there.
    serveCatalogue (server.fileUrl ("later.zip"), Store::DownloadJob::sha256Of (archive), archive.getSize());
    auto store = makeStore();
    ASSERT_TRUE (waitForCatalogue (*store));
    StorePackList list (*store, nullptr, false);
    list.setBounds (0, 0, 600, 640);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return showsRows (list); }));
    auto* cell = cellOf (list, 0);
    ASSERT_NE (cell, nullptr);
    const auto description = cell->getDescriptionLabel().getText();
    const auto id = cell->getProductId();

    cell->getActionButton().triggerClick();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return store->getFailure (id).isNotEmpty() && ! store->isDownloadQueued (id); },
                                                    60000));
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return cell->getDescriptionLabel().getText() == store->getFailure (id); }, 60000))
        << "the row still shows " << cell->getDescriptionLabel().getText();
    EXPECT_EQ (cell->getActionButton().getLabel(), "DOWNLOAD");

    server.serve (archive, "later.zip");
    cell->getActionButton().triggerClick();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return cell->getActionButton().getState() == Store::inLibrary; }, 60000));
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return cell->getDescriptionLabel().getText() == description; }, 60000))
        << "the installed pack's row still shows " << cell->getDescriptionLabel().getText();
}

// A row's artwork follows the store's redirects only while they stay on https: a picture never
// comes from plain http.
TEST_F (StorePanel, ArtworkNeverComesOverPlainHttp)
{
    LoopbackServer plain;
    ASSERT_TRUE (plain.isRunning());
    const auto art = picture ("art.png", 272, 136);
    server.serve (art, "art.png");
    plain.serve (art, "art.png");
    makeCollection();
    Store::Setup setup;
    setup.endpoint = juce::URL (server.base() + "/files");
    Store store (setup);
    StorePackListCell cell (store, nullptr);
    cell.setBounds (0, 0, 600, 80);
    vice::ImageURLComponent* artwork = nullptr;
    for (auto* child : cell.getChildren())
        if (child->getName() == "artwork")
            artwork = dynamic_cast<vice::ImageURLComponent*> (child);
    ASSERT_NE (artwork, nullptr);

    // A row takes a new entry only for another product.
    Inapplist::Item item;
    for (const auto& refused : { server.base() + "/to?" + plain.fileUrl ("art.png"), plain.fileUrl ("art.png") })
    {
        item.productId = refused;
        item.artworkSmall = refused;
        cell.setItem (item);
    }

    // One loader takes the links in turn: once the last has shown, the others have ended.
    item.productId = item.artworkSmall = server.base() + "/to?" + server.fileUrl ("art.png");
    cell.setItem (item);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return artwork->getImageAspectRatio() == 2.0f; }, 60000));
    EXPECT_TRUE (plain.requests().isEmpty()) << plain.requests().joinIntoString ("; ");
}

// The window opens with its panel, its close button closes and deletes it, and it opens anew.
TEST_F (StorePanel, TheWindowOpensClosesAndOpensAgain)
{
    makeCollection();
    marlowfen_engine::StoreWindowOwner::Setup setup;
    setup.store.endpoint = juce::URL ("https://resources.invalid");
    marlowfen_engine::StoreWindowOwner owner (setup);
    owner.showTab (2);
    ASSERT_TRUE (owner.isVisible());
    auto* panel = dynamic_cast<marlowfen_engine::StoreComponent*> (owner.getWindow()->getContentComponent());
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getCurrentTab(), 2);
    EXPECT_EQ (owner.getWindow()->getName(), "Store");

    owner.getWindow()->closeButtonPressed();
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return ! owner.isVisible(); }));
    owner.show (true);
    EXPECT_TRUE (owner.isVisible());
    EXPECT_NE (owner.getStore(), nullptr);
}

} // namespace pack_tests
