#pragma once

#include "samples/TemplateRow.h"

#include <memory>

namespace maquillage
{
class LayoutComponent;
class LayoutManager;
}

namespace marlowfen_program
{

/** A row of a library list as the skin builds it from the list's cell template: the template's
    element built by the layout manager into a holder that fills the row, its placeholders filled
    with the row's values and its tree laid out by the layout manager. Message thread. */
class SkinTemplateRow : public samples::TemplateRow
{
public:
    /** Null when the template builds no element. */
    static std::unique_ptr<SkinTemplateRow> build (maquillage::LayoutManager& layout, const juce::XmlElement& element,
                                                   bool registerInIndexes);
    ~SkinTemplateRow() override;

    juce::StringArray getTemplateKeys() const override;
    juce::String getClickScript() const override;
    juce::String getDoubleClickScript() const override;
    int getFixedHeight() const override;
    bool setStyleSize (int width, int height) override;
    bool applyTemplateValues (const juce::StringPairArray& values) override;
    void layOut() override;
    /** The template root takes its style's active look ("background-color-active", ...). */
    void setSelected (bool selected) override;
    void resized() override;

    maquillage::LayoutComponent& getTemplateRoot() const noexcept { return root; }

private:
    SkinTemplateRow (std::unique_ptr<maquillage::LayoutComponent> holder, maquillage::LayoutComponent& root);

    std::unique_ptr<maquillage::LayoutComponent> holder;
    maquillage::LayoutComponent& root;
};

} // namespace marlowfen_program
