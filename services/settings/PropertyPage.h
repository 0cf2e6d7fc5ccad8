#pragma once

#include "base/vice/BoundsSpec.h"
#include "services/settings/SettingsLabel.h"

#include <memory>
#include <vector>

namespace settings
{

/** A page of settings as rows: a bold label (the setting's name and a translated colon) and the
    setting's editor, laid out in a column over the page or inside the area of a bounds text.
    The page owns its rows. */
class PropertyPage : public juce::Component
{
public:
    PropertyPage() = default;

    /** Appends a row and lays the rows out; drops the bounds text (give it again after adding rows).
        A label reading "---" (or holding it) takes no room: the editor is centred over the width. */
    virtual void addProperty (const juce::String& name, const juce::String& tooltip,
                              std::unique_ptr<juce::Component> editor, int rowHeight);

    /** 43 pixels a row, plus 10. */
    virtual int getPreferredHeight() const;

    /** A bounds text (for example "50%c 0 540 590") for the area of the rows; empty for the whole page. */
    virtual void setBoundsSpec (const juce::String& text);

    virtual int getNumProperties() const { return (int) rows.size(); }

    virtual void layoutRows();

    void resized() override { layoutRows(); }

protected:
    struct Row
    {
        std::unique_ptr<juce::Component> editor;
        std::unique_ptr<SettingsLabel> label;
        int height;
    };

    /** Adds the row's editor, then its label, as visible children. */
    void appendRow (const juce::String& name, const juce::String& labelText, const juce::String& tooltip,
                    std::unique_ptr<juce::Component> editor, int rowHeight);

    const std::vector<Row>& getRows() const noexcept { return rows; }

private:
    void placeEditor (juce::Component& editor, juce::Rectangle<int> area, bool hasLabel) const;

    std::vector<Row> rows;
    bool useBoundsSpec = false;
    vice::BoundsSpec boundsSpec;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PropertyPage)
};

} // namespace settings
