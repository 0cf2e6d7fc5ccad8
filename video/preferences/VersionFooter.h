#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace settings
{
class SettingsLabel;
}

namespace marlowfen_engine_video
{

/** The foot of the video preferences: a "+" button that unfolds information rows about the
    renderer (its average frame rate and, when it is given, the frames it dropped, refreshed every
    second while shown) and folds them away again. Message thread. */
class VersionFooter : public juce::Component,
                      private juce::Button::Listener,
                      private juce::Timer
{
public:
    /** averageFps: the renderer's average frame rate, asked each second while the rows show;
        droppedFrames (may be empty: no row): the frames its output dropped so far. */
    explicit VersionFooter (std::function<double()> averageFps, std::function<int()> droppedFrames = {});
    ~VersionFooter() override;

    /** Rows of information below the button. */
    int getNumRows() const noexcept { return (int) valueLabels.size(); }
    bool isExpanded() const noexcept { return expanded; }
    /** Whether the rows are refreshed (each second, while they show). */
    bool isRefreshing() const noexcept { return isTimerRunning(); }
    juce::TextButton& getToggleButton() noexcept { return toggleButton; }
    const juce::Label& getValueLabel (int row) const { return *valueLabels.at ((size_t) row); }
    const juce::Label& getCaptionLabel (int row) const;

    void resized() override;

private:
    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;
    void addRow (const juce::String& key, const juce::String& caption);

    std::function<double()> averageFps;
    std::function<int()> droppedFrames;
    bool expanded = false;
    juce::TextButton toggleButton { "+" };
    std::vector<std::unique_ptr<juce::Label>> valueLabels;
    std::vector<std::unique_ptr<settings::SettingsLabel>> captionLabels;

    JUCE_DECLARE_NON_COPYABLE (VersionFooter)
};

} // namespace marlowfen_engine_video
