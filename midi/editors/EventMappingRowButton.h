#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace control
{

class EventMappingTreeEditor;

/** A button of a command row: one mapping (named by its event), or the edit, remove and create
    buttons drawn as symbols. A mapping button fires on mouse-down. Message thread. */
class EventMappingRowButton : public juce::Button
{
public:
    enum class Kind
    {
        change,
        edit,
        remove,
        create
    };

    /** The label names a change button's mapping; complex buttons serve a preset group. */
    EventMappingRowButton (EventMappingTreeEditor& editor, Kind kind, bool complex, const juce::String& label = {});

    Kind getKind() const noexcept { return kind; }
    const juce::String& getLabel() const noexcept { return label; }
    /** The width it wants at a height: a mapping's by its label, a symbol's square (wider for a group). */
    int getBestWidth (int height) const;

    void paintButton (juce::Graphics& g, bool over, bool down) override;
    void enablementChanged() override;

private:
    EventMappingTreeEditor& editor;
    const Kind kind;
    const bool complex;
    const juce::String label;

    void paintChange (juce::Graphics& g, bool over, bool down);
    void paintSymbol (juce::Graphics& g, bool over, bool down);
    juce::String changeTooltip() const;
};

} // namespace control
