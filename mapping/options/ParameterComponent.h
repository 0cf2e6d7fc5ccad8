#pragma once

#include "mapping/options/ParameterEditor.h"

#include <memory>

namespace mapping
{

/** One row of an option editor's column: a parameter editor under an optional label ("Value:"). */
class ParameterComponent : public juce::Component
{
public:
    /** An empty label text makes a row without label. */
    ParameterComponent (std::unique_ptr<ParameterEditor> editor, const juce::String& labelText);

    ParameterEditor& getEditor() noexcept { return *editor; }
    juce::Label* getLabel() noexcept { return label.get(); }

    void resized() override;

private:
    const std::unique_ptr<ParameterEditor> editor;
    std::unique_ptr<juce::Label> label;
};

} // namespace mapping
