/*
 * Keeps two sliders in step by listening to both. A change of the target is copied here silently,
 * while a change here is passed to the target with a notification, so that its other listeners
 * hear of it.
 */
#include "ombra/fx/QualityPropertySlider.h"

#include "ombra/rec/RecorderThread.h"

namespace ombra
{

QualityPropertySlider::QualityPropertySlider (std::unique_ptr<juce::Component> component)
    : juce::Slider ("QualityPropertySlider")
{
    if (auto* slider = dynamic_cast<juce::Slider*> (component.get()))
    {
        component.release();
        target.reset (slider);
        setLookAndFeel (&target->getLookAndFeel());
        setSliderStyle (target->getSliderStyle());
        setRange (target->getMinimum(), target->getMaximum(), 1.0);
        target->addListener (this);
        // The range has to be set before this, because setValue limits the value to the current
        // range.
        setValue (target->getValue(), juce::dontSendNotification);
    }
    addListener (this);
}

QualityPropertySlider::~QualityPropertySlider()
{
    removeListener (this);
    setLookAndFeel (nullptr);
    if (target != nullptr)
        target->removeListener (this);
}

void QualityPropertySlider::setNumLevels (int levels)
{
    const auto top = (double) juce::jmax (1, levels);
    setRange (1.0, top, 1.0);
    if (target != nullptr)
        target->setRange (1.0, top, 1.0);
}

juce::String QualityPropertySlider::getTextFromValue (double v)
{
    return rec::RecorderThread::getInstance().getQualityOptionName ((int) v);
}

void QualityPropertySlider::sliderValueChanged (juce::Slider* slider)
{
    if (target == nullptr)
        return;
    if (slider == target.get())
    {
        if (getValue() != target->getValue())
            setValue (target->getValue(), juce::dontSendNotification);
    }
    else if (target->getValue() != getValue())
    {
        // The target's callback arrives later and finds the values equal, which ends the exchange:
        // moving this slider to 3 sets the target to 3, and nothing is sent back.
        target->setValue (getValue(), juce::sendNotificationAsync);
    }
}

} // namespace ombra
