/*
 * Wraps the bounding script in a V8 extension and registers it once per process. registeredName
 * builds the extension on first use and returns the name a context must list. When V8 meets the
 * script's native function declaration, it asks GetNativeFunctionTemplate for the C++ function
 * behind it, answerWhetherProxy.
 */
#include "maquillage/scripting/ScriptBoundsExtension.h"

#include "maquillage/scripting/ScriptBuiltInBounds.h"

#include <v8-extension.h>

#include <memory>
#include <string>

namespace maquillage
{

namespace
{

// Used both to register the extension and as the answer to callers; the two must be the same text
// for V8 to find it.
constexpr const char* extensionName = "built-in bounds";

/** V8 keeps a pointer to the source for as long as the process runs. */
const std::string& extensionSource()
{
    static const std::string source = script_built_in_bounds::boundingScript().toStdString();
    return source;
}

void answerWhetherProxy (const v8::FunctionCallbackInfo<v8::Value>& info)
{
    // A call without an argument answers false. IsProxy looks at the value itself and runs no
    // script, so a proxy's traps cannot affect the answer.
    info.GetReturnValue().Set (info.Length() > 0 && info[0]->IsProxy());
}

} // namespace

// The pointer and the size come from the same static string, so they agree and outlive this
// object. The 0 and the null say that the extension depends on no others.
ScriptBoundsExtension::ScriptBoundsExtension()
    : v8::Extension (extensionName, extensionSource().c_str(), 0, nullptr, (int) extensionSource().size())
{
}

const char* ScriptBoundsExtension::registeredName()
{
    // C++ runs the initializer of a local static once, even when several threads arrive together;
    // the others wait until it is done. That makes the registration single without a lock here.
    static const bool registered = []
    {
        // A plain new is needed because the constructor is private, out of std::make_unique's
        // reach. V8 takes over the ownership.
        v8::RegisterExtension (std::unique_ptr<v8::Extension> (new ScriptBoundsExtension()));
        return true;
    }();

    (void) registered;
    return extensionName;
}

// The name is ignored, as the script declares one native function. A second declaration would get
// this same callback unless the name were tested here.
v8::Local<v8::FunctionTemplate> ScriptBoundsExtension::GetNativeFunctionTemplate (v8::Isolate* isolate, v8::Local<v8::String>)
{
    return v8::FunctionTemplate::New (isolate, &answerWhetherProxy);
}

} // namespace maquillage
