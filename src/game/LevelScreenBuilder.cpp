/*
 * Turns one level's data into the objects of a playable scene. `build` first settles the geometry:
 * the screen's free band fixes the row count, the layout yields places, and each pole is matched
 * to a seat. Then come the camera, the controllers and the poles with their rings, followed by the
 * blocks, the extra pole and the tutorial pieces, which point back at poles that already exist.
 * The helpers above it each make one kind of object and return a reference that `build` wires into
 * the controllers' fields. The order of `manager.Poles` carries meaning: the level's poles by
 * index, then the extra pole.
 */
#include "game/LevelScreenBuilder.hpp"

#include "game/BlockBar.hpp"
#include "game/BoardFraming.hpp"
#include "game/FrameworkRoot.hpp"
#include "game/LevelLayout.hpp"
#include "game/LevelUiBuilder.hpp"
#include "game/Palette.hpp"
#include "platform/AudioClip.hpp"
#include "platform/AudioSource.hpp"
#include "platform/BoxCollider.hpp"
#include "platform/Camera.hpp"
#include "platform/CapsuleCollider.hpp"
#include "platform/Engine.hpp"
#include "platform/Material.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/ParticleEffect.hpp"
#include "platform/TextMesh.hpp"
#include "puzzle/BlockScript.hpp"
#include "puzzle/ColliderSwitcherHelp.hpp"
#include "puzzle/GameManager.hpp"
#include "puzzle/LevelManager.hpp"
#include "puzzle/PoleScript.hpp"
#include "puzzle/Ring_Movement.hpp"
#include "puzzle/SoundManager.hpp"
#include "puzzle/TrainerScript.hpp"
#include "puzzle/TransferData.hpp"
#include "puzzle/rules/LevelData.hpp"

#include <algorithm>

