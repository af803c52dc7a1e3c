#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post };

struct HttpRequest {
    std::string url;
    HttpMethod method = HttpMethod::Get;
    std::string body; // sent with Post
    double timeoutSeconds = 30;
    // A body larger than this aborts the transfer and reports an error.
    std::size_t sizeLimit = 8 * 1024 * 1024;
    // Free text handed back with the response.
    std::string tag;
};

struct HttpResponse {
    std::string url;
    std::string tag;
    // 0 when no HTTP answer arrived.
    int statusCode = 0;
    std::vector<uint8_t> body;
    // The transfer completed and the status is 2xx; otherwise errorText says why.
    bool succeeded = false;
    std::string errorText;
};

} // namespace engine
