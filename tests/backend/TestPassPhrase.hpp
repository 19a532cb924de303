#pragma once

#include <string>

#include "backend/StringCipher.hpp"

namespace pirrowick::testing {

// The tests' own pass phrase: never the developer's secrets.
inline constexpr const char* kTestPassPhrase = "TestPassPhrase0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJ";

// Installs the test pass phrase for the scope, and wipes it afterwards.
class ScopedPassPhrase {
public:
    explicit ScopedPassPhrase(const std::string& phrase = kTestPassPhrase) { StringCipher::setPassPhrase(phrase); }
    ~ScopedPassPhrase() { StringCipher::clearPassPhrase(); }
    ScopedPassPhrase(const ScopedPassPhrase&) = delete;
    ScopedPassPhrase& operator=(const ScopedPassPhrase&) = delete;
};

} // namespace pirrowick::testing
