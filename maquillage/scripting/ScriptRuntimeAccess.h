#pragma once

// V8 types: only the V8 library's own .cpp files include this.
#include "maquillage/scripting/ScriptRuntime.h"

#include <v8.h>

namespace maquillage
{

/** The runtime's isolate and context for the script debugger. Script thread, inside a handle
    scope. */
struct ScriptRuntimeAccess
{
    static v8::Isolate* isolateOf (ScriptRuntime& runtime);
    /** Empty when there is no context. */
    static v8::Local<v8::Context> contextOf (ScriptRuntime& runtime);
};

} // namespace maquillage
