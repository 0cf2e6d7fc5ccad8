/*
 * Shows one catalogue entry and keeps the row in step with the store and the preview pad, which
 * both notify it. A press of the play button goes to the store's fetch, comes back through
 * previewFetched and only then reaches the pad. The row knows its own preview by comparing the
 * pad's media path with the file the store names for the entry. Most callbacks just record state
 * and trigger handleAsyncUpdate, which settles the description, what is visible and whether the
 * animation timer runs. Until setItem has given the row an entry, presses do nothing.
 */
#include "engine/packs/StorePackListCell.h"

#include "engine/packs/StorePictures.h"

namespace marlowfen_engine
{

namespace store_pack_list_cell
{
const juce::Colour lightGrey (0xffd3d3d3), darkGrey (0xff555555);
constexpr int animationMs = 50;
} // namespace store_pack_list_cell

StorePackListCell::StorePackListCell (Store& s, PreviewPad* pad, bool video)
    : store (s), previewPad (pad), videoPack (video), playPicture (StorePictures::play()), stopPicture (StorePictures::stop()),
      bpmIcon (StorePictures::bpm()), keyIcon (StorePictures::key())
{
    using namespace store_pack_list_cell;
    rowLookAndFeel.setColour (juce::Label::textColourId, juce::Colours::white);
    setLookAndFeel (&rowLookAndFeel);
    store.addStoreItemListener (this);

    if (previewPad != nullptr)
    {
        // The casts pick one of the cell's two listener bases for each registration; the
        // destructor has to remove both in the same way.
        previewPad->addListener (static_cast<Pad::Listener*> (this));
        previewPad->addListener (static_cast<PreviewPad::Listener*> (this));
    }

    titleLabel.setFont (titleFont);
    descriptionLabel.setFont (descriptionFont);

    for (auto* label : { &descriptionLabel, &bpmLabel, &keyLabel })
        label->setColour (juce::Label::textColourId, lightGrey);

    playButton.setImages (playPicture.get());

    for (auto* child : std::initializer_list<juce::Component*> { &artwork, &titleLabel, &descriptionLabel, &bpmLabel, bpmIcon.get(),
                                                                  &keyLabel, keyIcon.get(), &playButton, &actionButton })
        addAndMakeVisible (child);

    // Has to follow the loop above, which makes every child visible, the key icon of a video row
    // included.
    keyIcon->setVisible (! videoPack);

    playButton.addListener (this);
    actionButton.addListener (this);
}

StorePackListCell::~StorePackListCell()
{
    if (previewPad != nullptr)
    {
        // Ends play only when the pad holds this row's preview; another row's goes on.
        if (isMyPreview())
            previewPad->setFreePlay (false);

        previewPad->removeListener (static_cast<Pad::Listener*> (this));
        previewPad->removeListener (static_cast<PreviewPad::Listener*> (this));
    }

    store.removeStoreItemListener (this);
    // Comes after the listeners are removed, since a notification before that could queue another
    // update for a cell being destroyed.
    cancelPendingUpdate();
    // The look and feel is a member and is destroyed before the Component base, which must not
    // still point to it.
    setLookAndFeel (nullptr);
}

juce::String StorePackListCell::makePreviewUrl (const juce::String& preview, const juce::String& id)
{
    // A link that already has a query is extended with "&": "p?x=1" and the id "a&b" give
    // "p?x=1&productID=a%26b". Without the escaping, the id's own "&" would start another
    // parameter.
    return preview + (preview.containsChar ('?') ? "&productID=" : "?productID=") + juce::URL::addEscapeChars (id, true);
}

void StorePackListCell::setItem (const Inapplist::Item& item)
{
    // Filling the row again would reset the position and the loading state of a preview under way.
    if (item.productId == productId)
        return;

    productId = item.productId;
    {
        // The lock guards notifiedId alone, the copy that productStateChanged reads; productId
        // stays with the message thread and is read without it.
        const juce::ScopedLock sl (idLock);
        notifiedId = productId;
    }
    previewUrl = makePreviewUrl (item.preview, productId);
    previewFile = store.getPreviewFile (productId, juce::URL (previewUrl));
    // Stops waiting for the previous entry's fetch: previewFetched drops an answer that arrives
    // while this is false.
    fetching = false;

    // The catalogue comes from outside: its pictures are fetched over the store's schemes only.
    const juce::URL artworkUrl (item.artworkSmall);
    artwork.setURL (Inapplist::isAllowedURL (artworkUrl, store.getSetup().allowLoopbackHttp) ? artworkUrl : juce::URL(), {});

    titleLabel.setText (item.title, juce::dontSendNotification);
    description = item.shortDescription;
    showDescriptionOrFailure();
    bpmLabel.setText (juce::String (item.bpm), juce::dontSendNotification);
    keyLabel.setText (videoPack ? item.resolution : item.key, juce::dontSendNotification);
    // If the pad is already playing this entry's preview, the next progressChanged brings the real
    // position back.
    previewPosition = noPreviewPosition();
    setLoading (false);
    showPlayState();

    actionButton.reset();
    actionButton.setLabel (juce::translate ("DOWNLOAD"));
    actionButton.setActive (true);
    // Asked for once here because productStateChanged ignores ids the row does not show, so
    // earlier changes of this product passed it by.
    actionButton.setState (store.getProductState (productId));
    repaint();
}

bool StorePackListCell::isMyPreview() const
{
    // The test for an empty file keeps a row without a preview from matching a pad whose media
    // path is empty as well.
    return previewPad != nullptr && previewFile != juce::File() && previewPad->getMediaPath() == previewFile.getFullPathName();
}

void StorePackListCell::buttonClicked (juce::Button* button)
{
    if (button == &actionButton)
    {
        if (actionButton.isEnabled() && productId.isNotEmpty())
            store.requestProduct (productId);
        return;
    }

    // The pad plays only the copy the store fetched from an address it may fetch: a link from the
    // catalogue never reaches a decoder, which could open local files, devices or other protocols.
    if (button != &playButton || previewPad == nullptr || previewFile == juce::File() || fetching)
        return;

    // The pad already holds this preview, so the press only switches play on or off and nothing is
    // fetched.
    if (isMyPreview())
    {
        previewPad->setFreePlay (! previewPad->isFreePlay());
        return;
    }

    // A video pad keeps its picture until the next one arrives.
    if (! videoPack)
        previewPad->clear (true);

    // Set before the request, as previewFetched would drop an answer that came while this was
    // still false. It also makes further presses do nothing until the answer is in.
    fetching = true;
    setLoading (true);
    // The list may delete the cell before the answer comes, hence the SafePointer. The file wanted
    // at the time of the press travels along by value, so that previewFetched can compare it with
    // what the row shows then.
    store.fetchPreview (productId, juce::URL (previewUrl),
                        [cell = juce::Component::SafePointer<StorePackListCell> (this), wanted = previewFile] (const juce::File& kept) {
                            if (cell != nullptr)
                                cell->previewFetched (wanted, kept);
                        });
}

void StorePackListCell::previewFetched (const juce::File& wanted, const juce::File& kept)
{
    // The row may show another pack by now.
    if (wanted != previewFile || ! fetching)
        return;

    fetching = false;

    if (kept == juce::File())
    {
        // A failed fetch brings the play button back, and another press tries again.
        setLoading (false);
        return;
    }

    // The pad cannot be null here: buttonClicked asks for no preview without one, and the pointer
    // never changes.
    previewPad->loadMedia (kept.getFullPathName());
    previewPad->setFreePlay (true);
    // The fetch is over but the pad may still be loading the file; the animation then goes on
    // until timerCallback sees the end of it.
    setLoading (previewPad->isLoading());
}

void StorePackListCell::productStateChanged (Store&, const juce::String& id, double state)
{
    {
        // Held only for the comparison. The labels are left to handleAsyncUpdate, which runs on
        // the message thread whichever thread notifies.
        const juce::ScopedLock sl (idLock);

        if (id != notifiedId)
            return;
    }

    actionButton.setState (state);
    // Any state may end or start a download: the description shows why the last one failed only
    // while that still holds (a later download clears it).
    triggerAsyncUpdate();
}

void StorePackListCell::showDescriptionOrFailure()
{
    // The store is asked each time rather than the text being kept, so a failure that no longer
    // stands gives way to the description and its grey.
    const auto failure = store.getFailure (productId);
    descriptionLabel.setText (failure.isNotEmpty() ? failure : description, juce::dontSendNotification);
    descriptionLabel.setColour (juce::Label::textColourId, failure.isNotEmpty() ? juce::Colours::orangered : store_pack_list_cell::lightGrey);
}

void StorePackListCell::showPlayState()
{
    // isMyPreview is false for a null pad, so the pad is not reached through a null pointer.
    showingStop = isMyPreview() && previewPad->isFreePlay();
    playButton.setImages (showingStop ? stopPicture.get() : playPicture.get());
    repaint();
}

void StorePackListCell::freePlayChanged (PreviewPad*, bool)
{
    // The callback's arguments are not used: the pad may be playing another row's preview, so
    // whose it is gets checked afresh.
    showPlayState();
    triggerAsyncUpdate();
}

void StorePackListCell::playStateChanged (Pad*, bool)
{
    showPlayState();
}

void StorePackListCell::progressChanged (Pad*, double position)
{
    // Another row's progress counts as no position here. With a different preview at 0.4, a sample
    // row keeps 0 and a video row -1, so nothing changes and no update is triggered.
    const auto mine = isMyPreview() ? position : noPreviewPosition();

    if (mine != previewPosition)
    {
        previewPosition = mine;
        triggerAsyncUpdate();
    }
}

void StorePackListCell::setLoading (bool isLoading)
{
    // Only records the state; several changes before the message loop comes round end in a single
    // handleAsyncUpdate.
    loading = isLoading;
    triggerAsyncUpdate();
}

void StorePackListCell::handleAsyncUpdate()
{
    showDescriptionOrFailure();
    // The cell paints beneath its children: a visible button would cover the animation that a
    // sample row draws in its place.
    playButton.setVisible (! loading);

    if (isSpinnerShown())
        startTimer (store_pack_list_cell::animationMs);
    else
        stopTimer();

    // Hidden for the same reason, as a video row's animation is drawn where the artwork stands.
    artwork.setVisible (! (videoPack && isSpinnerShown()));
    repaint();
}

void StorePackListCell::timerCallback()
{
    // The preview pad tells no end of a load: it is watched while the animation turns.
    if (loading && ! fetching && ! (isMyPreview() && previewPad->isLoading()))
        setLoading (false);

    if (videoPack)
    {
        // The load may have ended just above, so visibility is taken again at once. The layout is
        // repeated because the picture's proportions can become known between two ticks.
        artwork.setVisible (! isSpinnerShown());
        resized();
    }

    repaint();
}

void StorePackListCell::paint (juce::Graphics& g)
{
    using namespace store_pack_list_cell;
    const auto w = getWidth(), h = getHeight();

    if (isSpinnerShown())
    {
        const auto area = videoPack ? artwork.getBounds() : playButton.getBounds();
        getLookAndFeel().drawSpinningWaitAnimation (g, juce::Colours::white, area.getX(), area.getY(), area.getWidth(), area.getHeight());
    }

    // Leaves out both resting values, 0 and -1. At a width of 600, a position of 0.25 draws the
    // line to 150, one pixel above the separator.
    if (previewPosition > 0.0)
    {
        g.setColour (juce::Colours::white);
        g.drawHorizontalLine (h - 2, 0.0f, (float) (w * previewPosition));
    }

    g.setColour (darkGrey.withAlpha (0.3f));
    g.drawHorizontalLine (h - 1, 0.0f, (float) w);
}

void StorePackListCell::resized()
{
    // A sample row of 600 x 90 gives a = 570, b = 60, d = 30 and t = 20; the values below follow
    // from these.
    const int a = getWidth() - 30, b = getHeight() - 30, d = juce::roundToInt (b * 0.5), t = juce::roundToInt (b / 3.0);
    // A video pack's picture keeps its shape once it has loaded.
    const auto ratio = videoPack ? artwork.getImageAspectRatio() : 0.0f;
    // Without a known ratio the artwork is square. With b = 60, a ratio of 1.5 makes it 90 wide
    // and moves the texts 30 to the right.
    const int artworkWidth = ratio > 0.0f ? (int) ((float) b * ratio) : b;
    playButton.setBounds (15, 15, d, b);
    artwork.setBounds (d + 25, 15, artworkWidth, b);

    const int x0 = d + artworkWidth + 35, r = a - b, iconHeight = juce::roundToInt (t * 0.9);
    // A video pack's resolution needs more room than a key.
    const int reserve = videoPack ? 125 : 110;
    // The reserve is the sum of what stands between the title and r: 20 + 35 for the tempo and 20
    // + 35 for the key make 110, while 20 + 35 + 70 with a resolution make 125. Changing one of
    // these widths means changing the reserve too.
    titleLabel.setBounds (x0, 15, r - x0 - reserve, t);
    bpmIcon->setTransformToFit (juce::Rectangle<float> ((float) (r - reserve), 15.0f, 20.0f, (float) iconHeight),
                                juce::RectanglePlacement::centred);
    bpmLabel.setBounds (r - reserve + 20, 15, 35, t);
    keyIcon->setTransformToFit (juce::Rectangle<float> ((float) (r - 55), 15.0f, 20.0f, (float) iconHeight),
                                juce::RectanglePlacement::centred);
    keyLabel.setBounds (videoPack ? juce::Rectangle<int> (r - 70, 15, 70, t) : juce::Rectangle<int> (r - 35, 15, 35, t));
    descriptionLabel.setBounds (x0, t + 15, r - x0, juce::roundToInt (b * 2.0 / 3.0));

    const int w = juce::jmax (actionButton.getLabelWidth(), b), o = juce::roundToInt ((b - 10) * 0.5);
    // The right edge stays at a + 10 whatever the label's width, so a longer label widens the
    // button to the left.
    actionButton.setBounds (a - w + 10, 15 + juce::roundToInt ((o + 10) * 0.5), w, o);
}

} // namespace marlowfen_engine
