#pragma once

#include "samples/ColumnNavigationComponent.h"
#include "samples/DatabaseViewListBoxComponent.h"

namespace samples
{

/** The skin's "databaseColumnNavigation": a fixed sequence of library lists, each over a view of its
    own; choosing a row of one step lists the rows of the next step that belong to it (its
    navigation condition takes the row's id) and shows that step. Message thread. */
class DatabaseColumnNavigationComponent : public ColumnNavigationComponent,
                                          private TemplateListBoxComponent::Listener
{
public:
    /** One step's query and list, as a "navigationStep" element describes them. */
    struct StepSettings
    {
        juce::String table, joinDirective;
        juce::StringArray navigationColumns, navigationTerms, filterColumns, filterTerms;
        juce::String cellTemplate;
        juce::StringArray sortColumns;
        juce::String distinct;
        juce::StringArray userFilterableColumns;
        bool includeWildcardEntry = false;
        juce::String wildcardText, whereQuery;
    };

    DatabaseColumnNavigationComponent();
    ~DatabaseColumnNavigationComponent() override;

    juce::String getTagName() const override { return "databaseColumnNavigation"; }

    /** Nothing without a library or without a row template. */
    void addNavigationStep (const StepSettings& settings);

    int getNumSteps() const override { return static_cast<int> (steps.size()); }
    DatabaseViewListBoxComponent* getList (int index) const;

private:
    struct Step;

    void prepareForSkinElement() override;
    void addStepFromElement (const StepElement& step) override;
    juce::Component* getStepList (int index) const override { return getList (index); }
    void listSelectionChanged (TemplateListBoxComponent& list) override;

    std::vector<std::unique_ptr<Step>> steps;
    Database* database = nullptr;
};

} // namespace samples
