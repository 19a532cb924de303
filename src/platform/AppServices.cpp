/*
 * Forwards clipboard and address requests to whichever callbacks are installed and keeps its own
 * record beside them, so it also works with none.
 */
#include "platform/AppServices.hpp"

#include "platform/Log.hpp"

namespace pirrowick::engine {

void AppServices::setClipboardText(std::string text) {
    // The backend must be called first, because the move below leaves `text` unspecified. The
    // memory copy is kept even with a backend.
    if (m_writeClipboard) {
        m_writeClipboard(text);
    }
    m_clipboard = std::move(text);
}

std::string AppServices::clipboardText() const {
    return m_readClipboard ? m_readClipboard() : m_clipboard;
}

void AppServices::setClipboardBackend(std::function<std::string()> read,
                                      std::function<void(const std::string&)> write) {
    m_readClipboard = std::move(read);
    m_writeClipboard = std::move(write);
}

void AppServices::openUrl(std::string_view address) {
    if (address.empty()) {
        Log::warning("AppServices: an empty address cannot be opened");
        return;
    }
    m_opened.emplace_back(address);
    if (m_opener) {
        m_opener(m_opened.back());
    }
}

std::string AppServices::platformName() const {
    switch (m_platform) {
    case RuntimePlatform::LinuxDesktop:
        return "LinuxPlayer";
    case RuntimePlatform::Android:
        return "Android";
    case RuntimePlatform::IPhone:
        return "IPhonePlayer";
    }
    // Reached only by a value outside the enumerators; without it the function could end without
    // returning.
    return "LinuxPlayer";
}

} // namespace pirrowick::engine
