/*
 * Tests the two colour picking widgets: one built around a colour selector, and one that picks the
 * pixel under the mouse from a picture and makes that colour transparent. Both report their colour
 * as hexadecimal text to text editor listeners and take or return it as a control value. Most
 * tests load a small skin, act on the widget and compare the reported text, the pixels or
 * reference pictures. The last one connects a picker to the deck through a control centre and
 * follows a colour in both directions.
 */
#include "maquillage/widgets/StylableColorPickerComponent.h"
#include "maquillage/widgets/StylableImageColorPickerComponent.h"
#include "tests/maquillage/widgets/ControlledSkinFixture.h"

using namespace maquillage;
using control::ControlValue;
using display_widget_fixture::ControlledSkinFixture;
using display_widget_fixture::DisplayWidgetFixture;

namespace
{

/** Counts the text changes reported to it. */
struct RecordingEditorListener : juce::TextEditor::Listener
{
    // Keeps the texts themselves, not just a count, so that a test can check their order and spot
    // repeats.
    void textEditorTextChanged (juce::TextEditor& editor) override { texts.add (editor.getText()); }
    juce::StringArray texts;
};

// The photo element has the same 40 by 30 size as its picture, so a point in the widget is also
// the pixel of the picture.
const char* const pickerStyle = R"(<picker width="240" height="200" xPositionning="left" yPositionning="top" background-color="ff303030" color="ffffffff"/>
  <photo width="40" height="30" xPositionning="left" yPositionning="top" background-image="quarters.png"/>)";

class ColourPicker : public DisplayWidgetFixture
{
protected:
    // Writes the picture into the skin folder before any test body loads a skin that refers to it.
    ColourPicker()
    {
        // Red, lime, blue and yellow quarters.
        juce::Image picture (juce::Image::ARGB, 40, 30, true);
        {
            // The inner scope ends the drawing context before the picture is read for encoding.
            juce::Graphics g (picture);
            g.setColour (juce::Colours::red);
            g.fillRect (0, 0, 20, 15);
            g.setColour (juce::Colours::lime);
            g.fillRect (20, 0, 20, 15);
            g.setColour (juce::Colours::blue);
            g.fillRect (0, 15, 20, 15);
            g.setColour (juce::Colours::yellow);
            g.fillRect (20, 15, 20, 15);
        }
        // The stream is closed at the end of the constructor, so the file is complete by the time
        // a skin is loaded.
        juce::FileOutputStream out (folder.getChildFile ("quarters.png"));
        juce::PNGImageFormat().writeImageToStream (picture, out);
    }
};

TEST_F (ColourPicker, ShowsThePartsItsParamsName)
{
    // The first picker has no params and shows all its parts. The second names showSliders; its
    // other param has only a value and no name, so it does not add the colour space.
    load (pickerStyle, R"(<colorpicker id="all" class="picker">ff102030</colorpicker>
                          <colorpicker id="sliders" class="picker"><param name="showSliders"/><param value="showColourspace"/></colorpicker>)");
    auto* all = widget<StylableColorPickerComponent> ("all");
    auto* sliders = widget<StylableColorPickerComponent> ("sliders");
    ASSERT_NE (all, nullptr);
    ASSERT_NE (sliders, nullptr);

    EXPECT_EQ (all->getSelector()->getCurrentColour(), juce::Colour (0xff102030));
    EXPECT_EQ (all->getReportedText(), "ff102030");
    EXPECT_EQ (all->getSelector()->getBounds(), all->getLocalBounds());
    EXPECT_EQ (all->getSelector()->findColour (juce::ColourSelector::backgroundColourId), juce::Colour (0xff303030));
    expectLooksLike (snapshot (*all), "colorpicker-all-parts");
    expectLooksLike (snapshot (*sliders), "colorpicker-sliders-only");
}

TEST_F (ColourPicker, ReportsEachNewColourOnceAndIgnoresOtherKinds)
{
    load (pickerStyle, R"(<colorpicker id="all" class="picker">ff102030</colorpicker>)");
    auto& picker = *widget<StylableColorPickerComponent> ("all");
    RecordingEditorListener listener;
    // Added twice on purpose: a listener registered again must still hear each change once.
    picker.addTextEditorListener (&listener);
    picker.addTextEditorListener (&listener);
    // Runs what loading left pending. The final list shows that the initial ff102030 is not
    // reported to the listener.
    test_support::runPostedMessages();
    // The cases run in order on the same picker, so each starts from the colour the previous one
    // left. That is why an ignored number is expected to keep ff0000ff.
    const struct
    {
        const char* what;
        ControlValue value;
        // The text has no leading zeros: ff00ff is read as 00ff00ff, with alpha 0, and is reported
        // as ff00ff again. Characters that are not hexadecimal digits are dropped before reading.
        const char* expected;
    } cases[] = {
        { "a colour", ControlValue::string ("ff00ff00"), "ff00ff00" },
        { "the same again", ControlValue::string ("ff00ff00"), "ff00ff00" },
        { "six digits read as a transparent colour", ControlValue::string ("ff00ff"), "ff00ff" },
        { "junk around digits", ControlValue::string ("#ff\xc3\xa9 0000ff!"), "ff0000ff" },
        { "a number is ignored", ControlValue::normal (0.5), "ff0000ff" },
    };

    for (const auto& c : cases)
    {
        picker.setControlValue ({}, c.value);
        // Lets a report that is still pending arrive before the next case changes the colour.
        test_support::runPostedMessages();
        EXPECT_EQ (picker.getReportedText(), c.expected) << c.what;
        EXPECT_EQ (picker.getControlValue ({}).toString(), ControlValue::string (c.expected).toString()) << c.what;
    }

    // Five values give three texts, because the repeated colour and the number add none.
    EXPECT_EQ (listener.texts, juce::StringArray ({ "ff00ff00", "ff00ff", "ff0000ff" })) << "each new text once";
}

