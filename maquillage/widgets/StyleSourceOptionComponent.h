#pragma once

#include "maquillage/layout/LiveInstanceCount.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** One row of the layout debug window's source lists: the source's name ("[root]" for the skin's
    main document) and an "enable" switch. Message thread. */
class StyleSourceOptionComponent final : public juce::Component,
                                         private juce::Button::Listener,
                                         private LiveInstanceCount<StyleSourceOptionComponent>
{
public:
    class StyleSourceListener
    {
    public:
        virtual ~StyleSourceListener() = default;
        /** The row's switch was clicked; the row may be deleted by the listener. */
        virtual void styleSourceToggled (StyleSourceOptionComponent& row) = 0;
        /** The row was clicked: the source named by the key is wanted. */
        virtual void styleSourceSelected (const juce::String& key) = 0;
    };

    StyleSourceOptionComponent (const juce::String& key, bool enabled);
    ~StyleSourceOptionComponent() override;

    void addListener (StyleSourceListener* listener) { listeners.addIfNotAlreadyThere (listener); }
    const juce::String& getKey() const noexcept { return key; }
    const juce::String& getDisplayName() const noexcept { return displayName; }
    juce::ToggleButton& getToggle() noexcept { return toggle; }

    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    juce::ToggleButton toggle { "enable" };
    juce::Array<StyleSourceListener*> listeners;
    const juce::String key, displayName;

    void buttonClicked (juce::Button*) override;
    /** Last-added first; stops once a listener deleted the row. */
    template <typename Call>
    void callListeners (Call&& call);
};

} // namespace maquillage
