/*
 * Shows the desktop icon of a file inside a generic block. The param, String control values,
 * filled placeholders, restyling and resizing all end in setFilePath(), which stores the path,
 * loads the icon at the current size and repaints. The stored path is a template, and methods that
 * reload it pass that template on instead of the resolved text.
 */
#include "maquillage/widgets/StylableFileIconComponent.h"

#include "maquillage/widgets/DesktopFileIcon.h"
#include "maquillage/widgets/WidgetParams.h"

namespace maquillage
{

void StylableFileIconComponent::initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* skinSource,
                                            GuiActionManager* actionManager, const juce::XmlElement* element)
{
    StylableGenericComponent::initialise (style, text, skinSource, actionManager, element);
    forEachWidgetParam (element, [this] (const juce::String& name, const juce::String& value)
                        {
                            if (name == "filePath")
                                setFilePath (value);
                        });
}

void StylableFileIconComponent::applyStyle (const LayoutComponentStyle& style, SkinSource* skinSource, bool animate)
{
    StylableGenericComponent::applyStyle (style, skinSource, animate);
    refreshIcon();
}

void StylableFileIconComponent::resized()
{
    StylableGenericComponent::resized();
    refreshIcon();
}

// setFilePath() replaces the stored text, so handing it the resolved path would lose the
// placeholders and a later fill would have nothing to replace.
juce::String StylableFileIconComponent::givenPath() const
{
    return filePathText.hasPlaceholders() ? filePathText.getTemplateText() : filePathText.getText();
}

void StylableFileIconComponent::refreshIcon()
{
    // Style and size changes reload the icon because its pixel size may have changed; without a
    // path there is nothing to load.
    if (filePathText.isNotEmpty())
        setFilePath (givenPath());
}

bool StylableFileIconComponent::applyTemplateArguments (const juce::StringPairArray& values)
{
    // Both calls are made before the results are combined, so a changed text cannot keep the path
    // from being filled.
    const auto textChanged = StylableGenericComponent::applyTemplateArguments (values);
    const auto pathChanged = filePathText.applyValues (values);

    if (pathChanged)
        setFilePath (givenPath());

    return textChanged || pathChanged;
}

bool StylableFileIconComponent::hasTemplatePlaceholders() const
{
    return StylableGenericComponent::hasTemplatePlaceholders() || filePathText.hasPlaceholders();
}

void StylableFileIconComponent::getTemplateKeys (juce::StringArray& keys) const
{
    StylableGenericComponent::getTemplateKeys (keys);
    keys.addArray (filePathText.getPlaceholderKeys());
}

void StylableFileIconComponent::setControlValue (const control::ControlAddress& address, const control::ControlValue& value)
{
    if (! value.isString())
    {
        StylableGenericComponent::setControlValue (address, value);
        return;
    }

    // A null string counts as an empty path, which clears the icon.
    const auto* path = value.getString();
    setFilePath (path != nullptr ? *path : juce::String());
}

control::ControlValue StylableFileIconComponent::getControlValue (const control::ControlAddress&) const
{
    return control::ControlValue::string (filePathText.getText());
}

float StylableFileIconComponent::displayScale() const
{
    // Without a window there is no screen position from which to find a display.
    if (! isOnDesktop() && getPeer() == nullptr)
        return 1.0f;

    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (getScreenBounds().getCentre());
    return display != nullptr ? (float) display->scale : 1.0f;
}

void StylableFileIconComponent::setFilePath (const juce::String& path)
{
    // A missing dimension counts as defaultSize: width 48 and height 0 give a side of 32, which a
    // display scale of 1.5 turns into 48 pixels.
    const auto side = juce::jmin (getWidth() > 0 ? getWidth() : defaultSize, getHeight() > 0 ? getHeight() : defaultSize);
    const auto size = (int) ((float) side * displayScale());

    // The template keeps its placeholders, so that filling them later finds the file.
    filePathText.setText (path, false);
    const auto& resolved = filePathText.getText();
    icon = resolved.isNotEmpty() && filePathText.isResolved() ? loadDesktopFileIcon (resolved, size) : juce::Image();
    repaint();
}

void StylableFileIconComponent::paint (juce::Graphics& g)
{
    StylableGenericComponent::paint (g);

    // The icon is drawn at its own size: one 32 wide in a block 100 wide starts at x = 34.
    if (icon.isValid())
        g.drawImageAt (icon, (getWidth() - icon.getWidth()) / 2, (getHeight() - icon.getHeight()) / 2);
}

} // namespace maquillage
