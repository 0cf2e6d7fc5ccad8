#include "maquillage/scripting/DataSourceRegistry.h"
#include "maquillage/scripting/GuiActionManager.h"
#include "maquillage/scripting/ScriptArguments.h"
#include "maquillage/scripting/ScriptFunctionFamily.h"
#include "maquillage/scripting/SkinScriptFunctions.h"

namespace maquillage
{

namespace script_functions_data_sources
{

using Arguments = juce::Array<juce::var>;
namespace args = script_arguments;

/** List entries change on the message thread: changes made here are posted there in call order.
    Reads and selections run there too, behind the changes this script posted before, so that the
    script sees what it wrote. While the message thread waits for this script, they run here
    instead and see what the lists hold now. */
void inListOrder (GuiActionManager& manager, std::function<void()> work)
{
    if (manager.isMessageThreadWaitingForScript() || ! manager.callOnMessageThread ("Reaching a data source", work))
        work();
}

/** The list under the URI: the registered one, else the registry's placeholder for it. */
DataSource* listFor (const juce::String& uri)
{
    return dynamic_cast<DataSource*> (DataSourceRegistry::getInstance().getDataSource (uri));
}

/** An entry's values from a script object's properties, as texts; nothing from a non-object. */
bool entryFrom (const juce::var& object, juce::PropertySet& entry)
{
    auto* properties = object.getDynamicObject();

    if (properties == nullptr)
        return false;

    for (auto& property : properties->getProperties())
        if (property.name.toString().isNotEmpty())
            entry.setValue (property.name.toString(), args::toText (property.value));

    return true;
}

/** What createDatasource answers: the list's two methods. A refused list (its URI was taken)
    stays with this object, reaching no list widget. The methods write only to a list a skin
    registered: once the program takes the URI, or the skin's lists are gone, they write nowhere. */
class ScriptList : public juce::DynamicObject
{
public:
    explicit ScriptList (const juce::String& u) : uri (u)
    {
        auto made = std::make_unique<DataSource> (uri, DataSource::singleSelection, DataSource::allAvailable);

        if (! DataSourceRegistry::getInstance().registerSkinDataSource (made))
            refused = std::move (made);

        setMethod ("addEntry", [this] (const juce::var::NativeFunctionArgs& call) { return addEntry (call); });
        setMethod ("replaceEntry", [this] (const juce::var::NativeFunctionArgs& call) { return replaceEntry (call); });
    }

private:
    static Arguments argumentsOf (const juce::var::NativeFunctionArgs& call)
    {
        return Arguments (call.arguments, call.numArguments);
    }

    DataSource* list() const
    {
        return refused != nullptr ? refused.get() : DataSourceRegistry::getInstance().getSkinDataSource (uri);
    }

    juce::var addEntry (const juce::var::NativeFunctionArgs& call)
    {
        juce::PropertySet entry;

        if (auto* target = list(); target != nullptr && entryFrom (args::argument (argumentsOf (call), 0), entry))
            target->addItem (entry, true);

        return {};
    }

    juce::var replaceEntry (const juce::var::NativeFunctionArgs& call)
    {
        const auto arguments = argumentsOf (call);
        juce::PropertySet entry;

        if (auto* target = list(); target != nullptr && entryFrom (args::argument (arguments, 1), entry))
            target->replaceItem (args::int32 (arguments, 0), entry, true);

        return {};
    }

    const juce::String uri;
    std::unique_ptr<DataSource> refused;
};

juce::var createDatasource (GuiActionManager&, const Arguments& arguments)
{
    return new ScriptList (args::text (arguments, 0));
}

/** An entry's "default" text, or its value under the key a third argument names: a list item
    that stands for a row of the library carries the row's id beside the text it shows. */
juce::var getDataSourceStringAt (GuiActionManager& manager, const Arguments& arguments)
{
    const auto key = args::isAbsent (arguments, 2) ? DataSource::defaultKey.toString() : args::text (arguments, 2);
    juce::String text;
    inListOrder (manager, [&] {
        if (auto* list = listFor (args::text (arguments, 0)))
            text = list->getStringAt (args::int32 (arguments, 1), key);
    });
    return text;
}

juce::var setDataSourceStringAt (GuiActionManager&, const Arguments& arguments)
{
    const auto key = args::text (arguments, 2);

    if (auto* list = listFor (args::text (arguments, 0)); list != nullptr && key.isNotEmpty())
        list->setItemValue (args::int32 (arguments, 1), key, args::text (arguments, 3));

    return {};
}

juce::var getFirstSelectedIndexFromDataSource (GuiActionManager& manager, const Arguments& arguments)
{
    auto index = -1;
    inListOrder (manager, [&] {
        if (auto* list = listFor (args::text (arguments, 0)))
            index = list->getFirstSelectedIndex();
    });
    return index;
}

/** While the message thread waits for this script, the entries it added wait in the list's queue:
    the selection queues behind them rather than failing now. */
juce::var setDataSourceSelectedIndex (GuiActionManager& manager, const Arguments& arguments)
{
    const auto select = args::isAbsent (arguments, 2) || args::flag (arguments, 2);
    auto* list = listFor (args::text (arguments, 0));

    if (list == nullptr)
        return {};

    if (manager.isMessageThreadWaitingForScript())
        list->setSelectedInOrder (args::int32 (arguments, 1), select);
    else
        inListOrder (manager, [&] { list->setSelected (args::int32 (arguments, 1), select, true); });

    return {};
}

} // namespace script_functions_data_sources

void addDataSourcesScriptFunctions (GuiActionManager& manager)
{
    using namespace script_functions_data_sources;

    addManagerScriptFunctions (manager, {
        { "createDatasource", createDatasource },
        { "getFirstSelectedIndexFromDataSource", getFirstSelectedIndexFromDataSource },
        { "setDataSourceSelectedIndex", setDataSourceSelectedIndex },
        { "getDataSourceStringAt", getDataSourceStringAt },
        { "setDataSourceStringAt", setDataSourceStringAt },
    });
}

} // namespace maquillage
