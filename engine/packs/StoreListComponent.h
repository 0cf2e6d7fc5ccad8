#pragma once

#include "engine/packs/Inapplist.h"
#include "engine/packs/Store.h"
#include "engine/packs/StoreGenericButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace marlowfen_engine
{

/** A list of the store's catalogue: a header picture with a title, one row per entry, a footer, a
    waiting animation while the catalogue loads, a countdown to an automatic retry after a failed
    load, and an error text with "Retry" after five failures in a row. The catalogue's callbacks
    come on its thread and only note what happened; everything visible changes on the message thread. */
class StoreListComponent : public juce::Component,
                           protected juce::ListBoxModel,
                           private juce::AsyncUpdater,
                           private juce::MultiTimer,
                           private juce::Button::Listener
{
public:
    enum TimerId { retryTimer = 0, waitTimer = 1 };
    static constexpr int rowHeight = 80, failuresBeforeError = 5, retrySeconds = 5;

    explicit StoreListComponent (Store& store);
    ~StoreListComponent() override;

    void setTitles (const juce::String& title, const juce::String& subtitle);
    void setHeader (std::unique_ptr<juce::Drawable> header);
    void setFooter (std::unique_ptr<juce::Component> footer);
    void attachModel();

    int getFailures() const noexcept { return failures.load(); }
    int getCountdown() const noexcept { return countdown.load(); }
    bool isWaiting() const { return isTimerRunning (waitTimer); }
    bool isCountingDown() const { return isTimerRunning (retryTimer); }
    /** What the list shows over its rows now: "Retrying in 5s" while counting down, else empty. */
    juce::String getCountdownText() const;

    juce::ListBox& getListBox() noexcept { return listBox; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Label& getSubtitleLabel() noexcept { return subtitleLabel; }
    juce::Label& getErrorLabel() noexcept { return errorLabel; }
    juce::Button& getRetryButton() noexcept { return retryButton; }
    juce::Component* getHeader() const noexcept { return header.get(); }
    juce::Component* getFooter() const noexcept { return footer.get(); }

    void resized() override;
    void paintOverChildren (juce::Graphics&) override;

protected:
    Store& store;

    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}

private:
    enum Event { none, started, loaded, failed };

    /** Hears the catalogue on its thread for the list. A member rather than a base: the catalogue
        may call it while a list's derived part is already being destroyed. */
    struct CatalogueEvents : Inapplist::Listener
    {
        explicit CatalogueEvents (StoreListComponent& l) : list (l) {}
        void catalogueLoadStarted (Inapplist&) override { list.noteEvent (started); }
        void catalogueLoaded (Inapplist&) override { list.noteEvent (loaded); }
        void catalogueLoadFailed (Inapplist&) override { list.noteEvent (failed); }
        StoreListComponent& list;
    };

    /** On the catalogue thread: counts the event and hands it to the message thread. */
    void noteEvent (Event event);
    void handleAsyncUpdate() override;
    void timerCallback (int timerId) override;
    void buttonClicked (juce::Button*) override;
    void applyEvent (Event event);

    juce::ListBox listBox;
    std::unique_ptr<juce::Drawable> header;
    std::unique_ptr<juce::Component> footer;
    juce::Label titleLabel, subtitleLabel, errorLabel;
    StoreGenericButton retryButton;
    std::atomic<int> failures { 0 }, countdown { 0 };
    /** Catalogue events not yet taken in on the message thread, in the order they came. */
    juce::CriticalSection eventLock;
    juce::Array<Event> pendingEvents;
    CatalogueEvents catalogueEvents { *this };

    JUCE_DECLARE_NON_COPYABLE (StoreListComponent)
};

} // namespace marlowfen_engine
