#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace samples
{

/** One row of a browser list, built by the skin from the list's cell template: a tree of skin
    components whose {{key}} placeholders take the row's values. The skin layer above the library
    makes them (see BrowserSkin); the lists only fill and size them. Message thread. */
class TemplateRow : public juce::Component
{
public:
    /** The {{key}} names the template uses, its children's included, scripts excluded. */
    virtual juce::StringArray getTemplateKeys() const = 0;
    /** The template's click and double-click scripts, placeholders unexpanded. */
    virtual juce::String getClickScript() const = 0;
    virtual juce::String getDoubleClickScript() const = 0;
    /** The height the template asks for in pixels; 0 when it gives none or a relative one. */
    virtual int getFixedHeight() const = 0;
    /** Makes the template's size this many pixels; true when the style changed. */
    virtual bool setStyleSize (int width, int height) = 0;
    /** Fills the placeholders; true when a text changed. */
    virtual bool applyTemplateValues (const juce::StringPairArray& values) = 0;
    /** Lays the row's tree out from its style. */
    virtual void layOut() = 0;
    /** Shows whether the row is the list's chosen one, in the look the template gives that state. */
    virtual void setSelected (bool selected) = 0;
};

} // namespace samples
