#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace marlowfen_engine
{

/** The pack dialogs' tempo field: a label whose editor keeps only what a tempo may hold as it is
    typed or pasted (commas become points; `PackChoices::filterBpmText`). Message thread. */
class PackBpmLabel : public juce::Label
{
public:
    PackBpmLabel();

protected:
    juce::TextEditor* createEditorComponent() override;

private:
    JUCE_DECLARE_NON_COPYABLE (PackBpmLabel)
};

} // namespace marlowfen_engine
