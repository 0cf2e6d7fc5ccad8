#pragma once

#include "engine/packs/GridPreview.h"
#include "engine/packs/PackBpmLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace marlowfen_engine
{

class Session;

/** The "New Pack" dialog's panel: the performer names a pack and picks its grid size, tempo, key and
    quantize; Ok writes the pack with one default session into the library and loads it. The extended
    form (Ctrl held when it opened) also shows the publishing fields. Message thread. */
class NewPackDetails : public juce::Component,
                       private juce::Label::Listener,
                       private juce::Button::Listener,
                       private juce::ComboBox::Listener
{
public:
    /** What the running session has loaded, and what the product offers. */
    struct Setup
    {
        int columns = 0, rows = 0;
        double bpm = 0.0;
        juce::int64 keyId = 0;
        double quantize = 4.0, drumQuantize = 0.125;
        bool videoProduct = true;
        bool drumGrids = false;
        /** The author shown in the extended form; the simple form names no author. */
        juce::String author;
        /** Loads the new pack; null loads nothing. */
        std::function<void (juce::int64 packId)> loadPack;
    };

    /** Fills in the grid, tempo, key and quantize of the pack the session has loaded (nothing of a
        pack when none is loaded). Message thread. */
    static void describeLoadedPack (const Session& session, Setup& setup);

    enum Field { author, copyright, aboutUrl, authorUrl, videoPreviewUrl, audioPreviewUrl, version, productId, fieldCount };

    NewPackDetails (bool extended, Setup setup);

    /** Writes the pack, its session, columns and grids, and asks for it to be loaded: the pack's id,
        or -1 when its row could not be written. */
    juce::int64 createPack();

    void resized() override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;

    // The controls, for the dialog's callers and tests.
    juce::Label& getNameLabel() noexcept { return nameLabel; }
    juce::Label& getBpmLabel() noexcept { return bpmLabel; }
    juce::ComboBox& getColumnsBox() noexcept { return columnsBox; }
    juce::ComboBox& getRowsBox() noexcept { return rowsBox; }
    juce::ComboBox& getKeyBox() noexcept { return keyBox; }
    juce::ComboBox& getQuantizeBox() noexcept { return quantizeBox; }
    juce::ComboBox& getDrumQuantizeBox() noexcept { return drumQuantizeBox; }
    juce::TextEditor& getEditor (Field field) noexcept { return editors[field]; }
    juce::ToggleButton& getUserToggle() noexcept { return userToggle; }
    juce::Button& getOkButton() noexcept { return okButton; }
    juce::Button& getCancelButton() noexcept { return cancelButton; }
    const GridPreview& getPreview() const noexcept { return preview; }

private:
    void labelTextChanged (juce::Label*) override;
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;

    void buildControls();
    void applyDefaults();
    void addCaption (juce::Label& caption, const juce::String& text);
    void styleBox (juce::ComboBox& box);
    void close();

    const bool extended;
    Setup setup;
    juce::String productIdText;

    juce::Label nameLabel, sizeCaption, byCaption, bpmCaption, keyCaption, quantizeCaption, drumQuantizeCaption;
    PackBpmLabel bpmLabel;
    juce::ComboBox columnsBox, rowsBox, keyBox, quantizeBox, drumQuantizeBox;
    juce::TextEditor editors[fieldCount];
    juce::Label editorCaptions[fieldCount];
    juce::ToggleButton userToggle;
    juce::Label userCaption;
    juce::TextButton okButton, cancelButton;
    GridPreview preview;

    JUCE_DECLARE_NON_COPYABLE (NewPackDetails)
};

} // namespace marlowfen_engine
