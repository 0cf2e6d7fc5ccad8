/*
 * Shows the catalogue as rows and hides them while a load runs, a retry is counted down or loading
 * has failed too often. Events from the catalogue's thread are counted and queued in noteEvent(),
 * then applied in order by handleAsyncUpdate(). The two timers double as state: isWaiting() and
 * isCountingDown() ask whether they run, and painting and row visibility follow from that. When a
 * countdown ends, store.refresh() starts the next round.
 */
#include "engine/packs/StoreListComponent.h"

namespace marlowfen_engine
{

namespace store_list_component
{
constexpr int retryTickMs = 1000, animationMs = 30;
const juce::Colour darkGrey (0xff555555);
} // namespace store_list_component

StoreListComponent::StoreListComponent (Store& s) : store (s), retryButton (juce::translate ("Retry"))
{
    titleLabel.setFont (juce::Font (22.0f));
    subtitleLabel.setFont (juce::Font (14.0f));

    for (auto* label : { &titleLabel, &subtitleLabel })
    {
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        addAndMakeVisible (label);
    }

    titleLabel.setJustificationType (juce::Justification::centredBottom);
    subtitleLabel.setJustificationType (juce::Justification::centredTop);
    listBox.setRowHeight (rowHeight);
    addAndMakeVisible (listBox);

    errorLabel.setText (juce::translate ("Oops, something went wrong"), juce::dontSendNotification);
    errorLabel.setFont (juce::Font (40.0f));
    errorLabel.setJustificationType (juce::Justification::centredTop);
    retryButton.setButtonText (juce::translate ("Retry"));
    retryButton.addListener (this);
    addChildComponent (errorLabel);
    addChildComponent (retryButton);
    store.getCatalogue().addListener (&catalogueEvents);
}

StoreListComponent::~StoreListComponent()
{
    store.getCatalogue().removeListener (&catalogueEvents);
    // Comes after the listener is removed; the other way round, an event between the two could
    // trigger another update.
    cancelPendingUpdate();
    stopTimer (retryTimer);
    stopTimer (waitTimer);
    // getNumRows() belongs to the derived part, which is already destroyed here, so the list box
    // must not ask for it again.
    listBox.setModel (nullptr);
}

void StoreListComponent::setTitles (const juce::String& title, const juce::String& subtitle)
{
    titleLabel.setText (title, juce::dontSendNotification);
    subtitleLabel.setText (subtitle, juce::dontSendNotification);
}

void StoreListComponent::setHeader (std::unique_ptr<juce::Drawable> picture)
{
    header = std::move (picture);

    if (header != nullptr)
        addAndMakeVisible (header.get());

    titleLabel.toFront (false);
    subtitleLabel.toFront (false);
}

void StoreListComponent::setFooter (std::unique_ptr<juce::Component> component)
{
    footer = std::move (component);

    if (footer != nullptr)
        addAndMakeVisible (footer.get());
}

void StoreListComponent::attachModel()
{
    // Left to the derived constructor: the list box asks its model for rows, and getNumRows() has
    // no body yet while this base is being built.
    listBox.setModel (this);
}

void StoreListComponent::noteEvent (Event event)
{
    // The counters change at once, ahead of the queued event, so applyEvent() sees the newest
    // count and not the one from when its event was noted.
    if (event == loaded)
        failures = 0;

    if (event == failed)
    {
        ++failures;
        countdown = retrySeconds;
    }

    const juce::ScopedLock sl (eventLock);
    // Several triggers may end in one update, so the queue keeps each event; a quick start and
    // failure are then both applied.
    pendingEvents.add (event);
    triggerAsyncUpdate();
}

void StoreListComponent::applyEvent (Event event)
{
    using namespace store_list_component;

    switch (event)
    {
        case started: startTimer (waitTimer, animationMs); break;
        case loaded:
            stopTimer (waitTimer);
            stopTimer (retryTimer);
            break;
        case failed:
            stopTimer (retryTimer);

            // Failures 1 to 4 start a countdown and leave waitTimer running, so the spinner keeps
            // turning behind the seconds. The fifth stops both timers, which leaves the error text
            // and the button.
            if (failures.load() < failuresBeforeError)
            {
                startTimer (retryTimer, retryTickMs);
            }
            else
            {
                stopTimer (waitTimer);
            }
            break;
        case none: break;
    }
}

void StoreListComponent::handleAsyncUpdate()
{
    juce::Array<Event> events;
    {
        const juce::ScopedLock sl (eventLock);
        events.swapWith (pendingEvents);
    }

    for (auto event : events)
        applyEvent (event);

    const bool error = failures.load() >= failuresBeforeError;
    errorLabel.setVisible (error);
    retryButton.setVisible (error);
    const bool showRows = ! error && ! isWaiting() && ! isCountingDown();
    listBox.setVisible (showRows);

    if (footer != nullptr)
        footer->setVisible (showRows);

    listBox.updateContent();
    // The error text and button are placed only while visible, so this must follow the visibility
    // changes above.
    resized();
    repaint();
}

void StoreListComponent::timerCallback (int timerId)
{
    if (timerId == retryTimer)
    {
        // Counting from 5 at one tick a second, the fifth tick reaches 0 and reloads; the timer
        // stops first, which ends isCountingDown().
        if (--countdown <= 0)
        {
            stopTimer (retryTimer);
            store.refresh();
        }
    }
    else
    {
        // waitTimer ticks every 30 ms: a running load hides an earlier error, and the repaint
        // below moves the spinner.
        retryButton.setVisible (false);
        errorLabel.setVisible (false);
    }

    repaint();
}

void StoreListComponent::buttonClicked (juce::Button* button)
{
    if (button != &retryButton)
        return;

    // Without the reset, a failure after the fifth would be the sixth and show the error at once;
    // from 0 it is the first and counts down again.
    failures = 0;
    store.refresh();
}

juce::String StoreListComponent::getCountdownText() const
{
    return isCountingDown() ? juce::translate ("Retrying in ") + juce::String (countdown.load()) + "s" : juce::String();
}

void StoreListComponent::paintOverChildren (juce::Graphics& g)
{
    if (! isCountingDown() && ! isWaiting())
        return;

    const auto w = getWidth(), h = getHeight();
    getLookAndFeel().drawSpinningWaitAnimation (g, store_list_component::darkGrey, w / 3, h / 3, w - 2 * (w / 3), h - 2 * (h / 3));

    if (isCountingDown())
    {
        g.setColour (juce::Colours::white);
        g.drawText (getCountdownText(), getLocalBounds(), juce::Justification::centred, true);
    }
}

void StoreListComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    int headerHeight = 0;

