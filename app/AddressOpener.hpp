#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace pirrowick::app {

/// Opens addresses the game asks for (store pages, social links, help pages) in the desktop's
/// browser.
///
/// The address goes to `xdg-open` as its one argument: no shell ever sees it. Only web and mail
/// addresses leave the game (addresses can come from the back-end's notifications; a "file:" or
/// other local address could start anything); the rest are logged and ignored, as "market:" store
/// links are on a desktop. Started programs are reaped by `reap`, called once per frame.
class AddressOpener final {
public:
    /// An address with a scheme the desktop may open: "http://", "https://" or "mailto:".
    static bool allowed(std::string_view address);

    void open(const std::string& address);
    void reap();

private:
    std::vector<pid_t> m_started;
};

} // namespace pirrowick::app
