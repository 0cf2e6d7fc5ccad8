#include "lube/ui/BytesEditor.h"

#include "base/vice/SizeTexts.h"
#include "lube/model/BytesType.h"
#include "lube/ui/FieldNumbers.h"

#include <limits>

namespace lube
{

BytesEditor::BytesEditor()
{
    numberField.setIndents (2, 0);
    numberField.addListener (this);
    addAndMakeVisible (numberField);

    unitBox.addItem (TRANS ("Bytes"), 1);
    unitBox.addItem (TRANS ("KB"), 2);
    unitBox.addItem (TRANS ("MB"), 3);
    unitBox.addItem (TRANS ("GB"), 4);
    // Quietly: an announced selection would commit a count the user never touched.
    unitBox.setSelectedId (3, juce::dontSendNotification);
    unitBox.addListener (this);
    addAndMakeVisible (unitBox);
}

BytesEditor::~BytesEditor()
{
    unitBox.removeListener (this);
    numberField.removeListener (this);
}

void BytesEditor::resized()
{
    numberField.setBounds (0, 0, getWidth() - 65, getHeight());
    unitBox.setBounds (getWidth() - 60, 0, 60, getHeight());
}

void BytesEditor::show()
{
    const auto& subject = getSubject();
    const auto bytes = subject != nullptr && subject->getType() == &BytesType::getInstance()
                           ? BytesType::get (subject->getData()) : (juce::int64) 0;
    // The split reads 0 as one byte and holds the number in an int: counts it cannot show
    // truthfully are shown in bytes.
    int number = 0, unit = 0;
    const bool splittable = bytes > 0 && bytes / ((juce::int64) 1 << 30) < std::numeric_limits<int>::max();

    if (splittable)
        vice::splitSizeInBytes (bytes, number, unit);

    numberField.setText (splittable ? juce::String (number) : juce::String (bytes), juce::dontSendNotification);
    unitBox.setSelectedId (unit + 1, juce::dontSendNotification);
}

void BytesEditor::commit (Value& subject)
{
    auto factor = (juce::int64) 1;

    for (int i = 1; i < unitBox.getSelectedId(); ++i)
        factor *= 1024;

    const auto bytes = field_numbers::multiplySaturated (field_numbers::readWholeNumber (numberField.getText()), factor);
    subject.setTypedData (BytesType::getInstance(), [bytes] (ValueData& data, bool) { BytesType::set (data, bytes); });
}

void BytesEditor::comboBoxChanged (juce::ComboBox*)
{
    markTouched();
    commitIfTouched();
}

} // namespace lube
