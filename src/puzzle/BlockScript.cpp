/*
 * On awakening, writes the same lock into two poles, so that each knows the bar, its index and the
 * opposite pole.
 */
#include "puzzle/BlockScript.hpp"

#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "puzzle/PoleScript.hpp"

namespace pirrowick {

void BlockScript::awake() {
    if (!FirstPole || !SecondPole) {
        engine::Log::error("BlockScript: the block " + gameObject().name() + " needs two poles");
        return;
    }
    // The second pass swaps the pair, which keeps the link symmetric.
    for (auto [self, other] : {std::pair{FirstPole, SecondPole}, std::pair{SecondPole, FirstPole}}) {
        self->Block = &gameObject();
        self->Blocked = true;
        self->blocked_index = index;
        self->BlockConnectedPole = other;
    }
}

} // namespace pirrowick
