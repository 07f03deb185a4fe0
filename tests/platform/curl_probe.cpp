// One GET through the real client, in a process of its own, so that a test
// can choose which libcurl.so.4 the loader finds (LD_LIBRARY_PATH) and see
// how the process ends. Prints "body BODY" or "failed MESSAGE", and exits 0
// whichever it was.
#include <cstdio>
#include <stdexcept>

#include "platform/HttpClient.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: curl_probe URL\n");
        return 2;
    }
    platform::CurlHttpClient client;
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            std::printf("body %s\n", client.get(QString::fromUtf8(argv[1])).constData());
        } catch (const std::runtime_error& e) {
            std::printf("failed %s\n", e.what());
        }
    }
    return 0;
}
