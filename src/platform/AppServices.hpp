#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pirrowick::engine {

enum class RuntimePlatform { LinuxDesktop, Android, IPhone };

/// What the app asks of the system: clipboard, opening addresses, quitting, and who and where it is.
///
/// Headless (tests), everything is recorded and nothing leaves the process. The desktop front end
/// installs the system clipboard and an address opener (which must hand the address to the browser
/// as one argument, never through a shell).
class AppServices final {
public:
    // Clipboard.
    void setClipboardText(std::string text);
    std::string clipboardText() const;
    /// Routes the clipboard to the system's; unset, it is kept in memory.
    void setClipboardBackend(std::function<std::string()> read,
                             std::function<void(const std::string&)> write);

    // Addresses ("market://details?id=...", web pages, app links).
    /// Records the address and hands it to the opener, if one is installed. An empty address is
    /// refused with a warning.
    void openUrl(std::string_view address);
    const std::vector<std::string>& openedUrls() const { return m_opened; }
    void clearOpenedUrls() { m_opened.clear(); }
    void setUrlOpener(std::function<void(const std::string&)> opener) { m_opener = std::move(opener); }

    // Quitting: the front end ends its loop once asked.
    void quit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }

    // Identity.
    /// The running app's package identifier, as the platform reports it.
    const std::string& packageIdentifier() const { return m_packageIdentifier; }
    void setPackageIdentifier(std::string id) { m_packageIdentifier = std::move(id); }
    RuntimePlatform platform() const { return m_platform; }
    void setPlatform(RuntimePlatform platform) { m_platform = platform; }
    /// "LinuxPlayer", "Android" or "IPhonePlayer".
    std::string platformName() const;
    /// Android or iPhone.
    bool isMobilePlatform() const { return m_platform != RuntimePlatform::LinuxDesktop; }
    /// The operating system's description (on Android it carries "API-" and the level).
    const std::string& operatingSystem() const { return m_operatingSystem; }
    void setOperatingSystem(std::string description) { m_operatingSystem = std::move(description); }

private:
    std::string m_clipboard;
    std::function<std::string()> m_readClipboard;
    std::function<void(const std::string&)> m_writeClipboard;
    std::vector<std::string> m_opened;
    std::function<void(const std::string&)> m_opener;
    bool m_quitRequested = false;
    std::string m_packageIdentifier = "com.pirrowick.game";
    RuntimePlatform m_platform = RuntimePlatform::LinuxDesktop;
    std::string m_operatingSystem = "Linux";
};

} // namespace pirrowick::engine
