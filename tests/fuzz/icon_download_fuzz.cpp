// A promoted app's icon as downloaded: any body is saved as the icon file exactly when it is a
// PNG that decodes, and the saved file decodes to the same size.
#include "engine/net/HttpRequest.h"
#include "engine/platform/FileSystem.h"
#include "engine/texture/PixelBuffer.h"
#include "engine/texture/PngCodec.h"
#include "game/services/QuelmAdsMgr.h"
#include "tests/fuzz/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Workspace& workspace = fuzz::Workspace::get();
    workspace.clear();
    engine::HttpResponse response;
    response.url = "https://example.com/icons/app";
    response.statusCode = 200;
    response.succeeded = true;
    response.body.assign(data, data + size);
    QuelmAdsMgr::getInstance()->onHttpRequestImageCompleted(nullptr, &response);

    const std::string icon = workspace.root() + "app.png";
    engine::PixelBuffer sent;
    const bool decodes = engine::pngcodec::decode(data, size, sent);
    const engine::Data saved = engine::FileSystem::getInstance().getDataFromFile(icon);
    fuzz::check(decodes == !saved.isNull(), "a picture, and only a picture, is saved");
    if (!saved.isNull()) {
        engine::PixelBuffer back;
        fuzz::check(engine::pngcodec::decode(saved.getBytes(), saved.getSize(), back), "the saved icon decodes");
        fuzz::check(back.width == sent.width && back.height == sent.height, "the saved icon keeps its size");
    }
    return 0;
}
