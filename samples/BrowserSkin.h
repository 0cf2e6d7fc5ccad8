#pragma once

#include "samples/TemplateRow.h"

#include <memory>

namespace samples
{

/** What the library's browser components need of the skin that shows them: rows and components
    built from skin XML, scripts run, images of the skin. The skin layer, which sits above the
    library, installs its implementation at start-up and removes it before it goes; without one the
    browsers show empty rows and run nothing. Message thread. */
class BrowserSkin
{
public:
    virtual ~BrowserSkin() = default;

    /** The row of a cell template (XML text of one element); null when it builds nothing. The
        template's prototype is registered in the skin's indexes, shown rows are not. */
    virtual std::unique_ptr<TemplateRow> buildRow (const juce::String& cellTemplate, bool registerInIndexes) = 0;
    /** Expands the script's placeholders and application functions with the values and runs it;
        the source name shows in script diagnostics. */
    virtual void runScript (const juce::String& script, const juce::StringPairArray& values,
                            const juce::String& sourceName) = 0;
    /** The first component built from the XML text of one element; null when none. */
    virtual std::unique_ptr<juce::Component> buildComponent (const juce::String& elementText) = 0;
    /** The skin's drawable of that file name; null when the skin has none. */
    virtual std::unique_ptr<juce::Drawable> getDrawable (const juce::String& fileName) = 0;
};

/** The installed skin, or null. */
BrowserSkin* getBrowserSkin();
/** Not owned; null removes it. */
void setBrowserSkin (BrowserSkin*);

/** Appends the names between "{{" and the next "}}" that are not in the list yet; true when the
    text holds one. */
bool extractPlaceholderKeys (const juce::String& text, juce::StringArray& keys);
/** The text with each {{key}} that has a value replaced by it; the others stay. */
juce::String fillPlaceholders (const juce::String& text, const juce::StringPairArray& values);

} // namespace samples
