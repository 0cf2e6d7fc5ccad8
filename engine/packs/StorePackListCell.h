#pragma once

#include "base/vice/ImageURLComponent.h"
#include "engine/packs/Inapplist.h"
#include "engine/packs/MultiLineLabelLookAndFeel.h"
#include "engine/packs/PriceButon.h"
#include "engine/packs/Store.h"
#include "engine/session/PreviewPad.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace marlowfen_engine
{

/** One sample pack of the store's list: artwork, title, description, tempo and key, a play button
    that auditions the pack through the preview pad, and the action button that follows the pack's
    state in the store. Message thread, except productStateChanged. */
class StorePackListCell : public juce::Component,
                          private juce::AsyncUpdater,
                          private juce::Button::Listener,
                          private Store::StoreItemListener,
                          private PreviewPad::Listener,
                          private Pad::Listener,
                          private juce::Timer
{
public:
    /** previewPad may be null: the play button then does nothing. A video pack's row shows its
        resolution where a sample pack's shows its key. */
    StorePackListCell (Store& store, PreviewPad* previewPad, bool videoPack = false);
    ~StorePackListCell() override;

    /** Shows the entry; the same entry again changes nothing. */
    void setItem (const Inapplist::Item& item);

    const juce::String& getProductId() const noexcept { return productId; }
    const juce::String& getPreviewUrl() const noexcept { return previewUrl; }
    /** Where the store keeps this row's preview once fetched; no file when it has none to play. */
    const juce::File& getPreviewFile() const noexcept { return previewFile; }
    PriceButon& getActionButton() noexcept { return actionButton; }
    juce::Button& getPlayButton() noexcept { return playButton; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    /** The entry's description; while its last install stands failed, why it failed. */
    juce::Label& getDescriptionLabel() noexcept { return descriptionLabel; }
    juce::Label& getBpmLabel() noexcept { return bpmLabel; }
    juce::Label& getKeyLabel() noexcept { return keyLabel; }
    bool isShowingStop() const noexcept { return showingStop; }
    double getPreviewPosition() const noexcept { return previewPosition; }

    /** The preview link with the product id added as a query parameter. */
    static juce::String makePreviewUrl (const juce::String& preview, const juce::String& productId);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void productStateChanged (Store&, const juce::String& productId, double state) override;
    void freePlayChanged (PreviewPad*, bool) override;
    void playStateChanged (Pad*, bool) override;
    void progressChanged (Pad*, double position) override;
    void handleAsyncUpdate() override;
    void timerCallback() override;

    bool isMyPreview() const;
    /** The store's answer to the play button: the preview's local copy, or none. */
    void previewFetched (const juce::File& wanted, const juce::File& kept);
    /** The position of a row whose preview does not play: 0, or -1 for video packs, whose row shows
        its animation until its own preview leaves 0. */
    double noPreviewPosition() const noexcept { return videoPack ? -1.0 : 0.0; }
    /** A video pack's row turns its animation over the artwork while its preview loads or starts. */
    bool isSpinnerShown() const noexcept { return loading || (videoPack && previewPosition == 0.0); }
    void showPlayState();
    void setLoading (bool isLoading);
    /** The entry's description, or why its last install failed. */
    void showDescriptionOrFailure();

    Store& store;
    PreviewPad* const previewPad;
    const bool videoPack;
    MultiLineLabelLookAndFeel rowLookAndFeel;
    juce::Font titleFont { 16.0f }, descriptionFont { 14.0f };
    vice::ImageURLComponent artwork { "artwork" };
    std::unique_ptr<juce::Drawable> playPicture, stopPicture, bpmIcon, keyIcon;
    juce::DrawableButton playButton { "Play", juce::DrawableButton::ImageFitted };
    juce::Label titleLabel, descriptionLabel, bpmLabel, keyLabel;
    PriceButon actionButton;
    juce::String productId, previewUrl, description;
    juce::File previewFile;
    double previewPosition = 0.0;
    bool loading = false, fetching = false, showingStop = false;
    /** The id the store's notifications are compared with; they may come from a download thread. */
    juce::CriticalSection idLock;
    juce::String notifiedId;

    JUCE_DECLARE_NON_COPYABLE (StorePackListCell)
};

} // namespace marlowfen_engine
