#pragma once

#include "services/babylon/LocalisedTextButton.h"
#include "services/settings/ComboListModel.h"
#include "services/settings/PropertyComponent.h"

#include <vector>

namespace settings
{

/** The associations of audio effects with video effects, kept as an XML document in a string
    setting: root "effects" with "associations" ("effect" elements with "audio", "video" and
    "videoShaderUri") and "allVideoEffects" ("effect" elements with "video" and "videoShaderUri").
    An empty value, and "Reset Defaults", set the value to "reload", which the engine side answers
    with the default document. Message thread. */
class CorrespondanceListComponent : public juce::Component,
                                    public PropertyComponent,
                                    private juce::Button::Listener
{
public:
    struct Document
    {
        std::vector<juce::StringPairArray> associations, allVideoEffects;
    };

    explicit CorrespondanceListComponent (PropertyValue& value);
    ~CorrespondanceListComponent() override;

    juce::ListBox& getListBox() noexcept { return listBox; }
    juce::Button& getResetButton() noexcept { return reset; }

    void resized() override;

    /** The document text; empty when there are no available video effects. */
    static juce::String writeDocument (const Document& document);
    /** The document of a text; empty lists for a text that is not such a document. */
    static Document readDocument (const juce::String& text);

private:
    void refreshFromValue() override;
    void associate (int row, int videoEffect);
    void buttonClicked (juce::Button*) override;

    Document document;
    ComboListModel model { document.associations, document.allVideoEffects,
                           [this] (int row, int videoEffect) { associate (row, videoEffect); } };
    juce::ListBox listBox { "FilterMaskListBox", &model };
    babylon::LocalisedTextButton reset { "Reset Defaults" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorrespondanceListComponent)
};

} // namespace settings
