#include "base/vice/TextUtilities.h"
#include "services/settings/CheckListLookAndFeel.h"
#include "services/settings/ComboItem.h"
#include "services/settings/CorrespondanceListComponent.h"
#include "services/settings/CorrespondanceListPropertyEditor.h"
#include "services/settings/FilterMaskListComponent.h"

#include <gtest/gtest.h>

namespace associations_editor_test
{

using settings::CorrespondanceListComponent;
using settings::PropertyValue;

juce::StringPairArray attributes (std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    juce::StringPairArray set (false);

    for (const auto& [name, text] : pairs)
        set.set (name, text);

    return set;
}

CorrespondanceListComponent::Document twoAssociations()
{
    return { { attributes ({ { "audio", "Bass" }, { "video", "Blur" }, { "videoShaderUri", "shader://blur" } }),
               attributes ({ { "audio", "Kick" }, { "video", "Gone" }, { "videoShaderUri", "shader://gone" } }) },
             { attributes ({ { "video", "Blur" }, { "videoShaderUri", "shader://blur" } }),
               attributes ({ { "video", "Glow" }, { "videoShaderUri", "shader://glow" } }) } };
}

settings::ComboItem* rowItem (CorrespondanceListComponent& list, int row)
{
    return dynamic_cast<settings::ComboItem*> (list.getListBox().getComponentForRowNumber (row));
}

struct AssociationsEditor : testing::Test
{
    AssociationsEditor()
    {
        list.setBounds (0, 0, 540, 380);
        list.getListBox().updateContent();
    }

    PropertyValue value { CorrespondanceListComponent::writeDocument (twoAssociations()) };
    CorrespondanceListComponent list { value };
};

TEST_F (AssociationsEditor, ShowsEachAssociationWithItsVideoEffectSelected)
{
    EXPECT_EQ (list.getListBox().getRowHeight(), 43);
    EXPECT_EQ (list.getListBox().getName(), "FilterMaskListBox");
    EXPECT_EQ (list.getListBox().getBounds(), juce::Rectangle<int> (0, 0, 540, 360));
    EXPECT_EQ (list.getResetButton().getBounds(), juce::Rectangle<int> (410, 360, 130, 20));

    auto* bass = rowItem (list, 0);
    ASSERT_NE (bass, nullptr);
    EXPECT_EQ (bass->getLabel().getText(), "Bass");
    EXPECT_EQ (bass->getComboBox().getNumItems(), 2);
    EXPECT_EQ (bass->getComboBox().getItemText (1), "Glow");
    EXPECT_EQ (bass->getComboBox().getSelectedId(), 1);

    // A video effect that is no longer available selects nothing.
    EXPECT_EQ (rowItem (list, 1)->getComboBox().getSelectedId(), 0);
}

TEST_F (AssociationsEditor, ChoosingAnEntryCopiesThatVideoEffectAndKeepsTheAudio)
{
    rowItem (list, 1)->getComboBox().setSelectedId (2, juce::sendNotificationSync);

    const auto written = CorrespondanceListComponent::readDocument (value.getString());
    ASSERT_EQ (written.associations.size(), 2u);
    EXPECT_EQ (written.associations[1], attributes ({ { "audio", "Kick" }, { "video", "Glow" }, { "videoShaderUri", "shader://glow" } }));
    EXPECT_EQ (written.associations[0], twoAssociations().associations[0]);
    EXPECT_EQ (written.allVideoEffects, twoAssociations().allVideoEffects);
    EXPECT_EQ (rowItem (list, 1)->getComboBox().getSelectedId(), 2);

    list.getResetButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_EQ (value.getString(), "reload");
    EXPECT_EQ (list.getListBox().getModel()->getNumRows(), 0);

    // The engine's answer shows at once.
    auto answer = twoAssociations();
    answer.associations.resize (1);
    value.setString (CorrespondanceListComponent::writeDocument (answer));
    EXPECT_EQ (list.getListBox().getModel()->getNumRows(), 1);
    EXPECT_EQ (rowItem (list, 0)->getLabel().getText(), "Bass");
}

TEST (AssociationsDocument, WritesAWrappedDocumentOrNothingWithoutVideoEffects)
{
    const auto text = CorrespondanceListComponent::writeDocument (twoAssociations());
    EXPECT_TRUE (text.startsWith ("<?xml"));
    EXPECT_FALSE (text.contains ("DOCTYPE"));
    EXPECT_GT (juce::StringArray::fromLines (text).size(), 1);

    auto none = twoAssociations();
    none.allVideoEffects.clear();
    EXPECT_TRUE (CorrespondanceListComponent::writeDocument (none).isEmpty());

    PropertyValue empty { juce::String() };
    const auto editor = settings::CorrespondanceListPropertyEditor().createComponent (empty);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 540, 380));
    EXPECT_EQ (empty.getString(), "reload");   // an empty value asks for the defaults at once
    EXPECT_EQ (settings::CorrespondanceListPropertyEditor().getPreferredHeight(), 380);
}

