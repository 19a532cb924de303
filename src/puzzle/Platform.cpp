/*
 * Applies the look of one map platform: its number, marks, animation and material. Each part is
 * optional, and a missing one is skipped without affecting the others.
 */
#include "puzzle/Platform.hpp"

#include "platform/GameObject.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/TextMesh.hpp"
#include "puzzle/BlastObjectAnimations.hpp"
#include "puzzle/LevelMapController.hpp"

#include <string>

namespace pirrowick {

void Platform::SetLevelIdx(int n) {
    if (_levelIdx) {
        _levelIdx->setText(std::to_string(n));
    }
}

void Platform::ToggleCheckMark(bool val) {
    if (checkMark) {
        checkMark->setActive(val);
    }
    if (questionMark) {
        questionMark->setActive(!val);
    }
    // Asked for with either value of `val`, so numbering a map with 3 levels won requests three
    // ticks in a row.
    if (map) {
        map->playTick();
    }
}

void Platform::ToggleAnimation(bool val) {
    if (_animation) {
        _animation->setEnabled(val);
    }
}

void Platform::ChangePlatformColor(const std::shared_ptr<engine::Material>& material) {
    if (platformMeshRenderer) {
        platformMeshRenderer->setSharedMaterial(material);
    }
}

} // namespace pirrowick
