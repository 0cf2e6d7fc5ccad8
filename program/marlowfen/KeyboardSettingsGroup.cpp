/*
 * Puts a controller editor on a preferences page and passes its learn requests on to the keyboard
 * mapping. The mapping is looked up anew for each question or page, so one that appears later is
 * found without registering the group again.
 */
#include "program/marlowfen/KeyboardSettingsGroup.h"

#include "control/ControlCenter.h"
#include "mapping/control/KeyboardControllerMapping.h"
#include "program/marlowfen/ControllerEditorPage.h"

namespace marlowfen_program
{

/** The controller editor filling the page; a command's key is learnt in the keyboard's learn window. */
class KeyboardSettingsGroup::Page : public juce::Component
{
public:
    Page (control::ControllerListBase& list, control::ControllerMappingBase& mapping) : editor (list)
    {
        const core::Ref<control::ControllerMappingBase> edited (&mapping);
        // Null when the mapping is of another type: it can still be edited, but learn requests
        // then do nothing.
        auto* keyboard = dynamic_cast<control::KeyboardControllerMapping*> (&mapping);

        editor.edit (edited, [this, keyboard] (const control::ControlAddress& target, int index)
        {
            if (keyboard != nullptr)
                keyboard->learn (target, index, this);
        });

        addAndMakeVisible (editor);
        // Setting the size calls resized(), which gives the editor the whole area.
        setSize (760, 480);
    }

    void resized() override { editor.setBounds (getLocalBounds()); }

private:
    ControllerEditorPage editor;
};

// A mapping without a controller list counts as none, so callers may dereference the list of a
// non-null result.
control::ControllerMappingBase* KeyboardSettingsGroup::findMapping() const
{
    constexpr int keyboardKind = 0;

    if (centre.getControllerMappingCount (keyboardKind) == 0)
        return nullptr;

    auto* mapping = dynamic_cast<control::ControllerMappingBase*> (centre.getControllerMapping (keyboardKind, 0).get());
    return mapping != nullptr && mapping->getControllerList() != nullptr ? mapping : nullptr;
}

std::unique_ptr<juce::Component> KeyboardSettingsGroup::createComponent()
{
    auto* mapping = findMapping();

    if (mapping == nullptr)
        return nullptr;

    return std::make_unique<Page> (*mapping->getControllerList(), *mapping);
}

} // namespace marlowfen_program
