/*
 * Accepts no value by default, so setSubject attaches nothing until a subclass overrides canView.
 */
#include "lube/ui/ValueViewer.h"

namespace lube
{

bool ValueViewer::canView (const Value&)
{
    return false;
}

} // namespace lube
