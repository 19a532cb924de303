#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "platform/types/Json.hpp"

namespace pirrowick {

/// One in-game notification of the back-end's list.
struct Notification {
    /// Unique within the list; larger means newer.
    std::int32_t Id = 0;
    /// 0 normal, 1 urgent, 2 event; 1 and 2 are the important kinds.
    std::int32_t Type = 0;
    /// Read mark, kept on the device.
    bool Seen = false;
    std::optional<std::string> Title;
    std::optional<std::string> Message;
    /// Creation time (UTC), shown as day, month and year.
    engine::DateTime CreatedAt;

    static constexpr std::int32_t kNormal = 0;
    static constexpr std::int32_t kUrgent = 1;
    static constexpr std::int32_t kEvent = 2;

    /// Urgent or event.
    bool isImportant() const { return Type == kUrgent || Type == kEvent; }

    static constexpr auto jsonMembers() {
        using engine::JsonMember;
        return std::tuple{JsonMember{"Id", &Notification::Id},
                          JsonMember{"Type", &Notification::Type},
                          JsonMember{"Seen", &Notification::Seen},
                          JsonMember{"Title", &Notification::Title},
                          JsonMember{"Message", &Notification::Message},
                          JsonMember{"CreatedAt", &Notification::CreatedAt}};
    }
};

} // namespace pirrowick
