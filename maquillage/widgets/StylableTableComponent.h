#pragma once

#include "maquillage/layout/ComponentAdditionalBehaviour.h"
#include "maquillage/layout/LayoutComponentStyle.h"
#include "maquillage/layout/LiveInstanceCount.h"
#include "maquillage/layout/TextPainter.h"

namespace maquillage
{

/** The widget of "table" elements: the items of the data source it is attached to as rows, one
    column per property of the first item, each cell showing the row item's property at the
    column's position. Rows alternate white and black; the cells take the "cellClass" style, the
    header's height the "headerClass" style. Message thread only. */
class StylableTableComponent : public juce::Component,
                               public ComponentAdditionalBehaviour,
                               public juce::TableListBoxModel,
                               private LiveInstanceCount<StylableTableComponent>
{
public:
    juce::String getTagName() const override { return "table"; }
    bool interceptsMouseClicks() const override { return true; }

    void dataSourceChanged (DataSourceBase* source) override;
    void dataSourceDeleted (DataSourceBase* source) override;
    void applyStyle (const LayoutComponentStyle& style, SkinSource* skinSource, bool animate) override;
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* skinSource,
                     GuiActionManager* actionManager, const juce::XmlElement* element) override;

    int getNumRows() override;
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;

    void resized() override;

    /** Null until initialised. */
    juce::TableListBox* getTable() const noexcept { return table.get(); }

    /** The text a cell shows: the row item's value at the column's position. */
    juce::String getCellText (int row, int columnId) const;

private:
    bool columnsFollow (juce::PropertySet& firstItem) const;
    void rebuildColumns (juce::PropertySet& firstItem);

    std::unique_ptr<juce::TableListBox> table;
    TextPainter cellPainter;
    LayoutComponentStyle headerStyle, cellStyle;
};

} // namespace maquillage