namespace pirrowick {

using engine::GameObject;
using engine::Handle;
using engine::MeshRenderer;
using engine::MeshShape;
using engine::Vector3;

namespace {

// These sizes are shared between what is drawn and what can be tapped or barred, so a change to
// the base or ring width also moves colliders and block lengths.
constexpr float kRodRadius = 0.09f;
constexpr float kBaseWidth = 1.2f;
constexpr float kBaseHeight = 0.15f;
constexpr float kRingWidth = 1.0f;
constexpr float kRingThickness = 0.32f;
constexpr float kCameraDistance = 10.0f;
// The guide hands point down at their poles from above the tutorial marks.
constexpr float kGuideHandAbove = 1.2f;

GameObject& child(GameObject& parent, const std::string& name, Vector3 localPosition = {}) {
    GameObject& object = parent.scene().createObject(name, &parent.transform());
    object.transform().setLocalPosition(localPosition);
    return object;
}

// Passing a null `material` is allowed here and is done for pole bases, whose material travels
// through `PoleScript::BaseMaterial` instead.
GameObject& shape(GameObject& parent, const std::string& name, MeshShape kind,
                  const std::shared_ptr<engine::Material>& material, Vector3 localPosition, Vector3 scale) {
    GameObject& object = child(parent, name, localPosition);
    object.transform().setLocalScale(scale);
    object.addComponent<MeshRenderer>(kind, material);
    return object;
}

// The object is left inactive, so an effect stays off until other code activates it through the
// handle stored by the caller.
GameObject& effect(GameObject& parent, const std::string& name, const std::string& effectName, Vector3 localPosition,
                   float durationSec) {
    GameObject& object = child(parent, name, localPosition);
    object.addComponent<engine::ParticleEffect>(effectName, durationSec);
    object.setActive(false);
    return object;
}

/// A pole with `slots` slots at `position`: base, rod, top, slots, effects, tap colliders.
PoleScript& buildPole(engine::Scene& scene, const std::string& name, int slots, Vector3 position,
                      const Palette& palette, bool training, bool makeSlots = true) {
    GameObject& object = scene.createObject(name);
    object.transform().setPosition(position);
    // A pole with no slots is still given the height of a one-slot pole, so the rod and the
    // colliders keep a usable size.
    const float top = LevelLayout::topHeight(std::max(slots, 1));
    PoleScript& pole = object.addComponent<PoleScript>();

    // Shapes are placed by their centre: lifting the base by half its height (0.075 of 0.15) rests
    // its underside on the pole's origin, from which all slot heights are measured.
    GameObject& base = shape(object, "Base", MeshShape::Cylinder, nullptr, Vector3{0.0f, kBaseHeight * 0.5f, 0.0f},
                             Vector3{kBaseWidth, kBaseHeight, kBaseWidth * 0.5f});
    pole.Base = base;
    pole.BaseMaterial = palette.base();
    shape(object, "Rod", MeshShape::Cylinder, palette.rod(), Vector3{0.0f, top * 0.5f, 0.0f},
          Vector3{kRodRadius * 2.0f, top, kRodRadius * 2.0f});
    pole.Top = child(object, "Top", Vector3{0.0f, top, 0.0f}).transform();
    // With `makeSlots` false the pole keeps its full rod height but starts with an empty
    // `ChildPolePos`; the extra pole is built this way because its slots arrive during play.
    for (int k = 0; makeSlots && k < slots; ++k) {
        pole.ChildPolePos.emplace_back(
            child(object, "Slot" + std::to_string(k), Vector3{0.0f, LevelLayout::slotHeight(k), 0.0f}).transform());
    }
    pole.Confetti = effect(object, "Confetti", "Confetti", Vector3{0.0f, top + 0.4f, 0.0f}, 1.5f);
    pole.StarAura = effect(object, "StarAura", "StarAura", Vector3{0.0f, top * 0.5f, 0.0f}, 3.0f);
    pole.FogNewPole = effect(object, "FogNewPole", "Fog", Vector3{0.0f, top * 0.5f, 0.0f}, 0.8f);
    if (training) {
        const Vector3 markerAt{0.0f, top + 0.6f, -0.2f};
        const Vector3 markerSize{0.5f, 0.5f, 0.5f};
        // Each tuple carries the address of a handle field, so the assignment at the end of the
        // loop body writes into `pole` itself. The three marks share one spot above the rod and
        // all start inactive.
        for (auto [marker, material, label] :
             {std::tuple{&pole.Tick, palette.tick(), "Tick"}, std::tuple{&pole.Cross, palette.cross(), "Cross"},
              std::tuple{&pole.Full, palette.full(), "Full"}}) {
            GameObject& m = shape(object, label, MeshShape::Quad, material, markerAt, markerSize);
            m.setActive(false);
            *marker = m;
        }
    }
    // The capsule covers the rod and its rings; the box covers the base.
    auto& capsule = object.addComponent<engine::CapsuleCollider>();
    // The centre is half the height, which keeps the lower end at the pole's origin: with a top of
    // 2.0 the height is 2.4 and the centre 1.2. The extra 0.4 makes the space just above the rod
    // tappable too.
    capsule.setCenter(Vector3{0.0f, (top + 0.4f) * 0.5f, 0.0f});
    capsule.setRadius(kRingWidth * 0.5f);
    capsule.setHeight(top + 0.4f);
    auto& box = object.addComponent<engine::BoxCollider>();
    box.setCenter(Vector3{0.0f, kBaseHeight * 0.5f, 0.0f});
    // The box is as deep as it is wide (1.2), twice the depth of the drawn base (0.6), so the tap
    // area is larger than the picture.
    box.setSize(Vector3{kBaseWidth, kBaseHeight, kBaseWidth});
    return pole;
}

// The ring is created at the scene's root without a position. Its place is expressed by its pole
// and its index in `PoleScript::Rings`, which the caller fills.
Ring_Movement& buildRing(engine::Scene& scene, const std::string& name, ColourEnum colour, ColourEnum hiddenAs,
                         const Palette& palette) {
    GameObject& object = scene.createObject(name);
    Ring_Movement& ring = object.addComponent<Ring_Movement>();
    ring.Colour = colour;
    ring.SecondColourEnum = hiddenAs;
    // The visible torus is a child with its own transform, so its scale does not affect the
    // question mark or the sparkle, which hang from the unscaled ring object.
    ring.child = shape(object, "child", MeshShape::Torus, palette.ring(colour), Vector3{},
                       Vector3{kRingWidth, kRingThickness, kRingWidth})
                     .transform();
    // The camera sits at negative z, so smaller z is nearer to it. Half the ring's width is 0.5,
    // and -0.55 puts the mark just in front of the ring.
    GameObject& mark = child(object, "QuestainMark", Vector3{0.0f, 0.0f, -0.55f});
    auto& text = mark.addComponent<engine::TextMesh>();
    text.setText("?");
    text.setCharacterSize(0.3f);
    mark.addComponent<MeshRenderer>(MeshShape::Quad, palette.questionMark());
    mark.transform().setLocalScale(Vector3{0.3f, 0.3f, 0.3f});
    ring.QuestainMark = mark;
    ring.SparklingFx = effect(object, "SparklingFx", "Sparkle", Vector3{}, 0.6f);
    return ring;
}

// Writes the new source into `field`, a handle owned by the sound manager. A null `clip` gives a
// source without a clip of its own, as for the click sound, whose up and down clips are stored
// separately.
void addSource(GameObject& parent, const std::string& name, const std::shared_ptr<const engine::AudioClip>& clip,
               Handle<engine::AudioSource>& field) {
    GameObject& object = child(parent, name);
    field = object.addComponent<engine::AudioSource>(clip);
}

/// The camera, framing the board in the band the in-level buttons leave free (see `BoardFraming`).
BoardFraming& placeCamera(engine::Engine& engine, const LevelLayout& layout, int poleCount, bool hasExtra) {
    GameObject& object = engine.scene().createObject("Main Camera");
    object.transform().setPosition(Vector3{0.0f, 0.0f, -kCameraDistance});
    auto& camera = object.addComponent<engine::Camera>();
    camera.setProjection(engine::Projection::Orthographic);
    camera.setMain(true);
    BoardFraming& framing = object.addComponent<BoardFraming>();
    // Both bounds are computed up front from the same layout. Without an extra pole they are
    // equal, so the framing has nothing to change to.
    framing.startBoard = layout.bounds(poleCount);
    framing.calledInBoard = layout.bounds(hasExtra ? poleCount + 1 : poleCount);
    return framing;
}

/// The room a row keeps above its poles: the lifted ring, and in tutorial levels their marks and
/// the guide's hands.
float headroomFor(const LevelData& level) {
    // The guide is tested first because its hands stand higher than the marks; a training level
    // with a guide must get the larger case.
    if (level.guide) {
        return LevelLayout::kGuideHeadroom;
    }
    return level.training ? LevelLayout::kHintHeadroom : LevelLayout::kLiftHeadroom;
}

} // namespace

void LevelScreenBuilder::build(engine::Engine& engine, const LevelData& level) {
    engine::Scene& scene = engine.scene();
    const Palette palette;
    FrameworkRoot::ensure(engine);

    const int poleCount = static_cast<int>(level.poles.size());
    // `extraPole` is both a flag and a size: zero means the level has none, a positive value is
    // the number of slots it can grow to.
    const bool hasExtra = level.extraPole > 0;
    // One row count for the level, chosen for the screen's band with every pole the level can
    // have: calling the extra pole in adds it to the last row.
    const int tallest = std::max(level.capacity, level.extraPole);
    const float headroom = headroomFor(level);
    const engine::Rect band = LevelUiBuilder::boardBand(engine.screenSize());
    // The aspect ratio falls back to 1 when the band has no height, which avoids a division by
    // zero on very low screens.
    const int rows = LevelLayout::bestRows(hasExtra ? poleCount + 1 : poleCount, tallest, headroom,
                                           band.height > 0.0f ? band.width / band.height : 1.0f);
    const LevelLayout layout(tallest, headroom, rows);
    // The two poles under one bar stand side by side, before and after the extra pole comes in.
    std::vector<std::pair<int, int>> barred;
    for (const LevelBlock& block : level.blocks) {
        barred.emplace_back(block.first, block.second);
    }
    // Returns positions by pole index, not by place. `seat[p]` names the place pole p takes: seats
    // {0, 2, 1} put pole 1 on place 2 and pole 2 on place 1. `seats` must therefore return one
    // valid place index per position.
    const auto seated = [&](int count, bool extraLast) {
        const std::vector<Vector3> places = layout.polePositions(count);
        const std::vector<int> seat = layout.seats(count, barred, extraLast);
        std::vector<Vector3> out(places.size());
        for (std::size_t p = 0; p < places.size(); ++p) {
            out[p] = places[static_cast<std::size_t>(seat[p])];
        }
        return out;
    };
    const std::vector<Vector3> start = seated(poleCount, false);
    // Entry i belongs to pole i and the last entry to the extra pole. The list is computed for
    // every level but read only when there is an extra pole.
    const std::vector<Vector3> calledIn = seated(poleCount + 1, true);
    BoardFraming& framing = placeCamera(engine, layout, poleCount, hasExtra);

    GameObject& round = scene.createObject("GameManager");
    GameManager& gm = round.addComponent<GameManager>();
    gm.NumberOfColor = level.colours;
    gm.NumberOfChildInPole = level.capacity;
    gm.Training = level.training;
    gm.hiidenRings = level.hiddenRings;
    scene.createObject("TransferData").addComponent<TransferData>();

    GameObject& soundObject = scene.createObject("SoundManager");
    SoundManager& sound = soundObject.addComponent<SoundManager>();
    addSource(soundObject, "ClickSound", nullptr, sound.clickSound);
    addSource(soundObject, "RingFalling", engine::AudioClip::create("RingFalling", 0.4f), sound.RingFalling);
    addSource(soundObject, "WinningSound", engine::AudioClip::create("Winning", 2.0f), sound.winningSound);
    addSource(soundObject, "PoleCompletedSound", engine::AudioClip::create("PoleCompleted", 0.8f),
              sound.poleCompletedSound);
    sound.UpwardClickSound = engine::AudioClip::create("UpwardClick", 0.1f);
    sound.DownwardClickSound = engine::AudioClip::create("DownwardClick", 0.1f);
    sound.NewPoleSound = engine::AudioClip::create("NewPole", 0.6f);

    GameObject& levelObject = scene.createObject("LevelManager");
    LevelManager& manager = levelObject.addComponent<LevelManager>();

    // Indexed by the level file's pole numbers, which the blocks and the guide use to refer to
    // poles. The extra pole is never added here.
    std::vector<PoleScript*> poles;
    for (int p = 0; p < poleCount; ++p) {
        PoleScript& pole = buildPole(scene, poleName(p), level.capacity, start[static_cast<std::size_t>(p)], palette,
                                     level.training);
        pole.black = palette.hidden();
        const auto& rings = level.poles[static_cast<std::size_t>(p)];
        for (std::size_t k = 0; k < rings.size(); ++k) {
            // The hidden colours may be shorter than the ring lists, or absent: a ring without an
            // entry falls back to `ColourEnum::black`.
            ColourEnum hiddenAs = ColourEnum::black;
            if (static_cast<std::size_t>(p) < level.hiddenAs.size() && k < level.hiddenAs[static_cast<std::size_t>(p)].size()) {
                hiddenAs = level.hiddenAs[static_cast<std::size_t>(p)][k];
            }
            Ring_Movement& ring = buildRing(scene, "Ring" + std::to_string(p) + "_" + std::to_string(k), rings[k],
                                            hiddenAs, palette);
            // Appending in file order keeps ring k of the data at index k of the pole, matching
            // its name.
            pole.Rings.emplace_back(ring);
        }
        poles.push_back(&pole);
        manager.Poles.emplace_back(pole);
    }

    for (std::size_t b = 0; b < level.blocks.size(); ++b) {
        const LevelBlock& spec = level.blocks[b];
        PoleScript* first = poles[static_cast<std::size_t>(spec.first)];
        PoleScript* second = poles[static_cast<std::size_t>(spec.second)];
        const Vector3 a = first->transform().position();
        const Vector3 c = second->transform().position();
        GameObject& block = scene.createObject("Block" + std::to_string(b));
        // Half a pitch above slot `index` places the bar between that slot and the next one up.
        // The height comes from the first pole alone, so both poles must stand in the same row.
        const float y = a.y + LevelLayout::slotHeight(spec.index) + LevelLayout::kSlotPitch * 0.5f;
        block.transform().setPosition(Vector3{(a.x + c.x) * 0.5f, y, -0.3f});
        // The bar spans both bases: with poles at x -1 and 1 it is centred on 0 and is 2 + 1.2 =
        // 3.2 long, half a base beyond each pole. `BlockBar` receives the same overhang below.
        block.transform().setLocalScale(Vector3{std::abs(c.x - a.x) + kBaseWidth, 0.12f, 0.2f});
        block.addComponent<MeshRenderer>(MeshShape::Cube, palette.block());
        BlockScript& script = block.addComponent<BlockScript>();
        script.FirstPole = *first;
        script.SecondPole = *second;
        script.index = spec.index;
        block.addComponent<BlockBar>().overhang = kBaseWidth;
    }

    if (hasExtra) {
        // Built straight at its called-in place, the last entry of `calledIn`, while the other
        // poles start at their places for a board without it.
        PoleScript& extra = buildPole(scene, kExtraPoleName, level.extraPole, calledIn.back(), palette, level.training,
                                      false);
        extra.black = palette.hidden();
        // The markers are the extra pole's slots-to-be: the call-in gives it the first as its only
        // slot, each later use appends the next.
        for (int k = 0; k < level.extraPole; ++k) {
            GameObject& marker = shape(extra.gameObject(), "Marker" + std::to_string(k), MeshShape::Torus,
                                       palette.slotMarker(), Vector3{0.0f, LevelLayout::slotHeight(k), 0.0f},
                                       Vector3{kRingWidth * 0.8f, 0.05f, kRingWidth * 0.8f});
            marker.setActive(false);
            manager.children.emplace_back(marker);
        }
        // Added after the loop over the level's poles, so its index is `poleCount`, the same index
        // its entry has in `NewPos`.
        manager.Poles.emplace_back(extra);
        framing.extraPole = extra.gameObject();
        extra.gameObject().addComponent<BoardFraming::CallInWatch>().framing = framing;
        // Hidden until it is called in; no tap reaches it before.
        extra.gameObject().setActive(false);
        GameObject& positions = scene.createObject("NewPositions");
        // The bound is inclusive because the extra pole needs a position too: four poles give
        // NewPos0 to NewPos4, each matching the entry of `manager.Poles` with that index.
        for (int i = 0; i <= poleCount; ++i) {
            GameObject& at = child(positions, "NewPos" + std::to_string(i), calledIn[static_cast<std::size_t>(i)]);
            manager.NewPos.emplace_back(at.transform());
        }
    }

    if (level.training) {
        TrainerScript& trainer = scene.createObject("TrainerScript").addComponent<TrainerScript>();
        trainer.levelManager = manager;
    }
    // A guide that names a pole past the level's own ones is left out, since `poles` has no entry
    // to point at.
    if (level.guide && level.guide->first < poleCount && level.guide->second < poleCount) {
        GameObject& guideObject = scene.createObject("ColliderSwitcherHelp");
        ColliderSwitcherHelp& guide = guideObject.addComponent<ColliderSwitcherHelp>();
        guide.firstPole = *poles[static_cast<std::size_t>(level.guide->first)];
        guide.secondPole = *poles[static_cast<std::size_t>(level.guide->second)];
        // The marks are centred 0.6 above the top and the hands 1.2 above it, so the two do not
        // sit on the same spot.
        const float handY = LevelLayout::topHeight(level.capacity) + kGuideHandAbove;
        for (auto [hand, pole, label] : {std::tuple{&guide.Hand1, level.guide->first, "Hand1"},
                                         std::tuple{&guide.Hand2, level.guide->second, "Hand2"}}) {
            // The hands hang from the guide object rather than from the poles, so the pole's
            // position has to be added to the offset.
            const Vector3 at = poles[static_cast<std::size_t>(pole)]->transform().position();
            GameObject& h = shape(guideObject, label, MeshShape::Quad, palette.hand(), at + Vector3{0.0f, handY, -0.5f},
                                  Vector3{0.6f, 0.6f, 0.6f});
            *hand = h;
        }
    }

    // Comes last because the UI builder stores its panels, texts and buttons in the three
    // controllers, which must exist by then.
    LevelUiBuilder::build(engine, gm, manager, sound, level.training);
}

} // namespace pirrowick
