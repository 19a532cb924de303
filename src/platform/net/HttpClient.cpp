/*
 * Runs HTTP requests through libcurl's multi interface, advanced by calls to `poll`. `send` checks
 * a request, configures a transfer and keeps it in `m_transfers`; once it has finished, `poll`
 * turns it into a response and puts the handler call in `m_due`. Refused requests go to `m_due` as
 * well, so handlers run from `poll` and not from inside `send`. Nothing here locks, so a client
 * belongs to one thread. `poll` may be called directly, with `waitForActivity` between calls, or
 * at the start of each frame through `attachToFrames`.
 */
#include "platform/net/HttpClient.hpp"

#include <curl/curl.h>
#include <mutex>
#include <stdexcept>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"

namespace pirrowick::engine {
namespace {

constexpr long kMaxRedirects = 8;
constexpr long kMaxConnectionsPerHost = 6;

void globalInit() {
    static std::once_flag once;
    // If the initialisation throws, the flag stays unset and the next client tries again.
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            throw std::runtime_error("libcurl cannot be initialised");
        }
    });
}

// Judges the transfer, not the answer: a 404 that arrives whole is `CURLE_OK` and so `None`, with
// the status telling the rest. Codes not listed become `Other`.
HttpFailure classify(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return HttpFailure::None;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return HttpFailure::CouldNotConnect;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpFailure::TimedOut;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
        return HttpFailure::TlsFailed;
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return HttpFailure::ConnectionLost;
    default:
        return HttpFailure::Other;
    }
}

// A line break inside a name or value would end the header line early and turn the remainder into
// another header.
bool hasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

bool isWebAddress(const std::string& url) {
    // `rfind` from position 0 tests only the start of the string. The comparison is
    // case-sensitive, so an upper-case scheme is refused.
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

// Folds only A to Z, independent of the locale, as header names are ASCII.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

// Compares names without regard to case and returns the first match, so later headers of the same
// name are reached only through `headers`. A missing header and an empty one both give an empty
// string.
std::string HttpResponse::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (key.size() == name.size()) {
            bool same = true;
            for (size_t i = 0; i < key.size() && same; ++i) {
                same = lowerAscii(key[i]) == lowerAscii(name[i]);
            }
            if (same) {
                return value;
            }
        }
    }
    return {};
}

const char* HttpResponse::failureName(HttpFailure failure) {
    switch (failure) {
    case HttpFailure::None:
        return "none";
    case HttpFailure::CouldNotConnect:
        return "could not connect";
    case HttpFailure::TimedOut:
        return "timed out";
    case HttpFailure::TlsFailed:
        return "secure channel failed";
    case HttpFailure::ConnectionLost:
        return "connection lost";
    case HttpFailure::Other:
        return "request failed";
    }
    return "request failed";
}

struct HttpClient::Curl {
    CURLM* multi = nullptr;
    CURLSH* share = nullptr;

    Curl() {
        globalInit();
        multi = curl_multi_init();
        share = curl_share_init();
        if (multi == nullptr || share == nullptr) {
            throw std::runtime_error("libcurl handles cannot be created");
        }
        // Like a browser: at most a few connections to one host; further requests queue for them.
        curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, kMaxConnectionsPerHost);
        // One cookie jar for every request of the run; DNS answers and TLS sessions are shared too.
        // All use is on one thread, so the share needs no lock callbacks.
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }
    ~Curl() {
        // The share goes last because handles may still use it. The client's destructor has
        // already destroyed its transfers by then.
        curl_multi_cleanup(multi);
        curl_share_cleanup(share);
    }
};

// One request in flight, owning what libcurl points to while it runs: the request body, the header
// list and the error buffer. libcurl also holds the address of the object itself, so it lives
// behind a `unique_ptr` and must not move.
struct HttpClient::Transfer {
    RequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpRequest request;
    Handler onDone;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy != nullptr) {
            // The easy handle refers to the header list, so it is cleaned up before the list is
            // freed.
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headerList);
    }

    static size_t onBody(char* data, size_t size, size_t count, void* self) {
        static_cast<Transfer*>(self)->body.append(data, size * count);
        // libcurl takes a count other than the one it passed as an error and aborts the transfer.
        return size * count;
    }

    // Called with one complete header line at a time. "Content-Type: text/html" with its line end
    // is stored as "Content-Type" and "text/html"; the blank line that closes the headers has no
    // colon and is skipped.
    static size_t onHeader(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        std::string_view line(data, size * count);
        if (line.rfind("HTTP/", 0) == 0) {
            t->headers.clear(); // a new answer (after a redirect or a 100 Continue)
            return size * count;
        }
        const auto colon = line.find(':');
        if (colon != std::string_view::npos) {
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
                value.remove_prefix(1);
            }
            while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ')) {
                value.remove_suffix(1);
            }
            t->headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
        }
        return size * count;
    }
};

