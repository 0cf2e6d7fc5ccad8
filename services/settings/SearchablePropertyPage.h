#pragma once

#include "services/settings/PropertyPage.h"

namespace settings
{

/** A settings page with a search box: only rows whose editor name, label text or label tooltip holds
    every word typed are shown (case-sensitively), one under the other; an empty box shows none. */
class SearchablePropertyPage : public PropertyPage,
                               private juce::TextEditor::Listener
{
public:
    SearchablePropertyPage();
    ~SearchablePropertyPage() override;

    /** The label reads the name and an untranslated colon. */
    void addProperty (const juce::String& name, const juce::String& tooltip,
                      std::unique_ptr<juce::Component> editor, int rowHeight) override;

    void layoutRows() override;
    void resized() override;

    virtual bool matchesFilter (juce::Label& label, juce::Component& component) const;

    juce::TextEditor& getSearchBox() noexcept { return searchBox; }

private:
    void textEditorTextChanged (juce::TextEditor&) override;

    juce::String filterText;
    juce::StringArray filterWords;
    juce::TextEditor searchBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchablePropertyPage)
};

} // namespace settings
