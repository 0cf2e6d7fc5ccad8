#include "lube/ui/AnyValueViewer.h"

namespace lube
{

AnyValueViewer::AnyValueViewer()
    : viewers (new Viewers())
{
    setInterceptsMouseClicks (false, true);
}

AnyValueViewer::~AnyValueViewer()
{
    removeAllChildren();
}

bool AnyValueViewer::setSubject (core::Ref<Value> value)
{
    removeAllChildren();
    current = nullptr;

    ValueViewer* const inOrder[] = { &viewers->presentable, &viewers->prettyPrintable, &viewers->serializable };

    for (auto* viewer : inOrder)
        viewer->clearSubject();

    for (auto* viewer : inOrder)
    {
        if (viewer->setSubject (value))
        {
            current = viewer;
            auto& component = viewer->getComponent();
            addAndMakeVisible (component);
            component.setBoundsInset (juce::BorderSize<int> (0));
            return true;
        }
    }

    return false;
}

void AnyValueViewer::valueChanged (Value* value)
{
    setSubject (core::Ref<Value> (value));
}

void AnyValueViewer::resized()
{
    if (current != nullptr)
        current->getComponent().setBoundsInset (juce::BorderSize<int> (0));
}

} // namespace lube
