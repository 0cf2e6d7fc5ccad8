/*
 * Rebuilds the class list on each call, dropping names added before.
 */
#include "mapping/graph/GraphPlugin.h"

namespace graph_plugin
{

const juce::StringArray& GraphPlugin::getClassNames()
{
    classNames.clear();
    fillClassNames (classNames);
    return classNames;
}

} // namespace graph_plugin
