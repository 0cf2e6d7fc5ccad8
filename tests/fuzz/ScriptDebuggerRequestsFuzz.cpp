// Feeds arbitrary bytes to the script debugger's port readers: an HTTP request head, answered as the
// port would, and the WebSocket frames after it, in pieces as a network delivers them. Every text
// message that comes out must be strictly valid UTF-8 within the size limit.
#include "base/vice/TextUtilities.h"
#include "maquillage/scripting/ScriptDebugHttp.h"
#include "maquillage/scripting/WebSocketCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace script_debugger_requests_fuzz
{

constexpr std::size_t messageLimit = 4096;

void readFrames (const char* data, std::size_t size, std::size_t piece)
{
    maquillage::WebSocketReader reader (messageLimit);

    for (std::size_t at = 0; at < size; at += piece)
    {
        reader.append (data + at, std::min (piece, size - at));

        for (auto event = reader.next(); event.kind != maquillage::WebSocketReader::Kind::needMore; event = reader.next())
        {
            if (event.kind == maquillage::WebSocketReader::Kind::text
                && (event.payload.size() > messageLimit
                    || ! vice::isStrictlyValidUtf8 (event.payload.data(), event.payload.size())))
                std::abort();

            if (event.kind == maquillage::WebSocketReader::Kind::failed)
                return;
        }
    }
}

} // namespace script_debugger_requests_fuzz

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* bytes, std::size_t size)
{
    using namespace script_debugger_requests_fuzz;
    const auto* data = reinterpret_cast<const char*> (bytes);
    maquillage::DebugHttpRequest request;

    if (maquillage::DebugHttpRequest::parse (data, size, request) == maquillage::DebugHttpRequest::Status::complete)
    {
        if (request.headBytes > size)
            std::abort();

        const maquillage::ScriptDebugEndpoints endpoints (9222, "0123456789abcdef0123456789abcdef", "fuzz");
        endpoints.answer (request);
        readFrames (data + request.headBytes, size - request.headBytes, 1 + size % 7);
    }

    readFrames (data, size, size + 1);
    return 0;
}
