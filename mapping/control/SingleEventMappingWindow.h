#pragma once

#include "mapping/PresetOptionsViewport.h"
#include "mapping/PresetSelector.h"
#include "mapping/control/ChannelChooser.h"
#include "mapping/control/LiveMapperWindow.h"
#include "mapping/control/SingleEventLiveMappingEngine.h"
#include "mapping/control/SingleEventMappingWindowComponent.h"

namespace control
{

/** The learn window of one event: the preset for the mapping and its options, an optional name and,
    when a subclass shows it, the target device. OK confirms through the engine (which may ask about
    conflicts and keep the window open), Cancel undoes the trial mapping. Message thread; preset
    notices from another thread are posted to it. */
class SingleEventMappingWindow : public LiveMapperWindow,
                                 public mapping::MappingPresetListener,
                                 public juce::ComboBox::Listener,
                                 public juce::TextEditor::Listener,
                                 public juce::MessageListener
{
public:
    /** The engine's adapter gives the preset list (a mapping::PresetListModel). */
    SingleEventMappingWindow (SingleEventLiveMappingEngine& engine, mapping::PresetListModel& presets, const juce::String& title,
                              const juce::String& message, const DeviceChoiceList& devices);
    ~SingleEventMappingWindow() override;

    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void presetChanged (mapping::MappingPreset* preset) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void handleMessage (const juce::Message&) override;
    void lookAndFeelChanged() override;

    juce::TextEditor& getNameEditor() noexcept { return nameEditor; }
    ChannelChooser& getDeviceChooser() noexcept { return deviceChooser; }
    /** The window's button with that text, or null. */
    juce::Button* findButton (const juce::String& text) const;
    mapping::PresetOptionsViewport& getOptionsView() noexcept { return optionsView; }

protected:
    /** Shows the device label and chooser below the options. */
    void showDeviceChooser();

private:
    SingleEventLiveMappingEngine& engine;
    mapping::PresetListModel& presetList;
    ChannelChooser deviceChooser;
    mapping::PresetOptionsViewport optionsView;
    mapping::PresetSelector presetSelector;
    juce::Label deviceLabel { "DeviceChannelLabel", "Target Device" };
    juce::Label nameLabel { "NameLabel", juce::translate ("Optional name") };
    juce::TextEditor nameEditor;
    SingleEventMappingWindowComponent content;

    void showSelectedPreset();
};

} // namespace control
