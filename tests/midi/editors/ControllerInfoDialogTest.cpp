/*
 * Tests the controller information dialog from the outside, with real key presses sent by xdotool
 * and with files dropped on its icon. typeInto() opens the window as a modal dialog, gives it the
 * keyboard focus, runs the key commands and then lets the message loop deal with them until a
 * condition holds. The picture test needs no window on the screen: it calls the icon editor
 * directly with files written to a temporary folder.
 */
#include "midi/editors/ControllerInfoWindow.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace controller_info_dialog_test
{

using control::ControllerInfo;

// True only if the program started, ended within ten seconds and returned 0. It blocks the calling
// thread, so keys sent to the dialog are dealt with later, when the message loop runs.
bool run (const juce::StringArray& command)
{
    juce::ChildProcess process;
    return process.start (command) && process.waitForProcessToFinish (10000) && process.getExitCode() == 0;
}

// Writes PNG data whatever the file's extension says. The single opaque colour lets a test
// recognise the picture by one pixel.
juce::File writePicture (const juce::File& file, int side)
{
    juce::Image picture (juce::Image::ARGB, side, side, true);
    picture.clear (picture.getBounds(), juce::Colours::orange);
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (picture, png);
    file.replaceWithData (png.getData(), png.getDataSize());
    return file;
}

class ControllerInfoDialogTest : public ::testing::Test
{
protected:
    ControllerInfoDialogTest()
    {
        info.setProperty (ControllerInfo::model, "Old Model");
        info.setProperty (ControllerInfo::manufacturer, "Old Maker");
    }

    ~ControllerInfoDialogTest() override { folder.deleteRecursively(); }

    /** Runs the X tools' commands (each a list of arguments) on the dialog: real key events. The
        dialog's result once it closed, -1 while it is open. */
    int typeInto (control::ControllerInfoWindow& window, const std::vector<juce::StringArray>& commands,
                  std::function<bool()> until = {})
    {
        // Held beyond this call: a dialog deleted while open still calls back.
        auto result = std::make_shared<int> (-1);

        // A dialog that is already open skips this, so a test can type into the same window in
        // several calls. The focus has to be in the first field before any key is sent, or the
        // text would go elsewhere.
        if (! window.isCurrentlyModal())
        {
            window.setVisible (true);
            // The last argument keeps the window from being deleted when it closes: it belongs to
            // the test, which still reads its info afterwards.
            window.enterModalState (true, juce::ModalCallbackFunction::create ([result] (int value) { *result = value; }), false);
            results.push_back (result);
            window.getEditor().getPropertyEditor (0).getTextEditor().grabKeyboardFocus();
            const auto id = juce::String ((juce::pointer_sized_uint) window.getPeer()->getNativeHandle());
            EXPECT_TRUE (run ({ "/usr/bin/xdotool", "windowfocus", "--sync", id }));
            test_support::runMessageLoopUntil ([&] { return window.getEditor().getPropertyEditor (0).getTextEditor().hasKeyboardFocus (false); });
        }

        for (const auto& arguments : commands)
        {
            juce::StringArray command { "/usr/bin/xdotool" };
            command.addArray (arguments);
            EXPECT_TRUE (run (command));
        }

        // Without a condition of its own, a call waits for the dialog to close. A test that
        // expects it to stay open must pass one, or this would wait out the full minute and fail.
        if (until == nullptr)
            until = [&] { return *results.back() >= 0; };

        EXPECT_TRUE (test_support::runMessageLoopUntil (until, 60000));
        return *results.back();
    }

    // One for each dialog opened; the last belongs to the dialog now in use.
    std::vector<std::shared_ptr<int>> results;
    const juce::File folder = test_support::createUniqueTempFolder ("controller-info-");
    ControllerInfo info;
};

TEST_F (ControllerInfoDialogTest, TypedTextsTabAndReturnConfirmAndEscapeDropsTheEdits)
{
    if (! juce::File ("/usr/bin/xdotool").existsAsFile())
        GTEST_SKIP() << "xdotool is not installed";

    {
        control::ControllerInfoWindow window (info);
        // Only the first field is selected, so typing replaces "Old Model" but is added to the end
        // of "Old Maker".
        window.getEditor().getPropertyEditor (0).getTextEditor().selectAll();
        const auto result = typeInto (window, { { "type", "--delay", "20", "Deck One\tAcme\tv2\tMe" }, { "key", "Return" } });
        EXPECT_EQ (result, 1) << "Return confirms";
        EXPECT_EQ (window.getInfo().getProperty (ControllerInfo::model), "Deck One") << "no line break typed";
        EXPECT_EQ (window.getInfo().getProperty (ControllerInfo::manufacturer), "Old MakerAcme") << "Tab went to the next field";
        EXPECT_EQ (window.getInfo().getProperty (ControllerInfo::version), "v2");
        EXPECT_EQ (window.getInfo().getProperty (ControllerInfo::publisher), "Me");
        EXPECT_EQ (info.getProperty (ControllerInfo::model), "Old Model") << "the dialog edits a copy";
    }

    control::ControllerInfoWindow window (info);
    EXPECT_EQ (typeInto (window, { { "type", "--delay", "20", "Lost" } },
                         [&] { return window.getInfo().getProperty (ControllerInfo::model).endsWith ("Lost"); }),
               -1) << "typing keeps the dialog open";
    // The window is still modal from the call above, so this only sends the key and waits for the
    // result.
    EXPECT_EQ (typeInto (window, { { "key", "Escape" } }), 0) << "Escape cancels";
}

TEST_F (ControllerInfoDialogTest, OnlyOnePictureFileIsTakenAndHostileOnesLeaveTheIcon)
{
    control::ControllerInfoEditor editor (info);
    auto& icon = editor.getIconEditor();

    // Decided by the name alone, with upper and lower case treated alike. "/a/b/png" has no
    // extension and is refused, as are two files at once and an empty list.
    const std::pair<juce::StringArray, bool> drags[] = {
        { { "/a/b/icon.PNG" }, true },  { { "/a/b/icon.jpg" }, true },           { { "/a/b/icon.gif" }, true },
        { { "/a/b/icon.bmp" }, false }, { { "/a/b/icon.png", "/a/c.png" }, false }, { { "/a/b/png" }, false },
        { {}, false },
    };

    for (const auto& [files, wanted] : drags)
        EXPECT_EQ (icon.isInterestedInFileDrag (files), wanted) << files.joinIntoString (", ");

    icon.filesDropped ({ writePicture (folder.getChildFile ("big.PNG"), 128).getFullPathName() }, 0, 0);
    ASSERT_TRUE (icon.getShownIcon().isValid());
    EXPECT_EQ (icon.getShownIcon().getWidth(), 64) << "reduced to the icon size";
    EXPECT_EQ (editor.getInfo().getIcon().getHeight(), 64);
    // Kept to compare with after each drop below.
    const auto taken = editor.getInfo().getIcon();

    // A PNG header declaring a picture of 2^30 pixels a side, then nothing.
    const unsigned char huge[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                   0x40, 0, 0, 0, 0x40, 0, 0, 0, 8, 6, 0, 0, 0, 0, 0, 0, 0 };
    const unsigned char stub[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a };

    // Three ways for reading to fail: a size that would need 2^62 bytes at four bytes a pixel, a
    // file that stops one byte short of the PNG signature, and 13 bytes of plain text. Each must
    // leave the orange icon as it was.
    for (const auto& [name, bytes, size] : { std::tuple { "huge.png", (const void*) huge, sizeof (huge) },
                                            std::tuple { "stub.png", (const void*) stub, sizeof (stub) },
                                            std::tuple { "text.png", (const void*) "not a picture", (size_t) 13 } })
    {
        const auto file = folder.getChildFile (name);
        file.replaceWithData (bytes, size);
        icon.filesDropped ({ file.getFullPathName() }, 0, 0);
        EXPECT_TRUE (editor.getInfo().getIcon().getPixelAt (10, 10) == taken.getPixelAt (10, 10)) << name;
    }

    // A file that doesn't exist must not clear the icon either.
    icon.filesDropped ({ folder.getChildFile ("gone.png").getFullPathName() }, 0, 0);
    EXPECT_TRUE (editor.getInfo().getIcon().isValid());
}

} // namespace controller_info_dialog_test
