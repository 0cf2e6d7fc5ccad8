#pragma once

#include "samples/BrowserSkin.h"

#include <vector>

namespace samples_test
{

/** A row of the fake skin: the root element's "text" attribute with its placeholders filled, a
    "height" attribute ("48" pixels, "50%" relative) and the "onClick" and "onDblClick" scripts. */
class FakeRow : public samples::TemplateRow
{
public:
    explicit FakeRow (const juce::XmlElement& root);

    juce::StringArray getTemplateKeys() const override { return keys; }
    juce::String getClickScript() const override { return clickScript; }
    juce::String getDoubleClickScript() const override { return doubleClickScript; }
    int getFixedHeight() const override;
    bool setStyleSize (int width, int height) override;
    bool applyTemplateValues (const juce::StringPairArray& values) override;
    void layOut() override { ++layouts; }
    void setSelected (bool shouldBeSelected) override { selected = shouldBeSelected; }
    void paint (juce::Graphics&) override;

    juce::String text;
    int layouts = 0;
    bool selected = false;

private:
    juce::String textTemplate, heightText, clickScript, doubleClickScript;
    juce::StringArray keys;
    int styleWidth = -1, styleHeight = -1;
};

/** Builds FakeRows, records the scripts it is asked to run and the components it builds. */
class FakeBrowserSkin : public samples::BrowserSkin
{
public:
    FakeBrowserSkin() { samples::setBrowserSkin (this); }
    ~FakeBrowserSkin() override { samples::setBrowserSkin (nullptr); }

    std::unique_ptr<samples::TemplateRow> buildRow (const juce::String& cellTemplate, bool registerInIndexes) override;
    void runScript (const juce::String& script, const juce::StringPairArray& values, const juce::String& sourceName) override;
    std::unique_ptr<juce::Component> buildComponent (const juce::String& elementText) override;
    std::unique_ptr<juce::Drawable> getDrawable (const juce::String& fileName) override;

    struct Script
    {
        juce::String text, sourceName;
    };
    std::vector<Script> scripts;
    int registeredRows = 0;
    juce::StringArray drawablesAsked;
};

/** The first child element of "<block>" + text + "</block>", or null. */
std::unique_ptr<juce::XmlElement> parseElement (const juce::String& text);

} // namespace samples_test
