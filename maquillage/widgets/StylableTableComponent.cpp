#include "maquillage/widgets/StylableTableComponent.h"

#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/DataSourceBase.h"
#include "maquillage/widgets/WidgetParams.h"

namespace maquillage
{

void StylableTableComponent::initialise (const LayoutComponentStyle& style, const juce::String&, SkinSource* skinSource,
                                         GuiActionManager*, const juce::XmlElement* element)
{
    forEachWidgetParam (element, [this] (const juce::String& name, const juce::String& value)
                        {
                            if (name == "headerClass")
                                LayoutManager::getInstance().applyClasses (headerStyle, value);
                            else if (name == "cellClass")
                                LayoutManager::getInstance().applyClasses (cellStyle, value);
                        });

    applyStyle (style, skinSource, false);

    if (table != nullptr)
        return;

    table = std::make_unique<juce::TableListBox>();
    table->setHeaderHeight (headerStyle.height.getValue());
    table->setRowHeight (cellStyle.height.getValue());
    table->setModel (this);
    addAndMakeVisible (*table);
}

void StylableTableComponent::applyStyle (const LayoutComponentStyle&, SkinSource*, bool)
{
    cellPainter.applyStyle (cellStyle);
}

void StylableTableComponent::dataSourceChanged (DataSourceBase* source)
{
    setSource (source);

    if (table == nullptr)
        return;

    if (source != nullptr && source->getNumItems() > 0)
    {
        auto firstItem = source->getItem (0);

        if (! columnsFollow (firstItem))
            rebuildColumns (firstItem);
    }

    table->updateContent();
    table->repaint();
}

void StylableTableComponent::dataSourceDeleted (DataSourceBase* source)
{
    if (getSource() == source)
        setSource (nullptr);

    if (table != nullptr)
        table->updateContent();
}

bool StylableTableComponent::columnsFollow (juce::PropertySet& firstItem) const
{
    auto& header = table->getHeader();
    const auto& names = firstItem.getAllProperties().getAllKeys();

    if (header.getNumColumns (false) != names.size())
        return false;

    for (int i = 0; i < names.size(); ++i)
        if (header.getColumnName (i + 1) != names[i])
            return false;

    return true;
}

void StylableTableComponent::rebuildColumns (juce::PropertySet& firstItem)
{
    auto& header = table->getHeader();
    header.removeAllColumns();
    const auto& names = firstItem.getAllProperties().getAllKeys();

    for (int i = 0; i < names.size(); ++i)
        header.addColumn (names[i], i + 1, 100, 30, -1);
}

int StylableTableComponent::getNumRows()
{
    return getSource() != nullptr ? getSource()->getNumItems() : 0;
}

void StylableTableComponent::paintRowBackground (juce::Graphics& g, int row, int width, int height, bool)
{
    g.setColour (row % 2 == 0 ? juce::Colours::white : juce::Colours::black);
    g.fillRect (0, 0, width, height);
}

juce::String StylableTableComponent::getCellText (int row, int columnId) const
{
    const auto* source = getSource();

    if (source == nullptr || row < 0 || row >= source->getNumItems())
        return {};

    // A copy: another thread may edit the list while the message thread paints it.
    const auto values = source->getItem (row).getAllProperties().getAllValues();
    return values[columnId - 1];
}

void StylableTableComponent::paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool)
{
    cellPainter.setText (getCellText (row, columnId), true);
    cellPainter.setSize (width, height);
    cellPainter.paint (g);
}

void StylableTableComponent::resized()
{
    if (table != nullptr)
        table->setBounds (getLocalBounds());
}

} // namespace maquillage
