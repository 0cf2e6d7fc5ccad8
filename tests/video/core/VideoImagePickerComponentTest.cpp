/*
 * Drives the picker through its control value and named methods, with a stub making the stills, so
 * that what was asked for can be compared as text. Seeks are answered later on the message loop,
 * so a test either runs the loop until the stub has been called or calls extractNow, which has the
 * still ready on return. Saving and painting are then checked on the pixels of the stub's picture.
 */
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"
#include "video/core/VideoImagePickerComponent.h"

#include "maquillage/layout/LayoutComponentFactory.h"

#include <gtest/gtest.h>

namespace video_test
{
namespace video_image_picker_test
{

using video::VideoImagePickerComponent;

/** Counts the stills asked for and answers a 4 by 2 picture of one colour. */
struct StillMaker
{
    juce::Image operator() (const juce::String& uri, double seconds, double fraction)
    {
        // A seek by fraction arrives with -1 for the seconds, so seekNormal 0.5 is noted as the
        // path followed by "-1 0.5".
        asked.add (uri + " " + juce::String (seconds) + " " + juce::String (fraction));
        juce::Image still (juce::Image::RGB, 4, 2, false);
        still.clear (still.getBounds(), juce::Colours::red);
        return still;
    }
    juce::StringArray asked;
};

class VideoImagePickerTest : public testing::Test
{
protected:
    ~VideoImagePickerTest() override { folder.deleteRecursively(); }

    void setUri (const juce::String& text) { picker.setControlValue ({}, control::ControlValue::string (text)); }

    bool waitForStills (int count)
    {
        return test_support::runMessageLoopUntil ([&] { return maker.asked.size() >= count; });
    }

    juce::File folder = test_support::createUniqueTempFolder ("image-picker-");
    juce::File clip = folder.getChildFile ("clip.mp4");
    StillMaker maker;
    // Declared last because it calls maker through this: members are destroyed in reverse order,
    // so the picker goes before the maker it uses.
    VideoImagePickerComponent picker { [this] (const juce::String& u, double s, double f) { return maker (u, s, f); } };
};

TEST_F (VideoImagePickerTest, ABurstOfSeeksMakesOneStillAndOnlyExistingFilesAreShown)
{
    clip.replaceWithText ("not really a clip");
    setUri (clip.getFullPathName());
    picker.invokeMethod ("seek", "12.5");
    picker.invokeMethod ("seekNormal", "0.5");
    ASSERT_TRUE (waitForStills (1));
    picker.invokeMethod ("seek", "nan"); // not a time: nothing asked
    // That nothing was asked cannot be waited for, so this seek closes the list: a still for "nan"
    // would stand before its entry.
    picker.invokeMethod ("seekNormal", "0.25"); // the marker
    ASSERT_TRUE (waitForStills (2));
    const auto path = clip.getFullPathName();
    // The seek to 12.5 is absent because seekNormal replaced it before the message loop ran.
    EXPECT_EQ (path + " -1 0.5|" + path + " -1 0.25", maker.asked.joinIntoString ("|"));
    EXPECT_TRUE (picker.getImage().isValid());

    for (const juce::String& text : { juce::String ("device://camera0"), juce::String ("syphon://x"),
                                      folder.getChildFile ("missing.mp4").getFullPathName(), juce::String ("clip.mp4") })
    {
        // A good uri goes in first, so the empty one read back shows that the refused text cleared
        // it. The relative "clip.mp4" is refused although the folder holds a file of that name.
        setUri (clip.getFullPathName());
        setUri (text);
        EXPECT_EQ ("", picker.getUri()) << text;
    }
    EXPECT_TRUE (picker.getImage().isValid()) << "the shown still stays";
    picker.setControlValue ({}, control::ControlValue::normal (0.5)); // not a text: ignored
    picker.extractNow();
    EXPECT_EQ (2, maker.asked.size()) << "no uri: no still";
}

TEST_F (VideoImagePickerTest, SaveWritesTheShownStillOnlyWhenThereIsOne)
{
    const auto target = folder.getChildFile ("still.png");
    target.replaceWithText ("kept");
    picker.invokeMethod ("save", target.getFullPathName());
    EXPECT_EQ ("kept", target.loadFileAsString()) << "no still yet: nothing written, nothing deleted";

    clip.replaceWithText ("x");
    setUri (clip.getFullPathName());
    picker.invokeMethod ("seek", "1");
    picker.extractNow();
    picker.invokeMethod ("save", target.getFullPathName());
    const auto saved = juce::ImageFileFormat::loadFrom (target);
    ASSERT_TRUE (saved.isValid());
    EXPECT_EQ (4, saved.getWidth());
    EXPECT_EQ (juce::Colours::red, saved.getPixelAt (1, 1));

    // The 4 by 2 still doubles to 8 by 4 in this square and is centred, covering rows 2 to 5: row
    // 0 is band, row 4 is picture.
    picker.setSize (8, 8);
    juce::Image painted (juce::Image::RGB, 8, 8, true);
    juce::Graphics g (painted);
    picker.paint (g);
    EXPECT_EQ (juce::Colours::black, painted.getPixelAt (4, 0)) << "fitted: bands above and below";
    EXPECT_EQ (juce::Colours::red, painted.getPixelAt (4, 4));
}

TEST_F (VideoImagePickerTest, TheSkinMakesThePickerForItsTag)
{
    VideoImagePickerComponent::registerWithSkin();
    maquillage::LayoutComponentFactory factory;
    auto* made = factory.createComponent ("videoImagePickerComponent");
    EXPECT_NE (nullptr, dynamic_cast<VideoImagePickerComponent*> (made));
    factory.destroyComponent (made);
}

} // namespace video_image_picker_test
} // namespace video_test
