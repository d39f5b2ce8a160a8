#pragma once
// Lays the visible links of a chain between its anchor and its last link,
// which ChainControl moves: each frame after the updates, link i of n sits
// at (i + 1) / (n + 1) of the way, lowered by a sag that is largest in the
// middle, and turned along the chain. The links are only drawn; they have
// no bodies, so nothing collides with or taps them.
#include <vector>

#include "engine/base/Ref.h"
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"

class ChainLinkLayout : public engine::Component {
    TQ_REFLECT(ChainLinkLayout)
public:
    // Where the chain starts; this object when none.
    engine::Ref<engine::Transform> anchor;
    engine::Ref<engine::Transform> lastLink;
    std::vector<engine::Ref<engine::Transform>> links;
    // World units at the middle of the chain.
    float sag = 0.25f;

    void Layout();

protected:
    void OnAfterFrame() override;
};
