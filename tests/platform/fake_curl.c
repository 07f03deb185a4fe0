/* A stand-in for libcurl.so.4, for the client's loading tests: the functions
 * the client looks up, each as a damaged or an old libcurl would behave.
 * Built once per behaviour:
 *   FAKE_CURL_UNRESOLVED  its transfer calls a function no library has, as
 *                         one of libcurl's own libraries would after a
 *                         partial upgrade;
 *   FAKE_CURL_NO_PROTOCOL_LIMIT  it does not know the options that keep
 *                         requests to http and https, as a libcurl older
 *                         than 7.85 does not.
 * A transfer that gets through "downloads" the body "fetched". */
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <stdarg.h>
#include <stddef.h>

#ifdef FAKE_CURL_UNRESOLVED
void omen_fake_curl_function_nobody_has(void);
#endif

static curl_write_callback write_function;
static void* write_data;
static int handle;

CURLcode curl_global_init(long flags) {
    (void)flags;
    return CURLE_OK;
}

CURL* curl_easy_init(void) {
    return &handle;
}

CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
    (void)curl;
    CURLcode rc = CURLE_OK;
    va_list args;
    va_start(args, option);
    if (option == CURLOPT_WRITEFUNCTION)
        write_function = va_arg(args, curl_write_callback);
    else if (option == CURLOPT_WRITEDATA)
        write_data = va_arg(args, void*);
#ifdef FAKE_CURL_NO_PROTOCOL_LIMIT
    else if (option == CURLOPT_PROTOCOLS_STR || option == CURLOPT_REDIR_PROTOCOLS_STR)
        rc = CURLE_UNKNOWN_OPTION;
#endif
    va_end(args);
    return rc;
}

CURLcode curl_easy_perform(CURL* curl) {
    (void)curl;
#ifdef FAKE_CURL_UNRESOLVED
    omen_fake_curl_function_nobody_has();
#endif
    static char body[] = "fetched";
    if (write_function && write_function(body, 1, sizeof body - 1, write_data) != sizeof body - 1)
        return CURLE_WRITE_ERROR;
    return CURLE_OK;
}

CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
    (void)curl;
    (void)info;
    return CURLE_UNKNOWN_OPTION;
}

void curl_easy_cleanup(CURL* curl) {
    (void)curl;
}

const char* curl_easy_strerror(CURLcode code) {
    return code == CURLE_UNKNOWN_OPTION ? "An unknown option was passed in to libcurl"
                                        : "fake libcurl error";
}

struct curl_slist* curl_slist_append(struct curl_slist* list, const char* text) {
    (void)text;
    static struct curl_slist item;
    return list ? list : &item;
}

void curl_slist_free_all(struct curl_slist* list) {
    (void)list;
}