HttpClient::HttpClient() : HttpClient(Options{}) {}

HttpClient::HttpClient(Options options) : m_options(std::move(options)), m_curl(std::make_unique<Curl>()) {}

// Requests still in flight or due are dropped without their handlers being called. Handles leave
// the multi handle before they are destroyed, and `m_curl` must still exist for that.
HttpClient::~HttpClient() {
    detachFromFrames();
    for (auto& [id, transfer] : m_transfers) {
        curl_multi_remove_handle(m_curl->multi, transfer->easy);
    }
    m_transfers.clear();
}

// Queues the failure for the next `poll`, so the caller of `send` has the request's id before its
// handler runs.
void HttpClient::fail(Handler onDone, HttpFailure failure, std::string error) {
    HttpResponse r;
    r.failure = failure;
    r.error = std::move(error);
    defer([onDone = std::move(onDone), r = std::move(r)]() mutable { onDone(std::move(r)); });
}

void HttpClient::defer(std::function<void()> fn) { m_due.push_back(std::move(fn)); }

HttpClient::RequestId HttpClient::send(HttpRequest request, Handler onDone) {
    const RequestId id = ++m_lastId;
    if (!isWebAddress(request.url)) {
        Log::error("HttpClient: refused a request to an address that is not http or https");
        fail(std::move(onDone), HttpFailure::Other, "not an http or https address");
        return id;
    }
    for (const auto& [name, value] : request.headers) {
        if (name.empty() || hasLineBreak(name) || hasLineBreak(value) || name.find(':') != std::string::npos) {
            Log::error("HttpClient: refused a request with a malformed header");
            fail(std::move(onDone), HttpFailure::Other, "malformed header");
            return id;
        }
    }

    auto t = std::make_unique<Transfer>();
    t->id = id;
    // The request moves into the transfer before any option is set, because libcurl keeps pointers
    // into it.
    t->request = std::move(request);
    t->onDone = std::move(onDone);
    t->easy = curl_easy_init();
    if (t->easy == nullptr) {
        fail(std::move(t->onDone), HttpFailure::Other, "cannot create a transfer");
        return id;
    }
    CURL* e = t->easy;
    const HttpRequest& r = t->request;
    // For libcurl a timeout of 0 means no limit, so zero or negative values become 1 ms.
    const long timeoutMs = static_cast<long>(r.timeout.count() > 0 ? r.timeout.count() : 1);
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed, so the limit to http and https has to be set for their targets as
    // well.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Keeps libcurl from using signals for timeouts, which would affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_SHARE, m_curl->share);
    curl_easy_setopt(e, CURLOPT_COOKIEFILE, ""); // cookie engine on, jar in memory
    // The first option checks the certificate chain, the second that the certificate matches the
    // host name.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // A file given with the request wins over the client's own. The certificate directory is then
    // cleared so that it does not add further authorities.
    const auto& caFile = r.caFile ? r.caFile : m_options.caFile;
    if (caFile) {
        curl_easy_setopt(e, CURLOPT_CAINFO, caFile->c_str());
        curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, m_options.userAgent.c_str());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (r.method == HttpMethod::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // libcurl does not copy this body; it reads it from the transfer's request while sending.
        // The explicit size lets the body contain zero bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        // No "Expect: 100-continue" round trip before larger bodies.
        t->headerList = curl_slist_append(t->headerList, "Expect:");
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    for (const auto& [name, value] : r.headers) {
        // libcurl reads "Name:" with nothing after it as an order to remove that header; "Name;"
        // is its form for sending the header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        t->headerList = curl_slist_append(t->headerList, line.c_str());
    }
    if (t->headerList != nullptr) {
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);
    }
    if (curl_multi_add_handle(m_curl->multi, e) != CURLM_OK) {
        // The handler is moved out first, since the transfer is destroyed on return along with its
        // handle and header list.
        fail(std::move(t->onDone), HttpFailure::Other, "cannot start the transfer");
        return id;
    }
    m_transfers.emplace(id, std::move(t));
    return id;
}

