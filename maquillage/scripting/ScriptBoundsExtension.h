#pragma once

#include <v8.h>

namespace maquillage
{

/** The built-in bounds (ScriptBuiltInBounds.h), installed in each skin context as a V8 extension
    rather than run as a script: V8 leaves an extension's frames out of the place it gives an
    error and out of the error's stack, as it does its own built-ins' frames. A bound's RangeError
    then names the skin's file and line that called the built-in, in the log and to the skin's
    catch, as V8's own RangeError does. Compiled without RTTI, as libnode is. */
class ScriptBoundsExtension : public v8::Extension
{
public:
    /** Registers the extension with V8 the first time, and answers its name, to list in a new
        context's extensions. Any thread. */
    static const char* registeredName();

    /** The one native the bounds declare: whether its argument is a proxy, which a script cannot
        tell. */
    v8::Local<v8::FunctionTemplate> GetNativeFunctionTemplate (v8::Isolate* isolate, v8::Local<v8::String> name) override;

private:
    ScriptBoundsExtension();
};

} // namespace maquillage
