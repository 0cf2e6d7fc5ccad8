#pragma once

#include "lube/ui/ValueViewer.h"

namespace lube
{

/** Shows a value whose type draws it: through a viewer the type makes, when it makes one, else by
    the type's present. It lets clicks through. Message thread only. */
class PresentableValueViewer : public CustomValueViewer<juce::Component>
{
public:
    PresentableValueViewer();
    ~PresentableValueViewer() override;

    bool canView (const Value& value) override;
    void valueChanged (Value* value) override;
    void resized() override;

    /** Nothing while the type's viewer draws; else the type's presentation over the whole viewer,
        or without a value the surface's default. */
    void paintSurface (juce::Graphics& g, const Style& style) override;

protected:
    void subjectAttached() override;
    void subjectDetached() override;

private:
    std::unique_ptr<ValueViewer> presenter;

    void dropPresenter();

    JUCE_LEAK_DETECTOR (PresentableValueViewer)
};

} // namespace lube
