#pragma once

#include "platform/Component.hpp"

#include <memory>

namespace pirrowick::engine {
class Material;
class MeshRenderer;
class TextMesh;
} // namespace pirrowick::engine

namespace pirrowick {

class BlastObjectAnimations;
class LevelMapController;

/// One numbered platform of the level map.
class Platform final : public engine::Component {
public:
    engine::Handle<engine::TextMesh> _levelIdx;                 ///< the level number
    engine::Handle<BlastObjectAnimations> _animation;
    engine::Handle<engine::Transform> _blastObjectPos;      ///< where the marker and the ring stand
    engine::Handle<engine::GameObject> checkMark;
    engine::Handle<engine::MeshRenderer> platformMeshRenderer;
    engine::Handle<engine::Transform> plateTransform;       ///< the plate that grows when next
    engine::Handle<engine::GameObject> questionMark;
    engine::Handle<LevelMapController> map;                 ///< the map whose tick sound plays

    engine::Transform* BlastObjectTransform() const { return _blastObjectPos.get(); }
    void SetLevelIdx(int n);
    /// Check mark when `val`, question mark otherwise; then the map's tick sound.
    void ToggleCheckMark(bool val);
    void ToggleAnimation(bool val);
    void ChangePlatformColor(const std::shared_ptr<engine::Material>& material);
};

} // namespace pirrowick
