/*
 * Builds a chain of lists from step descriptions and links each to the one after it. A description
 * becomes StepSettings, then a Step that owns a view and the list over it. A choice in the current
 * list sets the navigation terms of the next view, which is read again before that step is shown.
 * prepareForSkinElement has to set database before steps are added, or addNavigationStep drops
 * them.
 */
#include "samples/DatabaseColumnNavigationComponent.h"

#include "samples/Collection.h"

namespace samples
{

namespace database_column_navigation_cpp
{
juce::StringArray listParam (const juce::StringPairArray& params, const char* name)
{
    // Blanks around the commas stay in the tokens, and an absent parameter gives an empty list.
    return juce::StringArray::fromTokens (params[name], ",", {});
}

/** "1", "true", "yes" and their like, after leading blanks. */
bool booleanParam (const juce::String& value)
{
    // Just the first character decides, so "0" and an absent value are false.
    return juce::String ("1tTyY").containsChar (value.trimStart()[0]);
}
} // namespace database_column_navigation_cpp

using namespace database_column_navigation_cpp;

/** A view of the library and the list over it; the view goes back to the library with the step. */
struct DatabaseColumnNavigationComponent::Step
{
    Step (Database& db) : database (db), view (db.createView()) {}

    ~Step()
    {
        // The list reads through the view, so it goes before removeView takes the view away. Left
        // to the member's own destruction, it would go after.
        list.reset();
        database.removeView (view);
    }

    Database& database;
    DatabaseView* view;
    std::unique_ptr<DatabaseViewListBoxComponent> list;
};

DatabaseColumnNavigationComponent::DatabaseColumnNavigationComponent() = default;

DatabaseColumnNavigationComponent::~DatabaseColumnNavigationComponent()
{
    // Comes first, while the lists given to showStepList still exist.
    deletePanel();

    while (! steps.empty())
        steps.pop_back();
}

DatabaseViewListBoxComponent* DatabaseColumnNavigationComponent::getList (int index) const
{
    // The null past the end is what tells listSelectionChanged that the last step has no
    // successor.
    return juce::isPositiveAndBelow (index, getNumSteps()) ? steps[(size_t) index]->list.get() : nullptr;
}

void DatabaseColumnNavigationComponent::prepareForSkinElement()
{
    database = Collection::getInstance()->getDatabase();
}

void DatabaseColumnNavigationComponent::addStepFromElement (const StepElement& element)
{
    const auto& params = element.params;
    StepSettings settings;
    settings.table = params["tableName"];
    settings.joinDirective = params["joinDirective"];
    settings.navigationColumns = listParam (params, "navigationColumn");
    settings.navigationTerms = listParam (params, "navigationTerm");
    settings.filterColumns = listParam (params, "filterColumn");
    settings.filterTerms = listParam (params, "filterTerm");
    settings.cellTemplate = element.cellTemplate;
    settings.sortColumns = listParam (params, "sortColumns");
    settings.distinct = params["distinct"];
    settings.userFilterableColumns = listParam (params, "userFilterableColumns");
    settings.includeWildcardEntry = booleanParam (params["includeWildcardEntry"]);
    settings.wildcardText = element.wildcardText;
    settings.whereQuery = params["whereQuery"];
    addNavigationStep (settings);
}

void DatabaseColumnNavigationComponent::addNavigationStep (const StepSettings& settings)
{
    if (database == nullptr || settings.cellTemplate.isEmpty())
        return;

    auto step = std::make_unique<Step> (*database);
    auto& view = *step->view;
    // Both go in before setQuery, which reads the rows at once when the library is ready and needs
    // the where condition for that read.
    view.setWildcardText (settings.wildcardText);
    view.setWhereQuery (settings.whereQuery);
    view.setQuery (settings.table, settings.navigationTerms, settings.navigationColumns, settings.filterTerms,
                   settings.filterColumns, {}, true, settings.joinDirective, settings.distinct, settings.includeWildcardEntry);

    step->list = std::make_unique<DatabaseViewListBoxComponent> (view);
    auto& list = *step->list;
    list.setName (getName() + "-" + settings.table);
    list.setCellTemplate (settings.cellTemplate);
    list.setSortColumns (settings.sortColumns);
    list.setUserFilterableColumns (settings.userFilterableColumns);
    list.setSearchBarVisible (! settings.filterColumns.isEmpty());
    list.attachToView();
    list.addListener (this);

    showStepList (list, settings.table);
    steps.push_back (std::move (step));
    resized();
}

void DatabaseColumnNavigationComponent::listSelectionChanged (TemplateListBoxComponent& changed)
{
    auto* list = getList (currentStep);
    auto* next = getList (currentStep + 1);

    if (list != &changed || next == nullptr)
        return;

    const auto id = list->getSelectedRowId();

    if (id == DatabaseView::noRowId)
        return;

    auto& view = list->getView();
    const auto title = list->getSelectedValue (view.getFilterColumns()[0]);
    auto& nextView = next->getView();
    // A row with id 42 gives the single term "42", tested against the next step's navigation
    // columns. The wildcard row gives no terms, which drops that test and leaves the step's other
    // conditions. The title below counts the rows, so the view is read first.
    nextView.setNavigationTerms (id == DatabaseView::wildcardRowId ? juce::StringArray() : juce::StringArray (juce::String (id)), true);
    setPanelTitle (currentStep + 1, title + " (" + juce::String (nextView.getNumRows()) + ")");
    showStep (currentStep + 1);
    // Comes last, because the id and the title are taken from the selection.
    list->deselectAllRows();
}

} // namespace samples
