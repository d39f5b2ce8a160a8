#pragma once
// Holds an object at a fixed z after every frame, except while it is shrunk
// to almost nothing (an object tweened away keeps the z it had).
#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"

class SetZEveryLoop : public engine::Component {
    TQ_REFLECT(SetZEveryLoop)
public:
    float z = 0;

    void SetZ();

protected:
    void OnAfterFrame() override;
};
