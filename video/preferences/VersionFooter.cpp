/*
 * Shows playback figures in rows that a button expands and collapses. The constructor builds a row
 * for the frame rate and, if its callback was given, one for dropped frames. A click starts or
 * stops the timer that polls the callbacks, then lays the rows out again, so nothing is polled
 * while they are hidden.
 */
#include "video/preferences/VersionFooter.h"

#include "services/settings/SettingsLabel.h"

namespace marlowfen_engine_video
{

namespace version_footer
{
constexpr int rowHeight = 20;
constexpr int refreshMs = 1000;
} // namespace version_footer

VersionFooter::VersionFooter (std::function<double()> averageFpsOfRenderer, std::function<int()> droppedFramesOfOutput)
    : averageFps (std::move (averageFpsOfRenderer)), droppedFrames (std::move (droppedFramesOfOutput))
{
    toggleButton.setTooltip (juce::translate ("More infos"));
    toggleButton.addListener (this);
    addAndMakeVisible (toggleButton);
    addRow ("averageFps", juce::translate ("Average FPS:"));
    if (droppedFrames != nullptr)
        addRow ("droppedFrames", juce::translate ("Dropped frames:"));
}

void VersionFooter::addRow (const juce::String& key, const juce::String& captionText)
{
    auto value = std::make_unique<juce::Label> (key, juce::String());
    auto caption = std::make_unique<settings::SettingsLabel> (key, captionText);
    for (juce::Label* label : { (juce::Label*) value.get(), (juce::Label*) caption.get() })
    {
        label->setJustificationType (juce::Justification::centredRight);
        addAndMakeVisible (label);
    }
    // The vectors own the labels, and the same index in both means the same row; timerCallback
    // relies on the order in which rows were added.
    valueLabels.push_back (std::move (value));
    captionLabels.push_back (std::move (caption));
}

VersionFooter::~VersionFooter()
{
    toggleButton.removeListener (this);
}

const juce::Label& VersionFooter::getCaptionLabel (int row) const
{
    // at() throws for a row that does not exist, including a negative one, which the cast turns
    // into a huge index.
    return *captionLabels.at ((size_t) row);
}

void VersionFooter::buttonClicked (juce::Button* button)
{
    if (button != &toggleButton)
        return;
    expanded = ! expanded;
    toggleButton.setButtonText (expanded ? "-" : "+");
    toggleButton.setTooltip (juce::translate (expanded ? "Less infos" : "More infos"));
    if (expanded)
        startTimer (version_footer::refreshMs);
    else
        stopTimer();
    // The component's size has not changed, so JUCE would not call this by itself.
    resized();
}

void VersionFooter::timerCallback()
{
    valueLabels.front()->setText (juce::String (averageFps != nullptr ? averageFps() : 0.0), juce::dontSendNotification);
    // Index 1 exists only under this same condition in the constructor.
    if (droppedFrames != nullptr)
        valueLabels[1]->setText (juce::String (droppedFrames()), juce::dontSendNotification);
}

void VersionFooter::resized()
{
    using namespace version_footer;
    // Hiding all rows first means that both early returns below leave none showing.
    for (size_t i = 0; i < valueLabels.size(); ++i)
    {
        valueLabels[i]->setVisible (false);
        captionLabels[i]->setVisible (false);
    }
    if (getWidth() < 1 || getHeight() < 1)
        return;
    auto y = getHeight() - 30;
    toggleButton.setBounds (getWidth() - 24, y, 24, rowHeight);
    if (! expanded)
        return;
    // Rows stack upwards from the button's line: at a height of 100 the last row sits at y 70 and
    // the one before it at 50.
    for (auto i = valueLabels.size(); i-- > 0;)
    {
        auto& caption = *captionLabels[i];
        const auto width = juce::roundToInt (std::ceil (caption.getFont().getStringWidthFloat (caption.getText())));
        caption.setBounds (10, y, width + 16, rowHeight);
        caption.setVisible (true);
        // The caption's width cancels out, so every value ends at getWidth() - 23 and the
        // right-aligned figures form a column.
        valueLabels[i]->setBounds (width + 16, y, getWidth() - width - 39, rowHeight);
        valueLabels[i]->setVisible (true);
        y -= rowHeight;
    }
}

} // namespace marlowfen_engine_video
