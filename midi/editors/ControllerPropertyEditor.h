#pragma once

#include "midi/editors/ControllerPropertyTextEditor.h"

namespace control
{

/** One information text of a controller with its label ("Model:"). Message thread. */
class ControllerPropertyEditor : public juce::Component
{
public:
    ControllerPropertyEditor (ControllerInfo& info, int index);

    ControllerPropertyTextEditor& getTextEditor() noexcept { return editor; }

    void resized() override { editor.setBounds (100, 0, getWidth() - 100, getHeight()); }
    void lookAndFeelChanged() override { editor.applyFontToAllText (editor.getFont()); }

private:
    juce::Label label;
    ControllerPropertyTextEditor editor;
};

} // namespace control
