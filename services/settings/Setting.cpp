/*
 * Holds one setting's texts, default, current value and editor. define and defineHidden start both
 * values equal; later changes go to the current one, so resetToDefault can copy the default back
 * through setValue.
 */
#include "services/settings/Setting.h"

#include "services/settings/DefaultPropertyEditor.h"

namespace settings
{

Setting::Setting (int settingId) : id (settingId) {}

void Setting::define (const juce::String& newKey, const PropertyValue& newDefault, const juce::String& newDescription,
                      const juce::String& newCategory, std::unique_ptr<PropertyEditor> newEditor, int newRowHeight,
                      const juce::String& newSection)
{
    key = newKey;
    defaultValue = newDefault;
    value = newDefault;
    description = newDescription;
    category = newCategory;
    rowHeight = newRowHeight;
    section = newSection;
    editor = std::move (newEditor);
}

void Setting::defineHidden (const juce::String& newKey, const PropertyValue& newDefault)
{
    key = newKey;
    defaultValue = newDefault;
    value = newDefault;
    // Row height, category and section keep their initial 0 and empty texts, so the
    // hidden-settings page has to give the row a height of its own.
    editor = std::make_unique<DefaultPropertyEditor>();
    setHidden (true);
}

bool Setting::setValue (const PropertyValue& newValue)
{
    // Setting 5 over an equal 5 assigns nothing and returns false.
    if (! value.differs (newValue))
        return false;

    value = newValue;
    return true;
}

std::unique_ptr<juce::Component> Setting::createEditorComponent()
{
    return editor != nullptr ? editor->createComponent (value) : nullptr;
}

void Setting::setGuard (juce::CriticalSection* lock) noexcept
{
    defaultValue.setGuard (lock);
    value.setGuard (lock);
}

} // namespace settings
