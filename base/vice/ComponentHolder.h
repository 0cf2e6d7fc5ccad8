#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vice
{

/** Owns one child component and keeps it filling its bounds. */
class ComponentHolder : public juce::Component
{
public:
    ComponentHolder() = default;
    ~ComponentHolder() override;

    /** Deletes the previous content and shows this one (which may be null) in its place. */
    void setContent (std::unique_ptr<juce::Component> newContent);
    juce::Component* getContent() const noexcept { return content.get(); }

    void resized() override;

private:
    std::unique_ptr<juce::Component> content;

    JUCE_LEAK_DETECTOR (ComponentHolder)
};

} // namespace vice