TEST (AssociationsDocument, HostileTextsGiveAnEmptyList)
{
    const std::string overlong = "\xC0\x80<effects><associations><effect audio=\"a\"/></associations></effects>";
    const std::string insideName = "<eff\xFF" "ects><associations><effect audio=\"a\"/></associations></eff\xFF" "ects>";

    for (const auto& text : { juce::String ("reload"), juce::String ("<effects"), juce::String ("not xml at all"),
                              juce::String ("<transitions><transition friendlyName=\"x\"/></transitions>"),
                              juce::String ("junk <effects><associations><effect audio=\"a\"/></associations></effects>"),
                              vice::stringFromUtf8 (overlong.data(), overlong.size()),
                              vice::stringFromUtf8 (insideName.data(), insideName.size()),
                              juce::String::repeatedString ("<effects>", 100000),
                              "<effects>" + juce::String::repeatedString ("<a b=\"/>\" c='/>'>", 100000) })
    {
        const auto document = CorrespondanceListComponent::readDocument (text);
        EXPECT_TRUE (document.associations.empty() && document.allVideoEffects.empty()) << text.substring (0, 80);

        PropertyValue value (text);
        CorrespondanceListComponent list (value);
        EXPECT_EQ (list.getListBox().getModel()->getNumRows(), 0);
    }

    // Associations without attributes show empty rows; choosing in them still works.
    PropertyValue bare (juce::String ("<effects><associations><effect/></associations>"
                                      "<allVideoEffects><effect video=\"Glow\"/></allVideoEffects></effects>"));
    CorrespondanceListComponent list (bare);
    list.setBounds (0, 0, 540, 380);
    list.getListBox().updateContent();
    rowItem (list, 0)->getComboBox().setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (CorrespondanceListComponent::readDocument (bare.getString()).associations[0]["video"], "Glow");
}

/** Records where the tick boxes go. */
struct TickBoxRecorder : juce::LookAndFeel_V4
{
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool, bool, bool) override
    {
        boxes.push_back ({ x, y, w, h });
        tickedStates.push_back (ticked);
    }

    std::vector<juce::Rectangle<float>> boxes;
    std::vector<bool> tickedStates;
};

TEST (CheckListRows, TickBoxAtTheRightDrawnByTheOwnersLookAndFeel)
{
    std::vector<juce::StringPairArray> transitions {
        attributes ({ { "friendlyName", "Fade" }, { "selected", "1" } }),
        attributes ({ { "friendlyName", "A long name that wraps onto further lines in a narrow row" }, { "selected", "0" } }) };
    PropertyValue value { settings::FilterMaskListComponent::writeDocument (transitions) };
    settings::FilterMaskListComponent list (value);
    TickBoxRecorder recorder;
    list.setLookAndFeel (&recorder);
    list.setBounds (0, 0, 540, 380);
    list.getListBox().updateContent();

    for (int row : { 0, 1 })
    {
        auto* toggle = list.getListBox().getComponentForRowNumber (row);
        ASSERT_NE (toggle, nullptr);
        EXPECT_NE (dynamic_cast<settings::CheckListLookAndFeel*> (&toggle->getLookAndFeel()), nullptr);
        toggle->setEnabled (row == 0);

        juce::Image image (juce::Image::ARGB, juce::jmax (1, toggle->getWidth()), 30, true);
        juce::Graphics g (image);
        toggle->paintEntireComponent (g, false);
    }

    ASSERT_EQ (recorder.boxes.size(), 2u);
    const auto width = (float) list.getListBox().getComponentForRowNumber (0)->getWidth();
    EXPECT_EQ (recorder.boxes[0], juce::Rectangle<float> (width - 16.5f - 4.0f, 6.75f, 16.5f, 16.5f));
    EXPECT_EQ (recorder.tickedStates, std::vector<bool> ({ true, false }));
    list.setLookAndFeel (nullptr);

    // Short rows shrink the text and the box with them.
    EXPECT_FLOAT_EQ (settings::CheckListLookAndFeel::getFontHeight (12), 9.0f);
    EXPECT_EQ (settings::CheckListLookAndFeel::getTickBoxArea (100, 12).getRight(), 96.0f);
}

} // namespace associations_editor_test
