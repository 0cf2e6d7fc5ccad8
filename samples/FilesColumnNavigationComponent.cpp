/*
 * Builds a chain of folder lists, each step pairing a FilesView with the list that shows it. Steps
 * and a root folder asked for before the browser shows are stored, and the watcher's callbacks
 * create them once it does. Selecting a folder in the current list adds the following step or
 * points the existing one at that folder, then shows it. Steps beyond that one keep their earlier
 * folder until they are re-targeted in turn.
 */
#include "samples/FilesColumnNavigationComponent.h"

#include "samples/BrowserSkin.h"

namespace samples
{

// Steps are held by pointer, so a view keeps its address while the vector grows. The list is built
// on the view and is destroyed first.
struct FilesColumnNavigationComponent::Step
{
    ~Step() { list.reset(); }

    FilesView view;
    std::unique_ptr<FilesViewListBoxComponent> list;
};

// The callbacks also come when the browser is hidden, so createPendingSteps checks for itself
// whether there is work to do.
class FilesColumnNavigationComponent::ShowingWatcher : private juce::ComponentMovementWatcher
{
public:
    explicit ShowingWatcher (FilesColumnNavigationComponent& watched) : juce::ComponentMovementWatcher (&watched), browser (watched) {}

private:
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override { browser.createPendingSteps(); }
    void componentVisibilityChanged() override { browser.createPendingSteps(); }

    FilesColumnNavigationComponent& browser;
};

FilesColumnNavigationComponent::FilesColumnNavigationComponent()
    : showingWatcher (std::make_unique<ShowingWatcher> (*this))
{
}

FilesColumnNavigationComponent::~FilesColumnNavigationComponent()
{
    // The watcher goes first so that no callback creates steps during the teardown; the panel goes
    // before the lists it shows.
    showingWatcher.reset();
    deletePanel();

    while (! steps.empty())
        steps.pop_back();
}

FilesViewListBoxComponent* FilesColumnNavigationComponent::getList (int index) const
{
    return juce::isPositiveAndBelow (index, getNumSteps()) ? steps[(size_t) index]->list.get() : nullptr;
}

void FilesColumnNavigationComponent::addStepFromElement (const StepElement& element)
{
    addNavigationStep ({ element.params["rootDirectory"], element.params["filesFilter"],
                         element.params["showHiddenFiles"] == "true", element.cellTemplate });
}

void FilesColumnNavigationComponent::applyAccessoryElement (const juce::XmlElement& element)
{
    auto* skin = getBrowserSkin();
    auto* first = element.getFirstChildElement();

    if (skin == nullptr || first == nullptr || first->isTextElement() || getPanel() == nullptr)
        return;

    if (auto accessory = skin->buildComponent (first->toString()))
        getPanel()->setHeaderLeftComponent (std::move (accessory));
}

void FilesColumnNavigationComponent::configurePanel (vice::SlidingPanelComponent& panel)
{
    panel.setShowsHeader (true);
    panel.setHidesUnavailableButtons (true);
}

void FilesColumnNavigationComponent::addNavigationStep (const StepSettings& settings)
{
    if (! isShowing())
    {
        pendingSteps.push_back (settings);
        return;
    }

    auto step = std::make_unique<Step>();
    step->view.setup (settings.rootFolder, settings.filter, {}, true, settings.showHiddenFiles);
    step->list = std::make_unique<FilesViewListBoxComponent> (step->view);
    auto& list = *step->list;
    list.setName (getName() + "-" + settings.rootFolder);
    list.setCellTemplate (settings.cellTemplate);
    list.setSearchBarVisible (false);
    list.attachToView();
    list.addListener (this);

    showStepList (list, step->view.getDirectoryText().fromLastOccurrenceOf ("/", false, false));
    steps.push_back (std::move (step));
    resized();
}

void FilesColumnNavigationComponent::createPendingSteps()
{
    if (stepsCreated || ! isShowing())
        return;

    // Set before any step is added, so a callback arriving meanwhile cannot start the work again.
    stepsCreated = true;

    for (const auto& settings : std::exchange (pendingSteps, {}))
        addNavigationStep (settings);

    // Comes after the steps: without a first step invokeMethod would merely store the folder
    // again.
    if (pendingRootFolder.isNotEmpty())
        invokeMethod ("setRootFolder", std::exchange (pendingRootFolder, {}));
}

void FilesColumnNavigationComponent::invokeMethod (const juce::String& name, const juce::var& argument)
{
    if (name != "setRootFolder")
        return;

    if (steps.empty())
    {
        pendingRootFolder = argument.toString();
        return;
    }

    steps.front()->view.setDirectory (argument.toString(), true);
    // Titled again and shown even when it is the step shown already.
    currentStep = -1;
    showStep (0);
}

void FilesColumnNavigationComponent::showStep (int index)
{
    if (index == 0 && ! steps.empty() && getPanel() != nullptr)
    {
        const auto& view = steps.front()->view;
        const auto text = view.getDirectoryText();
        auto title = text == FilesView::computerDrives ? TRANS ("This PC") : text.fromLastOccurrenceOf ("/", false, false);
        // The count covers folders as well as files: "/Volumes/Media" with 12 entries is titled
        // "Media (12)", while "/", whose last part is empty, keeps its slash.
        setPanelTitle (0, (title.isEmpty() ? juce::String ("/") : title) + " (" + juce::String (view.getNumFiles()) + ")");
    }

    ColumnNavigationComponent::showStep (index);
}

void FilesColumnNavigationComponent::listSelectionChanged (TemplateListBoxComponent& changed)
{
    auto* list = getList (currentStep);

    // A change in a list other than the current one is ignored, as is any change while no step is
    // current, when getList gives null.
    if (list != &changed)
        return;

    const auto path = list->getSelectedFilePath();

    if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || ! juce::File (path).isDirectory())
        return;

    const auto name = list->getSelectedValue ("fileName");
    const auto next = currentStep + 1;

    // With three steps and currentStep 2, next is 3 and a step is added with this list's filter
    // and template; with currentStep 0, step 1 is re-targeted.
    if (next == getNumSteps())
        addNavigationStep ({ path, list->getView().getFilter(), list->getView().getShowHiddenFiles(), list->getCellTemplate() });
    else
        steps[(size_t) next]->view.setDirectory (path, true);

    if (auto* nextList = getList (next))
        setPanelTitle (next, name + " (" + juce::String (nextList->getView().getNumFiles()) + ")");

    showStep (next);
    list->deselectAllRows();
}

} // namespace samples