    if (header != nullptr)
    {
        const auto bounds = header->getDrawableBounds();
        // Keeps the picture's proportions over the full width: at w = 600, a 1200 x 400 picture
        // gives 600 / 3 = 200, so 100 for each label. A picture without height gives 0.
        headerHeight = bounds.getHeight() > 0.0f ? juce::roundToInt (w / (bounds.getWidth() / bounds.getHeight())) : 0;
        const juce::Rectangle<float> area (0.0f, 0.0f, (float) w, (float) headerHeight);
        header->setTransformToFit (area, juce::RectanglePlacement::centred);
        const auto half = juce::roundToInt (headerHeight * 0.5);
        titleLabel.setBounds (0, 0, w, half);
        subtitleLabel.setBounds (0, half, w, half);
    }

    const int footerHeight = footer != nullptr ? footer->getHeight() : 0;
    listBox.setBounds (0, headerHeight, w, h - footerHeight - headerHeight);

    if (footer != nullptr)
        footer->setBounds (0, h - footerHeight, w, footerHeight);

    if (errorLabel.isVisible())
    {
        errorLabel.setBounds (0, headerHeight, w, 200);
        retryButton.setBounds (getLocalBounds().withSizeKeepingCentre (100, 100));
    }
}

} // namespace marlowfen_engine
