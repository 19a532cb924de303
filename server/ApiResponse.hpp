#pragma once

#include "platform/types/Json.hpp"
#include "server/records/ApiFailure.hpp"

#include <string>

namespace pirrowick::server {

/// What a handler answers: the response record's JSON text (enciphered into the envelope by the
/// server), the HTTP status, and what happens to the session cookie.
struct ApiResponse {
    enum class Cookie { Keep, Set, Clear };

    int status = 200;
    std::string record;
    Cookie cookie = Cookie::Keep;
    /// The session token to set, with `Cookie::Set`.
    std::string sessionToken;

    template <class Record> static ApiResponse of(const Record& record, int status = 200) {
        ApiResponse r;
        r.status = status;
        r.record = engine::Json::serialize(record);
        return r;
    }

    /// `Succeeded` false with `code`, readable as any of the game's response records.
    static ApiResponse failure(const std::string& code, int status = 200) {
        return of(ApiFailure{false, code}, status);
    }
};

} // namespace pirrowick::server
