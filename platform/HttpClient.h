// HTTP GET for the promotion downloads.
#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <memory>

namespace platform {

// The moment by which a request, or a group of requests, must have ended.
using Deadline = std::chrono::steady_clock::time_point;

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Fetches `url` and returns the response body. Throws std::runtime_error,
    // with a message that names the address and the cause, on any failure:
    // no connection, a time-out, an HTTP error status, a body over the cap.
    virtual QByteArray get(const QString& url) = 0;
    // The same GET, over by `deadline` at the latest: a request that would
    // run past it fails as a time-out, and one asked for once it has passed
    // fails without being sent. Requests that share one deadline share one
    // time budget. This default suits clients that cannot be interrupted: it
    // only refuses to start late.
    virtual QByteArray getBefore(const QString& url, Deadline deadline);
};

// The real client, on libcurl. One object is one browser-like session: the
// cookies it receives are kept in memory for its life and sent back on its
// later requests, never written anywhere. An object may move between threads
// but serves one request at a time.
//
// libcurl, with its tree of TLS, Kerberos and directory libraries, is loaded
// by the first request of the process rather than when the program starts:
// that load costs as much as a window, and the start-up downloads make it on
// a worker thread while the window is being built. A libcurl that cannot be
// loaded, or that refuses any option the client sets, makes every request
// fail.
class CurlHttpClient final : public HttpClient {
public:
    struct Limits {
        long connectTimeoutMs = 3000;
        long totalTimeoutMs = 5000;
        qint64 maxBodyBytes = 1024 * 1024;
        long maxRedirects = 5;
    };

    CurlHttpClient();
    explicit CurlHttpClient(const Limits& limits);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    QByteArray get(const QString& url) override;
    QByteArray getBefore(const QString& url, Deadline deadline) override;

private:
    struct Session;
    void open();
    std::unique_ptr<Session> session_;
};

}  // namespace platform
