/*
 * Edits a list of associations that lives as XML text in a string value. A refresh parses the text
 * into the document, whose vectors the list model reads by reference; a choice in a row comes back
 * through the model's callback, changes the document and writes the whole text again. The reset
 * button replaces the text with a request word instead.
 */
#include "services/settings/CorrespondanceListComponent.h"

#include "services/settings/XmlListDocument.h"

namespace settings
{

CorrespondanceListComponent::CorrespondanceListComponent (PropertyValue& v)
    : PropertyComponent (v, listBox)
{
    listBox.setRowHeight (43);
    addAndMakeVisible (listBox);
    reset.addListener (this);
    addAndMakeVisible (reset);

    // Done before the first refresh, which then reads the request word and shows an empty list.
    if (value.getString().isEmpty())
        value.setString ("reload");

    refreshFromValue();
    setSize (540, 380);
}

CorrespondanceListComponent::~CorrespondanceListComponent()
{
    reset.removeListener (this);
}

CorrespondanceListComponent::Document CorrespondanceListComponent::readDocument (const juce::String& text)
{
    Document read;

    if (const auto root = xml_list_document::parse (text, "effects"))
    {
        if (const auto* associations = root->getChildByName ("associations"))
            read.associations = xml_list_document::read (*associations, "effect");

        if (const auto* all = root->getChildByName ("allVideoEffects"))
            read.allVideoEffects = xml_list_document::read (*all, "effect");
    }

    return read;
}

juce::String CorrespondanceListComponent::writeDocument (const Document& written)
{
    // Without available effects the associations are dropped too, and the text is empty.
    if (written.allVideoEffects.empty())
        return {};

    juce::XmlElement root ("effects");
    xml_list_document::write (*root.createNewChildElement ("associations"), "effect", written.associations,
                              { "audio", "video", "videoShaderUri" });
    xml_list_document::write (*root.createNewChildElement ("allVideoEffects"), "effect", written.allVideoEffects,
                              { "video", "videoShaderUri" });
    return xml_list_document::toText (root);
}

void CorrespondanceListComponent::refreshFromValue()
{
    // Assigning to the member keeps its two vectors in place, so the model's references stay
    // valid. The row count may have changed, hence updateContent before the repaint.
    document = readDocument (value.getString());
    listBox.updateContent();
    listBox.repaint();
    takeEnabledFlag();
}

void CorrespondanceListComponent::associate (int row, int videoEffect)
{
    // Starts from a copy of the chosen effect, so the video name and shader URI change together,
    // and then puts back the row's audio name. The model has already checked both indexes.
    auto association = document.allVideoEffects[(size_t) videoEffect];
    association.set ("audio", document.associations[(size_t) row]["audio"]);
    document.associations[(size_t) row] = association;
    value.setString (writeDocument (document));
}

void CorrespondanceListComponent::buttonClicked (juce::Button*)
{
    value.setString ("reload");
}

void CorrespondanceListComponent::resized()
{
    auto area = getLocalBounds();
    auto bottom = area.removeFromBottom (20);
    listBox.setBounds (area);
    // At width 540 the button starts at 540 * 3 / 4 + 5 = 410 and is 130 wide.
    reset.setBounds (bottom.withLeft (bottom.getWidth() * 3 / 4 + 5));
}

} // namespace settings