TEST_F (ColourPicker, TheImagePickerKeysOutThePixelUnderTheMouse)
{
    load (pickerStyle, R"(<imageColorPicker id="photo" class="photo"/>)");
    auto& photo = *widget<StylableImageColorPickerComponent> ("photo");
    EXPECT_EQ (snapshot (photo).getPixelAt (5, 5), juce::Colour (juce::Colours::red)) << "black keys out nothing here";

    // The point (5, 5) lies in the red quarter, which covers x 0 to 19 and y 0 to 14.
    click (photo, { 5, 5 });
    EXPECT_EQ (photo.getKeyColour(), juce::Colour (juce::Colours::red));
    EXPECT_EQ (photo.getReportedText(), "ffff0000");
    EXPECT_NE (snapshot (photo).getPixelAt (5, 5), juce::Colour (juce::Colours::red)) << "the red quarter is keyed out";
    EXPECT_EQ (snapshot (photo).getPixelAt (35, 25), juce::Colour (juce::Colours::yellow));
    expectLooksLike (snapshot (photo), "image-colorpicker-red-keyed");

    // A click picks from the unkeyed picture, even over the keyed-out quarter.
    click (photo, { 5, 5 });
    EXPECT_EQ (photo.getKeyColour(), juce::Colour (juce::Colours::red));
    // The drag passes over lime and ends on red, so the key is the colour at the last point.
    drag (photo, { { 25, 5 }, { 5, 5 } });
    EXPECT_EQ (photo.getKeyColour(), juce::Colour (juce::Colours::red));

    // The painter's keying switch restores the unkeyed picture and keys it again.
    drag (photo, { { 25, 25 } });
    // The point (25, 25) is in the yellow quarter. There is one key at a time, so picking yellow
    // makes red visible again.
    EXPECT_EQ (photo.getKeyColour(), juce::Colour (juce::Colours::yellow));
    EXPECT_EQ (snapshot (photo).getPixelAt (5, 5), juce::Colour (juce::Colours::red)) << "red is back once yellow is the key";
}

TEST_F (ColourPicker, TheImagePickersMethodsNotifyOnlyWhenTheTextChanges)
{
    load (pickerStyle, R"(<imageColorPicker id="photo" class="photo"/>)");
    auto& photo = *widget<StylableImageColorPickerComponent> ("photo");
    RecordingEditorListener listener;
    photo.addTextEditorListener (&listener);

    // Changes the key, the reported text and the picture like setKeyColour does, but leaves the
    // listeners out.
    photo.invokeMethod ("setKeyColourWithoutNotifying", "ff0000ff");
    EXPECT_TRUE (listener.texts.isEmpty());
    EXPECT_EQ (photo.getReportedText(), "ff0000ff");
    EXPECT_EQ (photo.getControlValue ({}).toString(), ControlValue::string ("ff0000ff").toString());
    EXPECT_NE (snapshot (photo).getPixelAt (5, 25), juce::Colour (juce::Colours::blue)) << "blue is keyed out";

    // The key params tune the keying and are not part of the colour text, so neither a number nor
    // text that is not a number may cause a report.
    photo.invokeMethod ("setKeyParam1", "nan");
    photo.invokeMethod ("setKeyParam0", "0.2");
    EXPECT_TRUE (listener.texts.isEmpty()) << "the colour text is unchanged";
    photo.invokeMethod ("setKeyColour", "00000000");
    // Eight zeros are reported as a single 0, again without leading zeros. This is the first text
    // the listener hears in this test.
    EXPECT_EQ (listener.texts, juce::StringArray ({ "0" }));
    EXPECT_EQ (snapshot (photo).getPixelAt (5, 25), juce::Colour (juce::Colours::blue)) << "transparent black keys nothing";
}

using ColourPickerControls = ControlledSkinFixture;

TEST_F (ColourPickerControls, APickedColourReachesTheControlAndStatesComeBack)
{
    const auto style = juce::String (pickerStyle);
    // The picker sends its changes to deck.title and also listens to that address, which allows
    // both directions to be tested with one element.
    const auto body = "<colorpicker id='all' class='picker' onValueChangedControlAddressOut='deck.title' controlAddressIn='"
                      + deck.title.toString() + "'>ff102030</colorpicker>";
    loadSkin (style, body);
    auto* picker = widget<StylableColorPickerComponent> ("all");
    ASSERT_NE (picker, nullptr);

    // A click in the colour space picks a colour there and reports it to the deck.
    clickOn ("all", { 60, 40 });
    // The click reaches the deck through messages, so the test waits for the first entry before
    // reading it.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return deck.received.size() > 0; }, 60000));
    EXPECT_TRUE (deck.received[0].startsWith ("title=")) << deck.received[0];
    EXPECT_EQ (deck.received[0], "title=" + picker->getReportedText());

    // The way back: a state posted to the centre must update both the reported text and the
    // selector inside the picker.
    centre.postControlState (control::ControlState (deck.title, ControlValue::string ("ff4080c0")));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return picker->getReportedText() == "ff4080c0"; }, 60000));
    EXPECT_EQ (picker->getSelector()->getCurrentColour(), juce::Colour (0xff4080c0));
}

} // namespace
