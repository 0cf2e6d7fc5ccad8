/*
 * Builds a framed, titled column of parameter rows and turns it into an option map and back. The
 * rows are owned here and the column layout only places them; the layout itself belongs to the
 * centring manager, so `column` is a borrowed pointer. getValues hands an empty map to the derived
 * class's storeOptions.
 */
#include "mapping/options/ParameterOptionEditor.h"

#include "base/vice/VerticalLayoutManager.h"

namespace mapping
{

namespace parameter_option_editor
{
constexpr int columnWidth = 120;
constexpr int titleHeight = 20;
constexpr int spaceAboveFirstRow = 1;
const juce::Colour lineColour (211, 211, 211);
} // namespace parameter_option_editor

ParameterOptionEditor::ParameterOptionEditor (const juce::String& editorTitle) : title (editorTitle)
{
    setName (editorTitle);
    auto columnLayout = std::make_unique<vice::VerticalLayoutManager>();
    columnLayout->setGaps (0, 5);
    columnLayout->setMargins (0, 25);
    // An empty first item, so that the first row starts one gap below the top margin.
    columnLayout->addSpace (parameter_option_editor::spaceAboveFirstRow, 0);
    // Taken before the move below, which leaves columnLayout null; addRow needs the column later.
    column = columnLayout.get();
    centring.addLayout (std::move (columnLayout), parameter_option_editor::columnWidth);
}

ParameterOptionEditor::~ParameterOptionEditor()
{
    // The editors still exist here, because the rows are destroyed only after this body.
    for (auto& row : rows)
        row->getEditor().removeListener (this);
}

MappingOptionEditor::Values ParameterOptionEditor::getValues() const
{
    Values options;
    storeOptions (options);
    return options;
}

void ParameterOptionEditor::addRow (std::unique_ptr<ParameterEditor> editor, const juce::String& labelText)
{
    // Has to precede the move into the row, which empties `editor`.
    editor->addListener (this);
    // 35 holds label and editor (14 + 20 = 34), 25 the editor alone (2 + 20 = 22).
    const auto height = labelText.isNotEmpty() ? 35 : 25;
    rows.push_back (std::make_unique<ParameterComponent> (std::move (editor), labelText));

    // Light grey like the title: the look-and-feel's label colour suits the window, not the dark panel.
    if (auto* label = rows.back()->getLabel())
        label->setColour (juce::Label::textColourId, parameter_option_editor::lineColour);

    addAndMakeVisible (*rows.back());
    column->addComponent (rows.back().get(), height);
}

const juce::String* ParameterOptionEditor::find (const Values& options, const juce::String& key)
{
    // The result points into the map, so it is good only as long as that entry is.
    const auto found = options.find (key);
    return found != options.end() ? &found->second : nullptr;
}

void ParameterOptionEditor::paint (juce::Graphics& g)
{
    g.setColour (parameter_option_editor::lineColour);
    g.drawRect (getLocalBounds(), 1);
    g.drawHorizontalLine (parameter_option_editor::titleHeight, 0.0f, (float) getWidth());
    g.setFont (juce::Font (13.0f, juce::Font::bold));
    g.drawText (title, 0, 0, getWidth(), parameter_option_editor::titleHeight, juce::Justification::centred, false);
}

void ParameterOptionEditor::resized()
{
    centring.layout (getLocalBounds());
}

} // namespace mapping
