#include "maquillage/widgets/DeveloperComponents.h"

#include "base/core/LazySingleton.h"
#include "maquillage/layout/LayoutComponent.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/widgets/ComponentBoundsEditor.h"
#include "maquillage/widgets/ComponentTreeViewItem.h"
#include "maquillage/widgets/DeveloperWindow.h"

namespace maquillage
{

namespace DeveloperComponentsInstance
{

core::LazySingleton<DeveloperComponents>& singleton()
{
    static core::LazySingleton<DeveloperComponents> inspector;
    return inspector;
}

} // namespace DeveloperComponentsInstance

DeveloperComponents::Highlighter::Highlighter()
{
    setInterceptsMouseClicks (false, false);
}

void DeveloperComponents::Highlighter::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xffff0000));
    g.drawRect (getLocalBounds(), 2);
}

DeveloperComponents& DeveloperComponents::getInstance()
{
    return DeveloperComponentsInstance::singleton().get ([] { return new DeveloperComponents(); });
}

DeveloperComponents* DeveloperComponents::getInstanceWithoutCreating()
{
    return DeveloperComponentsInstance::singleton().getWithoutCreating();
}

void DeveloperComponents::deleteInstance()
{
    DeveloperComponentsInstance::singleton().destroy();
}

void DeveloperComponents::showInDeveloperWindow()
{
    DeveloperWindow::getInstance().show (true, getInstance(), "Components");
}

DeveloperComponents::DeveloperComponents()
    : LayoutManagerListener (true), root (LayoutManager::getInstance().getRootComponent())
{
    setName ("DeveloperComponents");

    for (auto* button : { &refreshButton, &copyButton, &hideButton })
    {
        button->setLookAndFeel (&lookAndFeel);
        button->addListener (this);
        addAndMakeVisible (button);
    }

    treeView.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (treeView);
    refresh();

    boundsEditor = std::make_unique<ComponentBoundsEditor> (*this);
    addAndMakeVisible (*boundsEditor);
}

DeveloperComponents::~DeveloperComponents()
{
    DeveloperComponentsInstance::singleton().forget (this);
    treeView.setRootItem (nullptr);
    rootItem.reset();
    boundsEditor.reset();
    removeHighlighter();

    for (auto* button : { &refreshButton, &copyButton, &hideButton })
        button->setLookAndFeel (nullptr);

    treeView.setLookAndFeel (nullptr);
}

juce::Button& DeveloperComponents::getButton (const juce::String& text)
{
    return text == "Refresh" ? refreshButton : text == "Copy Bounds" ? copyButton : hideButton;
}

void DeveloperComponents::refresh()
{
    treeView.setRootItem (nullptr);
    rootItem.reset();

    if (auto* element = dynamic_cast<LayoutComponent*> (root.getComponent()))
        rootItem = std::make_unique<ComponentTreeViewItem> (*element, *this);

    treeView.setRootItem (rootItem.get());
}

void DeveloperComponents::removeHighlighter()
{
    delete highlighter.getComponent();
    highlighter = nullptr;
}

void DeveloperComponents::highlight (juce::Component& component)
{
    removeHighlighter();
    auto* skin = root.getComponent();

    if (skin == nullptr)
        return;

    auto outline = std::make_unique<Highlighter>();
    outline->setBounds (skin->getLocalArea (&component, component.getLocalBounds()));
    skin->addAndMakeVisible (*outline);
    highlighter = outline.release();
}

void DeveloperComponents::editBounds (juce::Component& component)
{
    boundsEditor->edit (component);
}

void DeveloperComponents::buttonClicked (juce::Button* button)
{
    if (button == &refreshButton)
        refresh();
    else if (button == &copyButton)
        juce::SystemClipboard::copyTextToClipboard (boundsEditor->getBoundsText());
    else if (button == &hideButton)
        removeHighlighter();
}

void DeveloperComponents::layoutLoaded (LayoutManager* manager)
{
    root = manager != nullptr ? manager->getRootComponent() : nullptr;
}

void DeveloperComponents::resized()
{
    refreshButton.setBounds (0, 0, 100, 20);
    copyButton.setBounds (105, 0, 100, 20);
    hideButton.setBounds (210, 0, 100, 20);
    treeView.setBounds (0, 20, getWidth(), juce::jmax (0, getHeight() - 130));
    boundsEditor->setBounds (0, getHeight() - 110, getWidth(), 110);
}

void DeveloperComponents::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffd3d3d3));
}

} // namespace maquillage
