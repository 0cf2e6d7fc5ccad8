#include "video/sources/FxUri.h"

#include <gmock/gmock.h>

namespace video
{
namespace fx_uri_test
{

using Pairs = std::vector<std::pair<std::string, std::string>>;

struct UriCase
{
    std::string uri;
    const char* shader;
    Pairs parameters;
};

TEST (FxUri, ShaderAndPairsComeOutDecodedAndHostileEscapesBecomeReplacementCharacters)
{
    const UriCase cases[] = {
        { "zentrova_fx_flash/?flashR=0.5&time=1", "zentrova_fx_flash", { { "flashR", "0.5" }, { "time", "1" } } },
        { "zentrova_fx_identity/", "zentrova_fx_identity", {} },
        { "zentrova_fx_identity", "zentrova_fx_identity", {} },
        { "zentrova_fx_flash/?=nameless&novalue&a=&b=c=d&&", "zentrova_fx_flash", { { "a", "" }, { "b", "c=d" } } },
        { "x/?texture=transition%5Calien.png&n=a+b", "x", { { "texture", "transition\\alien.png" }, { "n", "a b" } } },
        { "x/?broken=%4&bad=%zz", "x", { { "broken", "%4" }, { "bad", "%zz" } } },
        // An overlong form, a lone continuation byte and a cut sequence: never trusted as UTF-8.
        { "x/?t=%C0%80&u=%80&v=%E2%82", "x", { { "t", "\xef\xbf\xbd\xef\xbf\xbd" }, { "u", "\xef\xbf\xbd" }, { "v", "\xef\xbf\xbd\xef\xbf\xbd" } } },
        { "x/?zero=a%00b", "x", { { "zero", "a" } } },
        { std::string ("x/?\0-b=1&%00c=2&d=3", 19), "x", { { "d", "3" } } }, // names that decode to nothing
        { "/home/user/Fxs/Video/mine.glsl?", "", {} },
        { "scheme://host/path?k=v", "host", { { "k", "v" } } },
        { "?k=v", "", { { "k", "v" } } },
        { "", "", {} },
    };
    for (const auto& c : cases)
    {
        const auto parsed = FxUri::parse (c.uri);
        EXPECT_EQ (c.shader, parsed.shader) << c.uri;
        EXPECT_EQ (c.parameters, parsed.parameters) << c.uri;
    }
}

} // namespace fx_uri_test
} // namespace video
