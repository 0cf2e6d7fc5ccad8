#pragma once

#include "base/vice/HorizontallyCentredLayoutManager.h"
#include "mapping/MappingOptionEditor.h"
#include "mapping/options/ParameterComponent.h"

#include <vector>

namespace mapping
{

/** An option editor made of parameter editors: a framed column under a title in capitals, one row
    per parameter editor. Its options are texts by key (the option map): `storeOptions` adds those
    not in the map yet, `loadOptions` sets the parameter editors from those present and leaves the
    others alone, without telling anyone. Each change of a parameter editor reaches onValuesChanged.
    Message thread. */
class ParameterOptionEditor : public MappingOptionEditor, protected ParameterEditorListener
{
public:
    explicit ParameterOptionEditor (const juce::String& title);
    ~ParameterOptionEditor() override;

    const juce::String& getTitle() const noexcept { return title; }

    virtual void storeOptions (Values& options) const = 0;
    virtual void loadOptions (const Values& options) = 0;

    Values getValues() const override;
    void setValues (const Values& values) override { loadOptions (values); }

    int getNumRows() const noexcept { return (int) rows.size(); }
    ParameterComponent& getRow (int index) { return *rows[(size_t) index]; }

    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    /** Puts the editor in a new row at the bottom of the column and listens to it. */
    template <typename Editor>
    Editor& addParameterEditor (std::unique_ptr<Editor> editor, const juce::String& labelText)
    {
        auto& added = *editor;
        addRow (std::move (editor), labelText);
        return added;
    }

    void parameterChanged (ParameterEditor*) override { valuesChanged(); }

    /** The text stored under the key, or nothing. */
    static const juce::String* find (const Values& options, const juce::String& key);

private:
    const juce::String title;
    vice::HorizontallyCentredLayoutManager centring;
    vice::LayoutManager* column = nullptr;
    std::vector<std::unique_ptr<ParameterComponent>> rows;

    void addRow (std::unique_ptr<ParameterEditor> editor, const juce::String& labelText);
};

} // namespace mapping
