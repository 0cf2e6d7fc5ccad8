#pragma once

#include "services/settings/PropertyEditor.h"
#include "services/settings/PropertyValue.h"

#include <memory>

namespace settings
{

/** One registered setting: its id and key, the texts of its preferences row, its default and current
    values and the editor of its row. Filled by a settings::SettingsProvider through define or
    defineHidden; owned by the settings manager. */
class Setting
{
public:
    /** No key or texts, both values of kind None, no editor. */
    explicit Setting (int id);

    /** Stores the key and texts, copies the default into both values and takes the editor. */
    void define (const juce::String& key, const PropertyValue& defaultValue, const juce::String& description,
                 const juce::String& category, std::unique_ptr<PropertyEditor> editor, int rowHeight = 20,
                 const juce::String& section = {});

    /** A setting that no preferences page shows, edited as text on the hidden-settings page. */
    void defineHidden (const juce::String& key, const PropertyValue& defaultValue);

    /** The name its row shows on a page where it differs from the key, which stored files keep. */
    void setLabel (const juce::String& newLabel) { label = newLabel; }

    void setSaved (bool shouldBeSaved) noexcept   { setFlag (notSaved, ! shouldBeSaved); }
    void setHidden (bool shouldBeHidden) noexcept { setFlag (hidden, shouldBeHidden); }

    int getId() const noexcept                         { return id; }
    const juce::String& getKey() const noexcept        { return key; }
    const juce::String& getLabel() const noexcept      { return label.isEmpty() ? key : label; }
    const juce::String& getDescription() const noexcept { return description; }
    const juce::String& getCategory() const noexcept   { return category; }
    const juce::String& getSection() const noexcept    { return section; }
    int getRowHeight() const noexcept                  { return rowHeight; }
    bool isSaved() const noexcept                      { return (flags & notSaved) == 0; }
    bool isHidden() const noexcept                     { return (flags & hidden) != 0; }
    bool isEnabled() const                             { return value.isEnabled(); }

    const PropertyValue& getDefault() const noexcept { return defaultValue; }
    PropertyValue& getValue() noexcept               { return value; }
    const PropertyValue& getValue() const noexcept   { return value; }

    /** Assigns the new value (its kind included) when it differs; returns whether it did. */
    bool setValue (const PropertyValue& newValue);
    void resetToDefault()                  { setValue (defaultValue); }
    void setEnabled (bool shouldBeEnabled) { value.setEnabled (shouldBeEnabled); }

    /** The current value under the key, the default as fallback; false when the stored text was no
        text of the value's kind. */
    bool load (const juce::PropertySet& set)   { return value.load (key, set, defaultValue); }
    void save (juce::PropertySet& set) const   { value.save (key, set); }
    void saveDefault (juce::PropertySet& set) const { defaultValue.save (key, set); }

    /** The editor's component bound to the current value; null without an editor. */
    std::unique_ptr<juce::Component> createEditorComponent();

    /** Message thread, before the setting is shared. The guard of both values (not owned). */
    void setGuard (juce::CriticalSection* lock) noexcept;

private:
    enum Flags { notSaved = 1, hidden = 2 };

    void setFlag (int flag, bool on) noexcept { flags = on ? (flags | flag) : (flags & ~flag); }

    int id;
    int flags = 0;
    juce::String key, label, description, category, section;
    int rowHeight = 0;
    PropertyValue defaultValue, value;
    std::unique_ptr<PropertyEditor> editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Setting)
};

} // namespace settings
