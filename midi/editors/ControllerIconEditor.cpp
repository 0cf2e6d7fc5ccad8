/*
 * Shows a controller's icon and replaces it from a picture file. The file chooser and a drop both
 * end in setIcon, which loads the file, hands the picture to the controller info and refreshes the
 * viewer from there. The info is held by reference, so it must outlive the editor.
 */
#include "midi/editors/ControllerIconEditor.h"

#include "base/vice/PictureFromOutside.h"

namespace control
{

ControllerIconEditor::ControllerIconEditor (ControllerInfo& edited) : info (edited)
{
    viewer.image = info.getIcon();
    addAndMakeVisible (viewer);
    browse.setWantsKeyboardFocus (false);
    browse.addListener (this);
    addAndMakeVisible (browse);
}

ControllerIconEditor::~ControllerIconEditor()
{
    browse.removeListener (this);
}

void ControllerIconEditor::buttonClicked (juce::Button*)
{
    juce::FileChooser chooser ("Set Mapping Icon", juce::File::getSpecialLocation (juce::File::userDocumentsDirectory), "*.jpg;*.png;*.gif");

    if (chooser.browseForFileToOpen())
        setIcon (chooser.getResult());
}

void ControllerIconEditor::setIcon (const juce::File& file)
{
    juce::MemoryBlock bytes;

    // The size is tested before loading, so a file over the limit is never read into memory.
    if (file.getSize() > maxFileBytes || ! file.loadFileAsData (bytes))
        return;

    info.setIcon (vice::loadPictureFromOutside (bytes.getData(), bytes.getSize()));
    // Read back from the info, so the viewer shows what the controller now holds.
    viewer.image = info.getIcon();
    viewer.repaint();
}

bool ControllerIconEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (files.size() != 1)
        return false;

    const auto extension = files[0].fromLastOccurrenceOf (".", false, false);
    return extension.equalsIgnoreCase ("jpg") || extension.equalsIgnoreCase ("png") || extension.equalsIgnoreCase ("gif");
}

void ControllerIconEditor::filesDropped (const juce::StringArray& files, int, int)
{
    // A folder named like a picture passes the extension test and is turned away here.
    if (const juce::File file (files[0]); file.existsAsFile())
        setIcon (file);
}

void ControllerIconEditor::resized()
{
    viewer.setBounds (20, 0, 66, 66);
    browse.setSize (60, 20);
    // The centre is at 53, 76, so the button covers y 66 to 86, directly below the picture.
    browse.setCentrePosition (viewer.getX() + viewer.getWidth() / 2, 66 + 10);
}

void ControllerIconEditor::Viewer::paint (juce::Graphics& g)
{
    g.drawRect (getLocalBounds(), 1);

    // A picture smaller than the frame keeps its size; a larger one is shrunk to fit.
    if (image.isValid())
        g.drawImageWithin (image, 0, 0, getWidth(), getHeight(), juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
    else
        g.drawText ("No Icon", getLocalBounds(), juce::Justification::centred, true);
}

} // namespace control
