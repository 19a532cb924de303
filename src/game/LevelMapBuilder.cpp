/*
 * Builds the level map scene: a winding column of platforms, a ring that marks the player, a
 * scrolling camera and a small canvas. `build` creates the objects from the bottom of the path
 * upwards and hands them to `LevelMapController`, whose lists of groups and decorations follow
 * platform order. Platforms, marker and ring hang under the map object so that they move together,
 * while the camera and the canvas stay outside it. References between components are filled in as
 * soon as both ends exist, which is why the scroller gets its player near the end.
 */
#include "game/LevelMapBuilder.hpp"

#include "game/FrameworkRoot.hpp"
#include "game/Palette.hpp"
#include "game/UiFactory.hpp"
#include "platform/AudioClip.hpp"
#include "platform/AudioSource.hpp"
#include "platform/Button.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Material.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/Text.hpp"
#include "platform/TextMesh.hpp"
#include "puzzle/BlastObjectAnimations.hpp"
#include "puzzle/CameraScroller.hpp"
#include "puzzle/LevelMapController.hpp"
#include "puzzle/Loading.hpp"
#include "puzzle/Platform.hpp"
#include "puzzle/PlatformsController.hpp"
#include "puzzle/PlayerRingController.hpp"

#include <algorithm>

namespace pirrowick {

using engine::GameObject;
using engine::Handle;
using engine::MeshRenderer;
using engine::MeshShape;
using engine::Vector3;

namespace {

// The path has at least this many platforms, so a game with few levels still shows a long way up.
constexpr int kMinPlatforms = 50;
constexpr int kGroupSize = 10;
constexpr float kPlatformPitchY = 1.6f;
constexpr float kPathHalfWidth = 3.0f;
// Half the map camera's view height (at least), and the room kept beside the path.
constexpr float kViewHalfHeight = 6.0f;
constexpr float kSideRoom = 1.4f;
constexpr int kTrailingPieces = 3;
constexpr int kPathDots = 2;

GameObject& node(GameObject& parent, const std::string& name, Vector3 local = {}) {
    GameObject& o = parent.scene().createObject(name, &parent.transform());
    o.transform().setLocalPosition(local);
    return o;
}

// Gives the place of platform `k` in the map's own space. The sideways pattern repeats after 8
// platforms and the height grows steadily: `k` = 2 gives (3, 3.2) and `k` = 6 gives (-3, 9.6). `k`
// must not be negative, as it indexes the table.
Vector3 pathPoint(int k) {
    // A winding path: from the middle out to the right, back through the middle to the left, ...
    static constexpr float kSteps[] = {0.0f, 0.55f, 1.0f, 0.55f, 0.0f, -0.55f, -1.0f, -0.55f};
    return Vector3{kSteps[k % 8] * kPathHalfWidth, static_cast<float>(k) * kPlatformPitchY, 0.0f};
}

} // namespace

void LevelMapBuilder::build(engine::Engine& engine, int levelCount) {
    engine::Scene& scene = engine.scene();
    FrameworkRoot::ensure(engine);
    const auto plate = engine::Material::create("Map/Plate", engine::Color{0.55f, 0.55f, 0.6f});
    const auto completed = engine::Material::create("Map/Completed", engine::Color{0.3f, 0.8f, 0.35f});
    const auto upcoming = engine::Material::create("Map/Upcoming", engine::Color{1.0f, 0.8f, 0.2f});
    const auto check = engine::Material::create("Map/CheckMark", engine::Color::white());
    const auto decoration = engine::Material::create("Map/Decoration", engine::Color{0.6f, 0.4f, 0.9f});
    const auto pathDot = engine::Material::create("Map/Path", engine::Color{0.42f, 0.44f, 0.55f});

    GameObject& cameraObject = scene.createObject("Main Camera");
    auto& camera = cameraObject.addComponent<engine::Camera>();
    camera.setProjection(engine::Projection::Orthographic);
    // The whole width of the path in view, whatever the screen's shape; the ring climbs between
    // 2 and 7 units (the map scrolls it back down), in the lower middle of the view.
    const engine::Vector2 screen = engine.screenSize();
    // A screen of zero height counts as square, which avoids a division by zero.
    const float aspect = screen.y > 0.0f ? screen.x / screen.y : 1.0f;
    // Half the view's width is its half height times the aspect, so narrow screens need a taller
    // view. At 9:16 the path needs 4.4 / 0.5625, about 7.8, which replaces the minimum of 6; at
    // 16:9 it needs about 2.5 and the minimum stays.
    const float halfHeight = std::max(kViewHalfHeight, (kPathHalfWidth + kSideRoom) / std::max(aspect, 0.1f));
    camera.setOrthographicSize(halfHeight);
    // Puts the bottom edge of the view at y = -2 whatever its height, so the first platform, at y
    // = 0, stands 2 units above it.
    cameraObject.transform().setPosition(Vector3{0.0f, halfHeight - 2.0f, -10.0f});
    CameraScroller& scroller = cameraObject.addComponent<CameraScroller>();
    scroller.virtualCamera = cameraObject.transform();

    GameObject& mapObject = scene.createObject("LevelMap");
    mapObject.addComponent<engine::AudioSource>();
    LevelMapController& map = mapObject.addComponent<LevelMapController>();
    // Must match the build list, where the start screen takes index 0 and the levels follow from
    // 1.
    map.firstLevelBuildIndex = 1;
    map.completed = completed;
    map.upcoming = upcoming;
    map.tickClip = engine::AudioClip::create("Tick", 0.15f);

    const int platformCount = std::max(levelCount, kMinPlatforms);
    PlatformsController* group = nullptr;
    for (int k = 0; k < platformCount; ++k) {
        // Opens a new group at each multiple of 10, so platform 23 is child 3 of group 2. It is
        // also true for `k` = 0, which guarantees that `group` is set before its first use below.
        if (k % kGroupSize == 0) {
            group = &node(mapObject, "PlatformGroup" + std::to_string(k / kGroupSize)).addComponent<PlatformsController>();
            map.allPlatforms.emplace_back(*group);
        }
        // The group nodes stay at the map's origin, so a path point can serve directly as the
        // platform's local position.
        GameObject& object = node(group->gameObject(), "Platform" + std::to_string(k), pathPoint(k));
        Platform& platform = object.addComponent<Platform>();
        group->childPlatforms.emplace_back(platform);
        platform.map = map;
        // The plate grows as a whole (to 1.2) when it is next; its mesh keeps the plate's shape.
        GameObject& plateObject = node(object, "Plate");
        GameObject& plateMesh = node(plateObject, "Mesh");
        plateMesh.transform().setLocalScale(Vector3{1.7f, 0.3f, 1.0f});
        platform.platformMeshRenderer = plateMesh.addComponent<MeshRenderer>(MeshShape::Cylinder, plate);
        platform.plateTransform = plateObject.transform();
        GameObject& number = node(object, "LevelIdx", Vector3{0.0f, -0.45f, -0.3f});
        platform._levelIdx = number.addComponent<engine::TextMesh>();
        GameObject& checkMark = node(object, "CheckMark", Vector3{0.55f, 0.45f, -0.3f});
        checkMark.transform().setLocalScale(Vector3{0.4f, 0.4f, 0.4f});
        checkMark.addComponent<MeshRenderer>(MeshShape::Quad, check);
        // A new platform shows its question mark and hides its check mark, which shares the same
        // spot.
        checkMark.setActive(false);
        platform.checkMark = checkMark;
        GameObject& question = node(object, "QuestionMark", Vector3{0.55f, 0.45f, -0.3f});
        question.addComponent<engine::TextMesh>().setText("?");
        platform.questionMark = question;
        platform._blastObjectPos = node(object, "BlastObjectPos", Vector3{0.0f, 0.45f, 0.0f}).transform();

        GameObject& blast = node(object, "Decoration", Vector3{-0.8f, 0.6f, 0.2f});
        blast.transform().setLocalScale(Vector3{0.3f, 0.3f, 0.3f});
        blast.addComponent<MeshRenderer>(MeshShape::Sphere, decoration);
        Loading& spin = blast.addComponent<Loading>();
        spin.rotateSpeed = 45.0f;
        // The spin starts disabled, so the decoration stands still at first; the animation
        // component gets a handle to it below.
        spin.setEnabled(false);
        BlastObjectAnimations& animation = blast.addComponent<BlastObjectAnimations>();
        animation.authoredAnimation = Handle<engine::Component>(spin);
        platform._animation = animation;
        // One decoration is added per platform, in order, so index `k` in this list belongs to
        // platform `k`. Skipping one would shift those after it.
        map.blastObjects.emplace_back(blast);

        // Stepping stones to the next platform: the path reads as one way up.
        if (k + 1 < platformCount) {
            const Vector3 from = pathPoint(k);
            const Vector3 to = pathPoint(k + 1);
            for (int d = 1; d <= kPathDots; ++d) {
                // Divides the gap into equal parts without touching either end: two dots stand at
                // 1/3 and 2/3 of the way. Between platforms 0 and 1 that puts them at x = 0.55 and
                // 1.1.
                const float t = static_cast<float>(d) / static_cast<float>(kPathDots + 1);
                GameObject& dot = node(group->gameObject(), "PathDot" + std::to_string(k) + "_" + std::to_string(d),
                                       from + (to - from) * t + Vector3{0.0f, -0.1f, 0.3f});
                dot.transform().setLocalScale(Vector3{0.22f, 0.22f, 0.22f});
                dot.addComponent<MeshRenderer>(MeshShape::Sphere, pathDot);
            }
        }
    }

    // The marker and the ring scroll with the map.
    GameObject& marker = node(mapObject, "CurrentBlastObject");
    node(marker, "Marker");
    GameObject& ringObject = node(mapObject, "PlayerRing");
    ringObject.transform().setLocalScale(Vector3{0.8f, 0.25f, 0.8f});
    PlayerRingController& ring = ringObject.addComponent<PlayerRingController>();
    ring._renderer = ringObject.addComponent<MeshRenderer>(
        MeshShape::Torus, engine::Material::create("Map/PlayerRing", Palette::colourOf(ColourEnum::Gold)));
    for (int i = 0; i < kTrailingPieces; ++i) {
        GameObject& piece = node(ringObject, "Trail" + std::to_string(i));
        piece.transform().setLocalScale(Vector3{0.3f, 0.3f, 0.3f});
        piece.addComponent<MeshRenderer>(MeshShape::Sphere, engine::Material::create("Map/Trail"));
        // The trail pieces start hidden and are handed to the ring in index order.
        piece.setActive(false);
        ring.obj.emplace_back(piece);
    }
    map.playerRing = ring;
    map.currentBlastObject = marker;
    // The scroller was created with the camera, before the ring existed, so its target can be set
    // only here.
    scroller.player = ringObject.transform();

    // The caption at the top left, the play button at the bottom right: both clear of the path.
    GameObject& canvas = UiFactory::canvas(engine, "MapCanvas", 0);
    // The button's listener runs long after this function has returned, so it keeps a handle and
    // tests it before asking the map for the next level.
    const Handle<LevelMapController> handle(map);
    UiFactory::text(canvas, "Title", "Level Map", engine::Vector2{0.0f, 1.0f}, engine::Vector2{360.0f, 70.0f},
                    engine::Vector2{36.0f, -24.0f}, 44.0f)
        .setAlignment(engine::TextAlignment::Left);
    engine::Button& play = UiFactory::button(canvas, "PlayButton", "Button/Play", "Play", engine::Vector2{1.0f, 0.0f},
                      engine::Vector2{300.0f, 104.0f}, engine::Vector2{-32.0f, 32.0f}, [handle] {
                          if (handle) {
                              handle->LoadNextLevel();
                          }
                      });
    // The larger font is applied only if the button has a child named "Label"; that child must
    // carry a `Text` component.
    if (auto* label = play.transform().find("Label")) {
        label->gameObject().getComponent<engine::Text>()->setFontSize(44.0f);
    }
}

} // namespace pirrowick
