/*
 * Turns Tab into a walk round the parent's children, wrapping at the ends, until one can take the
 * focus.
 */
#include "remote_media/TraversableTextEditor.h"

namespace remote_media
{

bool TraversableTextEditor::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::tabKey)
        return juce::TextEditor::keyPressed (key);

    auto* parent = getParentComponent();

    if (parent != nullptr)
    {
        auto index = parent->getIndexOfChildComponent (this);
        auto step = key.getModifiers().isShiftDown() ? -1 : 1;
        auto count = parent->getNumChildComponents();

        for (int i = 1; i < count; ++i)
        {
            // Adding count * i keeps the dividend from going negative: with 4 children, index 0
            // and Shift held, i = 1 gives (0 - 1 + 4) % 4 = 3, the last child.
            auto* sibling = parent->getChildComponent ((index + step * i + count * i) % count);

            if (sibling->getWantsKeyboardFocus() && sibling->isShowing() && sibling->isEnabled())
            {
                sibling->grabKeyboardFocus();
                break;
            }
        }
    }

    // Tab is used up even when no sibling takes the focus.
    return true;
}

} // namespace remote_media
