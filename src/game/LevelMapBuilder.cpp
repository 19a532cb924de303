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

constexpr int kMinPlatforms = 50;
constexpr int kGroupSize = 10;
constexpr float kPlatformPitchY = 1.6f;
constexpr float kPathHalfWidth = 1.8f;
constexpr int kTrailingPieces = 3;

GameObject& node(GameObject& parent, const std::string& name, Vector3 local = {}) {
    GameObject& o = parent.scene().createObject(name, &parent.transform());
    o.transform().setLocalPosition(local);
    return o;
}

Vector3 pathPoint(int k) {
    // Left, centre, right, centre, left, ...
    static constexpr float kSteps[] = {-1.0f, 0.0f, 1.0f, 0.0f};
    return Vector3{kSteps[k % 4] * kPathHalfWidth, static_cast<float>(k) * kPlatformPitchY, 0.0f};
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

    GameObject& cameraObject = scene.createObject("Main Camera");
    auto& camera = cameraObject.addComponent<engine::Camera>();
    camera.setProjection(engine::Projection::Orthographic);
    camera.setOrthographicSize(7.0f);
    cameraObject.transform().setPosition(Vector3{0.0f, 4.5f, -10.0f});
    CameraScroller& scroller = cameraObject.addComponent<CameraScroller>();
    scroller.virtualCamera = cameraObject.transform();

    GameObject& mapObject = scene.createObject("LevelMap");
    mapObject.addComponent<engine::AudioSource>();
    LevelMapController& map = mapObject.addComponent<LevelMapController>();
    map.firstLevelBuildIndex = 1;
    map.completed = completed;
    map.upcoming = upcoming;
    map.tickClip = engine::AudioClip::create("Tick", 0.15f);

    const int platformCount = std::max(levelCount, kMinPlatforms);
    PlatformsController* group = nullptr;
    for (int k = 0; k < platformCount; ++k) {
        if (k % kGroupSize == 0) {
            group = &node(mapObject, "PlatformGroup" + std::to_string(k / kGroupSize)).addComponent<PlatformsController>();
            map.allPlatforms.emplace_back(*group);
        }
        GameObject& object = node(group->gameObject(), "Platform" + std::to_string(k), pathPoint(k));
        Platform& platform = object.addComponent<Platform>();
        group->childPlatforms.emplace_back(platform);
        platform.map = map;
        // The plate grows as a whole (to 1.2) when it is next; its mesh keeps the plate's shape.
        GameObject& plateObject = node(object, "Plate");
        GameObject& plateMesh = node(plateObject, "Mesh");
        plateMesh.transform().setLocalScale(Vector3{1.4f, 0.25f, 1.0f});
        platform.platformMeshRenderer = plateMesh.addComponent<MeshRenderer>(MeshShape::Cylinder, plate);
        platform.plateTransform = plateObject.transform();
        GameObject& number = node(object, "LevelIdx", Vector3{0.0f, -0.45f, -0.3f});
        platform._levelIdx = number.addComponent<engine::TextMesh>();
        GameObject& checkMark = node(object, "CheckMark", Vector3{0.55f, 0.45f, -0.3f});
        checkMark.transform().setLocalScale(Vector3{0.4f, 0.4f, 0.4f});
        checkMark.addComponent<MeshRenderer>(MeshShape::Quad, check);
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
        spin.setEnabled(false);
        BlastObjectAnimations& animation = blast.addComponent<BlastObjectAnimations>();
        animation.authoredAnimation = Handle<engine::Component>(spin);
        platform._animation = animation;
        map.blastObjects.emplace_back(blast);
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
        piece.setActive(false);
        ring.obj.emplace_back(piece);
    }
    map.playerRing = ring;
    map.currentBlastObject = marker;
    scroller.player = ringObject.transform();

    GameObject& canvas = UiFactory::canvas(engine, "MapCanvas", 0);
    const Handle<LevelMapController> handle(map);
    UiFactory::button(canvas, "PlayButton", "Button/Play", "Play", engine::Vector2{0.5f, 0.06f},
                      engine::Vector2{320.0f, 120.0f}, {}, [handle] {
                          if (handle) {
                              handle->LoadNextLevel();
                          }
                      });
}

} // namespace pirrowick
