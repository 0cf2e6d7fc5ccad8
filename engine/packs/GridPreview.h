#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace marlowfen_engine
{

/** The new pack's pad grid as white squares, centred in the component. */
class GridPreview : public juce::Component
{
public:
    void setGrid (int columns, int rows);
    int getColumns() const noexcept { return columns; }
    int getRows() const noexcept { return rows; }

    /** The cell squares for a component of that size. */
    static juce::Array<juce::Rectangle<int>> layoutCells (int width, int height, int columns, int rows);

    void paint (juce::Graphics&) override;

private:
    int columns = 0, rows = 0;
};

} // namespace marlowfen_engine
