#include "platform/HttpClient.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>

// The options the client sets came with libcurl 7.87.0 (CURLOPT_QUICK_EXIT;
// CURLOPT_PROTOCOLS_STR with 7.85.0); the package's Depends names the same
// version (CMakeLists.txt).
static_assert(CURL_AT_LEAST_VERSION(7, 87, 0), "libcurl headers older than 7.87.0");

namespace platform {
namespace {

// The part of libcurl this client calls, looked up once in the library
// loaded at run time.
struct Curl {
    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL* handle, CURLoption option, ...);
    CURLcode (*easy_perform)(CURL* handle);
    CURLcode (*easy_getinfo)(CURL* handle, CURLINFO info, ...);
    void (*easy_cleanup)(CURL* handle);
    const char* (*easy_strerror)(CURLcode code);
    curl_slist* (*slist_append)(curl_slist* list, const char* text);
    void (*slist_free_all)(curl_slist* list);
};

struct LoadedCurl {
    Curl api{};
    std::string error;  // empty when loaded
};

template <class F>
bool lookUp(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

LoadedCurl loadCurl() {
    LoadedCurl loaded;
    // Kept loaded for the rest of the process: its resolver threads may
    // outlive a request that timed out. Bound at once: a library, or one of
    // the many it pulls in, that lacks a function another one calls is
    // refused here, and every download then fails as without libcurl;
    // bound lazily, the process would end at the first call of the missing
    // function, in the middle of a request. (Debian links libcurl itself
    // with immediate binding; this extends it to the rest of its tree.)
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        loaded.error = std::string("libcurl could not be loaded: ") + (why ? why : "unknown");
        return loaded;
    }
    Curl& c = loaded.api;
    const bool found = lookUp(library, "curl_global_init", c.global_init) &&
                       lookUp(library, "curl_easy_init", c.easy_init) &&
                       lookUp(library, "curl_easy_setopt", c.easy_setopt) &&
                       lookUp(library, "curl_easy_perform", c.easy_perform) &&
                       lookUp(library, "curl_easy_getinfo", c.easy_getinfo) &&
                       lookUp(library, "curl_easy_cleanup", c.easy_cleanup) &&
                       lookUp(library, "curl_easy_strerror", c.easy_strerror) &&
                       lookUp(library, "curl_slist_append", c.slist_append) &&
                       lookUp(library, "curl_slist_free_all", c.slist_free_all);
    if (!found)
        loaded.error = "libcurl lacks a function this program needs";
    else if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        loaded.error = "libcurl could not be initialised";
    return loaded;
}

// Loads libcurl on the first call from any thread; later calls wait for that
// one and share its outcome.
const Curl& curl() {
    static const LoadedCurl loaded = loadCurl();
    if (!loaded.error.empty()) throw std::runtime_error("HTTP: " + loaded.error);
    return loaded.api;
}

struct Transfer {
    QByteArray body;
    qint64 cap = 0;
    bool overCap = false;
};

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (transfer->body.size() + static_cast<qint64>(n) > transfer->cap) {
        transfer->overCap = true;
        return 0;  // anything but n makes libcurl abort the transfer
    }
    transfer->body.append(data, static_cast<qsizetype>(n));
    return n;
}

[[noreturn]] void fail(const QString& url, const std::string& cause) {
    throw std::runtime_error("HTTP GET " + url.toStdString() + " failed: " + cause);
}

}  // namespace

QByteArray HttpClient::getBefore(const QString& url, Deadline deadline) {
    if (std::chrono::steady_clock::now() >= deadline) fail(url, "no time was left for it");
    return get(url);
}

struct CurlHttpClient::Session {
    CURL* handle = nullptr;
    curl_slist* headers = nullptr;
    Limits limits;
    char error[CURL_ERROR_SIZE] = {};
};

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Limits{}) {}

CurlHttpClient::CurlHttpClient(const Limits& limits) : session_(std::make_unique<Session>()) {
    session_->limits = limits;
}

CurlHttpClient::~CurlHttpClient() {
    if (session_->handle) curl().easy_cleanup(session_->handle);
    if (session_->headers) curl().slist_free_all(session_->headers);
}

namespace {

// Sets one option of a handle. Every option counts: a libcurl that refuses
// one (an older one that does not know it, say) is not used at all, rather
// than for requests less guarded than this client means them to be.
template <class Value>
void setOption(const Curl& c, CURL* handle, CURLoption option, const char* name, Value value) {
    const CURLcode rc = c.easy_setopt(handle, option, value);
    if (rc != CURLE_OK)
        throw std::runtime_error(std::string("HTTP: libcurl refused ") + name + ": " +
                                 c.easy_strerror(rc));
}
#define OMEN_SET(handle, option, value) setOption(c, handle, option, #option, value)

}  // namespace