HttpClient::RequestId HttpClient::getBytes(std::string url, std::chrono::milliseconds timeout, Handler onDone) {
    HttpRequest r;
    r.method = HttpMethod::Get;
    r.url = std::move(url);
    r.timeout = timeout;
    return send(std::move(r), std::move(onDone));
}

void HttpClient::poll() {
    int running = 0;
    if (!m_transfers.empty()) {
        // Does whatever can be done without waiting, then returns; finished transfers are
        // collected from the message queue below.
        curl_multi_perform(m_curl->multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(m_curl->multi, &left)) {
            if (msg->msg != CURLMSG_DONE) {
                continue;
            }
            Transfer* raw = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            // The result is copied now because removing the handle invalidates `msg`.
            const CURLcode code = msg->data.result;
            curl_multi_remove_handle(m_curl->multi, msg->easy_handle);
            auto it = m_transfers.find(raw->id);
            // Ownership moves to this local, which keeps the handle and error buffer alive while
            // the response is filled in.
            std::unique_ptr<Transfer> t = std::move(it->second);
            m_transfers.erase(it);

            HttpResponse response;
            response.failure = classify(code);
            if (response.failure == HttpFailure::None) {
                curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &response.status);
                response.body = std::move(t->body);
                response.headers = std::move(t->headers);
            } else {
                // libcurl may leave the buffer empty; the general text for the code is used then.
                response.error = t->errorBuffer[0] != '\0' ? t->errorBuffer : curl_easy_strerror(code);
            }
            defer([onDone = std::move(t->onDone), r = std::move(response)]() mutable { onDone(std::move(r)); });
        }
    }
    // Handlers run after the bookkeeping, so one that starts a request cannot disturb it. Whatever
    // one of them raises, the others due in this poll still get their call.
    std::vector<std::function<void()>> due;
    // Calls queued by a handler, such as a refused `send`, land in the emptied `m_due` and wait
    // for the next `poll`, leaving this loop's vector untouched.
    due.swap(m_due);
    for (auto& fn : due) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::error(std::string("HttpClient: a request handler raised: ") + e.what());
        } catch (...) {
            Log::error("HttpClient: a request handler raised something that is not an exception");
        }
    }
}

// Blocks until a transfer has something to do or `maxWait` passes, but returns at once when a
// handler is due or nothing is in flight. It runs no handlers; that takes a `poll` afterwards.
void HttpClient::waitForActivity(std::chrono::milliseconds maxWait) {
    if (!m_due.empty() || m_transfers.empty()) {
        return;
    }
    // Let the transfers register their sockets (and notice what already finished) first.
    int running = 0;
    curl_multi_perform(m_curl->multi, &running);
    // Fewer running than held means some have finished, for example 2 of 3. Waiting now would
    // delay handlers that `poll` can already call.
    if (static_cast<std::size_t>(running) < m_transfers.size()) {
        return;
    }
    int ready = 0;
    curl_multi_poll(m_curl->multi, nullptr, 0, static_cast<int>(maxWait.count()), &ready);
}

// Counts a request until its handler's turn comes: `poll` empties `m_due` before the calls, so a
// running handler no longer finds itself counted.
std::size_t HttpClient::pendingCount() const { return m_transfers.size() + m_due.size(); }

void HttpClient::attachToFrames(Engine& engine) {
    // Drops an earlier registration first, so attaching twice does not poll twice per frame.
    detachFromFrames();
    m_engine = &engine;
    // The callback holds `this`, so it must be removed before the client goes; the destructor does
    // so through `detachFromFrames`. The engine must still exist at that point.
    m_frameToken = engine.frameStart().add([this] { poll(); });
}

void HttpClient::detachFromFrames() {
    // Does nothing when not attached, which lets the destructor and `attachToFrames` call it
    // unconditionally.
    if (m_engine != nullptr) {
        m_engine->frameStart().remove(m_frameToken);
        m_engine = nullptr;
        m_frameToken = 0;
    }
}

} // namespace pirrowick::engine
