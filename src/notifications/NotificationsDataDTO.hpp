#pragma once

#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include "notifications/Notification.hpp"
#include "platform/types/Json.hpp"

namespace pirrowick {

/// The back-end's versioned list of notifications; also the stored form, read marks included.
struct NotificationsDataDTO {
    /// Version of the list on the back-end.
    std::int32_t Version = 0;
    /// All current notifications.
    std::optional<std::vector<Notification>> List;

    static constexpr auto jsonMembers() {
        using engine::JsonMember;
        return std::tuple{JsonMember{"Version", &NotificationsDataDTO::Version},
                          JsonMember{"List", &NotificationsDataDTO::List}};
    }
};

} // namespace pirrowick
