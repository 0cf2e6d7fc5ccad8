#pragma once

#include "samples/ColumnNavigationComponent.h"
#include "samples/FilesViewListBoxComponent.h"

namespace samples
{

/** The skin's "filesColumnNavigation": a first list of a root folder (or the drives) and one more
    list for each folder opened, the next list re-targeted when a sibling is opened. Nothing is
    listed before the browser shows: steps asked for earlier wait for it. Message thread. */
class FilesColumnNavigationComponent : public ColumnNavigationComponent,
                                       private TemplateListBoxComponent::Listener
{
public:
    struct StepSettings
    {
        juce::String rootFolder, filter;
        bool showHiddenFiles = false;
        juce::String cellTemplate;
    };

    FilesColumnNavigationComponent();
    ~FilesColumnNavigationComponent() override;

    juce::String getTagName() const override { return "filesColumnNavigation"; }

    void addNavigationStep (const StepSettings& settings);
    /** "setRootFolder" (folder text) re-targets the first list; other names do nothing. */
    void invokeMethod (const juce::String& name, const juce::var& argument);
    void showStep (int index) override;

    int getNumSteps() const override { return static_cast<int> (steps.size()); }
    FilesViewListBoxComponent* getList (int index) const;

private:
    struct Step;
    class ShowingWatcher;

    void addStepFromElement (const StepElement& step) override;
    void applyAccessoryElement (const juce::XmlElement& element) override;
    void configurePanel (vice::SlidingPanelComponent& panel) override;
    juce::Component* getStepList (int index) const override { return getList (index); }
    void listSelectionChanged (TemplateListBoxComponent& list) override;
    void createPendingSteps();

    std::vector<std::unique_ptr<Step>> steps;
    /** A hidden parent that shows (a pane opened) tells no child: the browser watches its parents. */
    std::unique_ptr<ShowingWatcher> showingWatcher;
    bool stepsCreated = false;
    std::vector<StepSettings> pendingSteps;
    juce::String pendingRootFolder;
};

} // namespace samples
