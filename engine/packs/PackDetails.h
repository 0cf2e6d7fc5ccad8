/*
 * Declares the panel as view, listener of its own controls and model of its session list in one
 * object. The listener bases are private, so other code works through the public session and
 * artwork methods and the control getters. The pack pointer is the state they share: it is set
 * during construction, not replaced afterwards, and null when no pack was found.
 */
#pragma once

#include "engine/packs/PackArtworkComponent.h"
#include "engine/packs/PackBpmLabel.h"
#include "engine/packs/PackQuestion.h"
#include "samples/SamplePack.h"
#include "samples/sqlite_wrapper/Database.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace marlowfen_engine
{

/** The "Pack" dialog's panel: edits one pack of the library in place (name, tempo, key, quantize,
    descriptions, artwork and, in the extended form, the publishing fields) and lists its sessions by
    grid size, with "+" to add one. Every edit goes straight to the library. Message thread, except
    tableChanged. */
class PackDetails : public juce::Component,
                    private juce::Label::Listener,
                    private juce::Button::Listener,
                    private juce::TextEditor::Listener,
                    private juce::ComboBox::Listener,
                    private juce::ListBoxModel,
                    private sqlite_wrapper::Database::TableListener,
                    private juce::AsyncUpdater
{
public:
    // Options fixed at construction. The defaults describe a video product without drum grids that
    // uses the file chooser.
    struct Setup
    {
        // Passed on to the size menus, both the "+" menu and those of the session rows.
        bool videoProduct = true;
        // Shows the drum quantize line, which also makes the layout lines lower, and is handed on
        // when a session is created.
        bool drumGrids = false;
        // Given to each session row, which uses it for its delete questions.
        PackQuestion::Asker ask;
        /** Chooses a picture and calls back with it (message thread); null opens a file chooser. */
        std::function<void (std::function<void (const juce::File&)>)> choosePicture;
    };

    // Indexes editors, editorCaptions and the field names in the source file. fieldCount sizes the
    // arrays and must stay last; a new field also needs its line in showPack and in storeField.
    enum Field { author, copyright, aboutUrl, authorUrl, videoPreviewUrl, audioPreviewUrl, version, productId, fieldCount };

    PackDetails (const juce::String& packIdText, bool extended, Setup setup);
    ~PackDetails() override;

    /** Adds an empty session of the size: its id, or -1. */
    juce::int64 createSession (int columns, int rows);
    /** What the "+" menu chose. */
    void addSessionFromMenu (int menuResult);
    // Only builds the menu; the chosen result belongs in addSessionFromMenu.
    juce::PopupMenu buildAddMenu() const;
    void chooseArtwork();
    void refreshArtwork();

    void resized() override;

    // Null when the id matched no pack. The panel keeps ownership.
    samples::SamplePack* getPack() const noexcept { return pack.get(); }
    juce::Label& getNameLabel() noexcept { return nameLabel; }
    juce::Label& getBpmLabel() noexcept { return bpmLabel; }
    juce::ComboBox& getKeyBox() noexcept { return keyBox; }
    juce::ComboBox& getQuantizeBox() noexcept { return quantizeBox; }
    juce::ComboBox& getDrumQuantizeBox() noexcept { return drumQuantizeBox; }
    juce::TextEditor& getShortDescription() noexcept { return shortDescription; }
    juce::TextEditor& getLongDescription() noexcept { return longDescription; }
    // Works in the simple form too, where the editor is filled but not shown. fieldCount is not a
    // valid argument.
    juce::TextEditor& getEditor (Field field) noexcept { return editors[field]; }
    juce::ToggleButton& getUserToggle() noexcept { return userToggle; }
    juce::ListBox& getSessionList() noexcept { return sessionList; }
    juce::Button& getAddButton() noexcept { return addButton; }
    PackArtworkComponent& getArtwork() noexcept { return artwork; }

private:
    void labelTextChanged (juce::Label*) override;
    void textEditorFocusLost (juce::TextEditor&) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;

    int getNumRows() override;
    // Empty because each row is drawn by the component from refreshComponentForRow.
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;

    void tableChanged (int operation, const juce::String& databaseName, const juce::String& tableName, juce::int64 rowId) override;
    void handleAsyncUpdate() override;

    void buildControls();
    void showPack();
    void addCaption (juce::Label& caption, const juce::String& text);
    void styleBox (juce::ComboBox& box);
    void styleDescription (juce::TextEditor& editor, const juce::String& placeholder);
    void storeField (juce::TextEditor& editor);

    const bool extended;
    Setup setup;
    std::unique_ptr<samples::SamplePack> pack;
    // Not owned. It may be null, in which case no listener is registered and createSession returns
    // -1.
    samples::Database* database = nullptr;

    PackArtworkComponent artwork;
    juce::Label nameLabel, bpmCaption, keyCaption, quantizeCaption, drumQuantizeCaption, descriptionCaption,
        longDescriptionCaption, userCaption;
    PackBpmLabel bpmLabel;
    juce::ComboBox keyBox, quantizeBox, drumQuantizeBox;
    juce::TextEditor shortDescription, longDescription;
    juce::TextEditor editors[fieldCount];
    juce::Label editorCaptions[fieldCount];
    juce::ToggleButton userToggle;
    // Declared after setup and pack, so it is destroyed before the members its model callbacks
    // read.
    juce::ListBox sessionList { "sessionList", this };
    juce::TextButton addButton { "+" };
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE (PackDetails)
};

} // namespace marlowfen_engine
