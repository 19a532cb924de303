#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pirrowick::app {

/// What the `pirrowick` command line asks for.
///
///   pirrowick [--width W] [--height H] [--quit-after-frames N] [--software | --gpu]
///   pirrowick --snapshot OUT.png --frames N [--level K] [--script FILE] [--width W] [--height H]
///
/// Without `--snapshot` the game opens its window. `--quit-after-frames N` closes it after N frames
/// (for automated runs). The window draws on the GPU, or with our own rasteriser when there is no
/// GPU (none at all, or only a CPU rasteriser behind OpenGL); `--software` always draws with the
/// rasteriser, `--gpu` always on the GPU renderer. With `--snapshot`, nothing is shown: N frames of 1/120 s are rendered off
/// screen from the start screen, or from the K-th screen of the build list with `--level K` (the
/// levels, then the level map), with an
/// optional tap script replayed (the framework menu is then off), and the last frame is written as a PNG.
struct AppOptions {
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;
    static constexpr int kMaxSide = 8192;

    int width = kDefaultWidth;
    int height = kDefaultHeight;
    std::optional<long> quitAfterFrames;
    bool software = false; ///< draw the window with the software rasteriser even with a GPU
    bool gpu = false;      ///< draw on the GPU renderer even when it is a CPU rasteriser

    std::optional<std::string> snapshotPath;
    long frames = 0;
    std::optional<int> level;
    std::optional<std::string> scriptPath;

    bool help = false;

    struct Parsed;
    /// Reads the arguments after the program name. A bad or missing value, an unknown option or an
    /// option that makes no sense without `--snapshot` gives an error naming it.
    static Parsed parse(const std::vector<std::string>& args);

    static const char* usage();
};

struct AppOptions::Parsed {
    AppOptions options;
    std::optional<std::string> error;
};

} // namespace pirrowick::app
