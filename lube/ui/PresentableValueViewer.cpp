/*
 * Shows the attached value in one of two ways. On attaching, the value's type may create a
 * presenter, which becomes a child filling this component; if it creates none, paintSurface() asks
 * the type to draw. Detaching and destruction both drop the presenter.
 */
#include "lube/ui/PresentableValueViewer.h"

namespace lube
{

PresentableValueViewer::PresentableValueViewer()
{
    setName ("PresentableValueViewer");
    setInterceptsMouseClicks (false, false);
}

PresentableValueViewer::~PresentableValueViewer()
{
    dropPresenter();
}

bool PresentableValueViewer::canView (const Value& value)
{
    return value.getType()->isPresentable();
}

void PresentableValueViewer::subjectAttached()
{
    const auto& subject = *getSubject();
    presenter.reset (subject.getType()->createViewer (subject.getData()));

    if (presenter == nullptr)
    {
        repaint();
        return;
    }

    auto& component = presenter->getComponent();
    // Added hidden, then sized and shown, so the child does not appear before it has its bounds.
    addChildComponent (component);
    component.setBoundsInset (juce::BorderSize<int> (0));
    component.setVisible (true);
}

void PresentableValueViewer::subjectDetached()
{
    dropPresenter();
}

void PresentableValueViewer::dropPresenter()
{
    // The child is removed while its presenter still exists, since getComponent() needs the
    // presenter.
    if (presenter != nullptr)
        removeChildComponent (&presenter->getComponent());

    presenter.reset();
}

void PresentableValueViewer::valueChanged (Value*)
{
    // Without a presenter the picture comes from paintSurface(), so a changed value needs a
    // repaint to show.
    if (presenter == nullptr)
        repaint();
}

void PresentableValueViewer::resized()
{
    if (presenter != nullptr)
        presenter->getComponent().setBoundsInset (juce::BorderSize<int> (0));
}

void PresentableValueViewer::paintSurface (juce::Graphics& g, const Style& style)
{
    if (presenter != nullptr)
        return;

    const auto& subject = getSubject();

    if (subject == nullptr || ! subject->getType()->isPresentable())
    {
        paintDefault (g, style);
        return;
    }

    // The viewer's own coordinates: its graphics context starts at its top left.
    const auto area = getLocalBounds();
    subject->getType()->present (subject->getData(), g, area, area, style);
}

} // namespace lube