// The session is set up by its first request, on whatever thread makes it;
// it is kept only once every option has taken.
void CurlHttpClient::open() {
    Session& s = *session_;
    if (s.handle) return;
    const Curl& c = curl();
    CURL* h = c.easy_init();
    if (!h) throw std::runtime_error("HTTP: libcurl could not create a session");
    try {
        if (!s.headers) {
            s.headers = c.slist_append(s.headers, "Accept: text/html, */*");
            s.headers = c.slist_append(s.headers, "Content-Type: text/html");
        }
        const Limits& limits = s.limits;
        OMEN_SET(h, CURLOPT_HTTPHEADER, s.headers);
        OMEN_SET(h, CURLOPT_USERAGENT, "Mozilla/3.0 (compatible; Indy Library)");
        OMEN_SET(h, CURLOPT_ERRORBUFFER, s.error);
        // An empty cookie file switches the cookie engine on without reading or
        // writing any file: the cookies live in this handle until it is freed.
        OMEN_SET(h, CURLOPT_COOKIEFILE, "");
        // Straight to the server, whatever http_proxy and friends say.
        OMEN_SET(h, CURLOPT_PROXY, "");
        OMEN_SET(h, CURLOPT_NOPROXY, "*");
        // No credentials are ever set, and none are read from ~/.netrc.
        OMEN_SET(h, CURLOPT_NETRC, long(CURL_NETRC_IGNORED));
        OMEN_SET(h, CURLOPT_FAILONERROR, 1L);
        OMEN_SET(h, CURLOPT_FOLLOWLOCATION, 1L);
        OMEN_SET(h, CURLOPT_MAXREDIRS, limits.maxRedirects);
        OMEN_SET(h, CURLOPT_PROTOCOLS_STR, "http,https");
        OMEN_SET(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        OMEN_SET(h, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
        OMEN_SET(h, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
        // Time-outs without SIGALRM: the program's other threads must not see it.
        OMEN_SET(h, CURLOPT_NOSIGNAL, 1L);
        // A request that times out while a name is still being looked up returns
        // at once instead of waiting for the look-up to give up by itself.
        OMEN_SET(h, CURLOPT_QUICK_EXIT, 1L);
        // A declared length over the cap fails before the body is read; the
        // write callback catches bodies that do not declare one.
        OMEN_SET(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBodyBytes));
        OMEN_SET(h, CURLOPT_WRITEFUNCTION, &collect);
    } catch (...) {
        c.easy_cleanup(h);
        throw;
    }
    s.handle = h;
}

QByteArray CurlHttpClient::get(const QString& url) {
    return getBefore(url, Deadline::max());
}

QByteArray CurlHttpClient::getBefore(const QString& url, Deadline deadline) {
    try {
        open();
    } catch (const std::runtime_error& e) {
        fail(url, e.what());
    }
    const Curl& c = curl();
    Session& s = *session_;

    // Each limit of the request is cut to what is left of the deadline.
    long connectMs = s.limits.connectTimeoutMs;
    long totalMs = s.limits.totalTimeoutMs;
    if (deadline != Deadline::max()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) fail(url, "no time was left for it");
        // 0 would mean no limit at all to libcurl.
        const long leftMs = long(std::min<decltype(left)>(left, LONG_MAX));
        connectMs = connectMs > 0 ? std::min(connectMs, leftMs) : leftMs;
        totalMs = totalMs > 0 ? std::min(totalMs, leftMs) : leftMs;
    }
    Transfer transfer;
    transfer.cap = s.limits.maxBodyBytes;
    const QByteArray address = url.toUtf8();
    s.error[0] = '\0';
    try {
        OMEN_SET(s.handle, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
        OMEN_SET(s.handle, CURLOPT_TIMEOUT_MS, totalMs);
        OMEN_SET(s.handle, CURLOPT_URL, address.constData());
        OMEN_SET(s.handle, CURLOPT_WRITEDATA, &transfer);
    } catch (const std::runtime_error& e) {
        fail(url, e.what());
    }
    const CURLcode rc = c.easy_perform(s.handle);
    // The handle keeps no pointer into this frame. (The same option was taken
    // a moment ago, so its result needs no look.)
    c.easy_setopt(s.handle, CURLOPT_WRITEDATA, nullptr);

    if (transfer.overCap || rc == CURLE_FILESIZE_EXCEEDED)
        fail(url,
             "the response is larger than " + std::to_string(s.limits.maxBodyBytes) + " bytes");
    if (rc != CURLE_OK) {
        long status = 0;
        c.easy_getinfo(s.handle, CURLINFO_RESPONSE_CODE, &status);
        if (rc == CURLE_HTTP_RETURNED_ERROR && status >= 400)
            fail(url, "the server answered with status " + std::to_string(status));
        fail(url, s.error[0] ? std::string(s.error) : std::string(c.easy_strerror(rc)));
    }
    return transfer.body;
}

}  // namespace platform
