#pragma once

#include <string>
#include <string_view>

namespace pirrowick::server {

/// Paints the catalogue icon of a game as a PNG: a rounded tile in a colour drawn from the game id,
/// with a pole of three rings in the game's palette. The same id always gives the same picture.
class IconPainter final {
public:
    static constexpr int kSize = 128;

    IconPainter() = delete;
    static std::string paint(std::string_view gameId);
};

} // namespace pirrowick::server
