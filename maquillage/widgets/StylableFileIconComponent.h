#pragma once

#include "maquillage/layout/LiveInstanceCount.h"
#include "maquillage/layout/PlaceholderString.h"
#include "maquillage/layout/StylableGenericComponent.h"

namespace maquillage
{

/** The widget of "fileIcon" elements: a block showing the desktop's icon of the file whose path
    the "filePath" param or a String control value gives, centred and unscaled, as large as the
    widget's smaller side (32 pixels before it has a size) times the display's scale. A path that
    is still an unfilled placeholder shows no icon. Message thread only. */
class StylableFileIconComponent : public StylableGenericComponent, private LiveInstanceCount<StylableFileIconComponent>
{
public:
    juce::String getTagName() const override { return "fileIcon"; }

    void applyStyle (const LayoutComponentStyle& style, SkinSource* skinSource, bool animate) override;
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* skinSource,
                     GuiActionManager* actionManager, const juce::XmlElement* element) override;

    bool applyTemplateArguments (const juce::StringPairArray& values) override;
    bool hasTemplatePlaceholders() const override;
    void getTemplateKeys (juce::StringArray& keys) const override;

    void setControlValue (const control::ControlAddress& address, const control::ControlValue& value) override;
    control::ControlValue getControlValue (const control::ControlAddress& address) const override;

    void resized() override;
    void paint (juce::Graphics& g) override;

    void setFilePath (const juce::String& path);

    const juce::Image& getIcon() const noexcept { return icon; }

    /** The icon's side before the widget has a size. */
    static constexpr int defaultSize = 32;

private:
    void refreshIcon();
    juce::String givenPath() const;
    float displayScale() const;

    juce::Image icon;
    PlaceholderString filePathText;
};

} // namespace maquillage
